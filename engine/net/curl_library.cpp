/*
 * Fills a table with the libcurl functions the engine calls, from linked symbols on Android and
 * from a shared library opened at run time elsewhere. preloadCurlLibrary() starts the load on
 * another thread, and curlLibrary() starts it if needed and waits for the result. curl() does not
 * start or check the load, so it may be called only after curlLibrary() has succeeded.
 */
#include "engine/net/curl_library.h"

#include <future>
#include <mutex>

#include "engine/base/shared_library.h"

namespace engine {
namespace {

using Loaded = LoadedTable<CurlLibrary>;

#if defined(__ANDROID__)
Loaded load() {
    // Filled by position: the order must match the fields of CurlLibrary.
    return {CurlLibrary{&curl_global_init, &curl_easy_init, &curl_easy_cleanup, &curl_easy_setopt,
                        &curl_easy_getinfo, &curl_easy_strerror, &curl_multi_init, &curl_multi_cleanup,
                        &curl_multi_add_handle, &curl_multi_remove_handle, &curl_multi_perform,
                        &curl_multi_info_read},
            {}};
}
#else
Loaded load() {
    SharedLibrary library(ALTRIX_CURL_LIBRARY, "libcurl");
    CurlLibrary c{};
    library.bind("curl_global_init", c.globalInit);
    library.bind("curl_easy_init", c.easyInit);
    library.bind("curl_easy_cleanup", c.easyCleanup);
    library.bind("curl_easy_setopt", c.easySetopt);
    library.bind("curl_easy_getinfo", c.easyGetinfo);
    library.bind("curl_easy_strerror", c.easyStrerror);
    library.bind("curl_multi_init", c.multiInit);
    library.bind("curl_multi_cleanup", c.multiCleanup);
    library.bind("curl_multi_add_handle", c.multiAddHandle);
    library.bind("curl_multi_remove_handle", c.multiRemoveHandle);
    library.bind("curl_multi_perform", c.multiPerform);
    library.bind("curl_multi_info_read", c.multiInfoRead);
    return library.loaded(c);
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
    // The async policy forces a separate thread; a deferred load would run only inside the first
    // get().
    std::call_once(started(), [] { loading() = std::async(std::launch::async, load).share(); });
}

const CurlLibrary* curlLibrary(std::string& error) {
    preloadCurlLibrary();
    const Loaded& loaded = loading().get();
    if (!loaded.library) error = loaded.error;
    // Points into the result held by the static future, so it stays valid after returning.
    return loaded.library ? &*loaded.library : nullptr;
}

const CurlLibrary& curl() {
    return *loading().get().library;
}

}  // namespace engine
