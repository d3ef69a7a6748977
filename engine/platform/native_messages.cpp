#include "engine/platform/native_messages.h"

#include <utility>

namespace engine {

void NativeMessageQueue::post(NativeMessage message) {
    const std::lock_guard lock(mutex_);
    pending_.push_back(std::move(message));
}

void NativeMessageQueue::drain(const Handler& deliver) {
    std::deque<NativeMessage> taken;
    {
        const std::lock_guard lock(mutex_);
        taken.swap(pending_);
    }
    for (const NativeMessage& message : taken) deliver(message);
}

NativeMessageQueue& NativeMessageQueue::process() {
    // Never destroyed: Java threads keep running while the process exits and may still post.
    static NativeMessageQueue& queue = *new NativeMessageQueue;
    return queue;
}

}  // namespace engine
