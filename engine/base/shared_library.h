#pragma once

#include <optional>
#include <string>

namespace engine {

// A table of functions bound from a shared library, or the error that kept it from being made.
template <class Table>
struct LoadedTable {
    std::optional<Table> library;
    std::string error;
};

// A shared library opened at run time (dlopen) rather than linked in, so that it and the libraries
// it pulls in stay off the start-up path. Functions are bound by name; the first thing missing (the
// library itself or one of its functions) becomes the one error. The library stays loaded for the
// life of the process: the functions bound from it are kept in tables that live as long.
class SharedLibrary {
public:
    // `file` is what dlopen looks for; `name` is how the error calls the library ("libcurl").
    SharedLibrary(const char* file, const char* name);

    template <class Function>
    void bind(const char* symbol, Function& function) {
        function = reinterpret_cast<Function>(lookup(symbol));
    }

    // Empty when the library opened and every bound function was found.
    const std::string& error() const { return error_; }

    // `table` once every function in it is bound, else the error.
    template <class Table>
    LoadedTable<Table> loaded(const Table& table) const {
        if (error_.empty()) return {table, {}};
        return {std::nullopt, error_};
    }

private:
    void* lookup(const char* symbol);

    void* handle_ = nullptr;
    std::string name_;
    std::string error_;
};

}  // namespace engine
