#pragma once
// libcurl is loaded on a thread of its own when the first HTTP client is made, not linked into
// the executable: with its TLS, Kerberos, LDAP and SSH libraries it cost every start some 15 ms
// before the first frame, and the first request (the SDK's login, in the first frame) comes after
// the window is open. The phone build links it in.
#include <curl/curl.h>

#include <string>

namespace engine {

struct CurlLibrary {
    decltype(&curl_global_init) globalInit;
    decltype(&curl_easy_init) easyInit;
    decltype(&curl_easy_cleanup) easyCleanup;
    decltype(&curl_easy_setopt) easySetopt;
    decltype(&curl_easy_getinfo) easyGetinfo;
    decltype(&curl_easy_strerror) easyStrerror;
    decltype(&curl_multi_init) multiInit;
    decltype(&curl_multi_cleanup) multiCleanup;
    decltype(&curl_multi_add_handle) multiAddHandle;
    decltype(&curl_multi_remove_handle) multiRemoveHandle;
    decltype(&curl_multi_perform) multiPerform;
    decltype(&curl_multi_info_read) multiInfoRead;
};

// Starts loading the library (once a process) without waiting for it.
void preloadCurlLibrary();
// The library, waiting for the load; null, with the reason in `error`, when it or one of its
// functions is missing.
const CurlLibrary* curlLibrary(std::string& error);
// The library once curlLibrary has succeeded: what live requests call.
const CurlLibrary& curl();

}  // namespace engine
