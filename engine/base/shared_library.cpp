/*
 * Opens a library with dlopen and looks up symbols in it, keeping the first failure as the error.
 */
#include "engine/base/shared_library.h"

#include <dlfcn.h>

namespace engine {

SharedLibrary::SharedLibrary(const char* file, const char* name) : name_(name) {
    // RTLD_NOW makes unresolved functions fail here rather than at a later call.
    handle_ = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) error_ = name_ + " cannot be loaded: " + dlerror();
}

void* SharedLibrary::lookup(const char* symbol) {
    if (!handle_) return nullptr;
    void* found = dlsym(handle_, symbol);
    if (!found && error_.empty()) error_ = name_ + " has no " + symbol;
    return found;
}

}  // namespace engine
