#pragma once
// Messages from native code to a node's component. Native code may post from any of its threads;
// the main thread takes them between frames, so components only ever see them there.
#include <deque>
#include <functional>
#include <mutex>
#include <string>

namespace engine {

struct NativeMessage {
    std::string node;
    std::string method;
    std::string text;
};

class NativeMessageQueue {
public:
    using Handler = std::function<void(const NativeMessage&)>;

    // Any thread.
    void post(NativeMessage message);
    // Hands every message posted before the call to `deliver`, oldest first, on the calling thread.
    // Messages posted meanwhile (a handler may cause one) wait for the next drain.
    void drain(const Handler& deliver);

    // The one queue that Java code reaches through the registered native method: a static native
    // method carries no context of its own.
    static NativeMessageQueue& process();

private:
    std::mutex mutex_;
    std::deque<NativeMessage> pending_;
};

}  // namespace engine
