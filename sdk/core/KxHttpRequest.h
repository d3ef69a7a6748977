#pragma once
// The SDK's GET and form POST as routines on the running scene's HTTP client. Each routine logs
// the outcome, answers through the callback and ends; the operation is released with the
// routine's frame whatever happens. Nothing is retried here.
//
// Callers start them on the facade component through KxUtils::sendGetRequest and
// KxUtils::sendPostRequest. A dead server cannot hold a routine for long: connecting gives up
// after 10 s and the whole request after 30 s.
#include <string>

#include "engine/anim/routine.h"
#include "engine/net/form_encoding.h"
#include "sdk/core/HttpRequestCallBack.h"

class KxHttpRequest {
public:
    static engine::Routine GetRequest(std::string url, HttpRequestCallBack callBack);
    // form: the fields of a URL-encoded form, in order.
    static engine::Routine PostRequest(std::string url, engine::FormFields form,
                                       HttpRequestCallBack callBack);
};
