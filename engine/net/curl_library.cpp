#include "engine/net/curl_library.h"

#include <future>
#include <mutex>
#include <optional>

#if !defined(__ANDROID__)
#include <dlfcn.h>
#endif

namespace engine {
namespace {

struct Loaded {
    std::optional<CurlLibrary> library;
    std::string error;
};

#if defined(__ANDROID__)
Loaded load() {
    return {CurlLibrary{&curl_global_init, &curl_easy_init, &curl_easy_cleanup, &curl_easy_setopt,
                        &curl_easy_getinfo, &curl_easy_strerror, &curl_multi_init, &curl_multi_cleanup,
                        &curl_multi_add_handle, &curl_multi_remove_handle, &curl_multi_perform,
                        &curl_multi_info_read},
            {}};
}
#else
template <class Function>
void bind(void* handle, const char* name, Function& function, std::string& error) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    if (!function && error.empty()) error = std::string("libcurl has no ") + name;
}

Loaded load() {
    Loaded loaded;
    void* handle = dlopen(ALTRIX_CURL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        loaded.error = std::string("libcurl cannot be loaded: ") + dlerror();
        return loaded;
    }
    CurlLibrary c{};
    std::string& e = loaded.error;
    bind(handle, "curl_global_init", c.globalInit, e);
    bind(handle, "curl_easy_init", c.easyInit, e);
    bind(handle, "curl_easy_cleanup", c.easyCleanup, e);
    bind(handle, "curl_easy_setopt", c.easySetopt, e);
    bind(handle, "curl_easy_getinfo", c.easyGetinfo, e);
    bind(handle, "curl_easy_strerror", c.easyStrerror, e);
    bind(handle, "curl_multi_init", c.multiInit, e);
    bind(handle, "curl_multi_cleanup", c.multiCleanup, e);
    bind(handle, "curl_multi_add_handle", c.multiAddHandle, e);
    bind(handle, "curl_multi_remove_handle", c.multiRemoveHandle, e);
    bind(handle, "curl_multi_perform", c.multiPerform, e);
    bind(handle, "curl_multi_info_read", c.multiInfoRead, e);
    if (e.empty()) loaded.library = c;
    return loaded;
}
#endif

std::shared_future<Loaded>& loading() {
    static std::shared_future<Loaded> future;
    return future;
}

std::once_flag& started() {
    static std::once_flag flag;
    return flag;
}

}  // namespace

void preloadCurlLibrary() {
    std::call_once(started(), [] { loading() = std::async(std::launch::async, load).share(); });
}

const CurlLibrary* curlLibrary(std::string& error) {
    preloadCurlLibrary();
    const Loaded& loaded = loading().get();
    if (!loaded.library) error = loaded.error;
    return loaded.library ? &*loaded.library : nullptr;
}

const CurlLibrary& curl() {
    return *loading().get().library;
}

}  // namespace engine
