#pragma once
// What a caller of the SDK's HTTP routines hears back: the reply text, or the error text. Either
// function may be left empty.
#include <functional>
#include <string>
#include <utility>

struct HttpRequestCallBack {
    std::function<void(const std::string& result)> onSuccess;
    std::function<void(const std::string& error)> onFail;

    HttpRequestCallBack() = default;
    HttpRequestCallBack(std::function<void(const std::string&)> success,
                        std::function<void(const std::string&)> fail)
        : onSuccess(std::move(success)), onFail(std::move(fail)) {}
};
