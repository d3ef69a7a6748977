#pragma once
// Storage behind handles: slots are reused after release, each reuse with a new generation, so a
// stale handle finds nothing instead of someone else's resource.
#include <optional>
#include <vector>

#include "engine/render/handles.h"

namespace engine {

template <typename Tag, typename T>
class SlotPool {
public:
    Handle<Tag> insert(T value) {
        std::uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.push_back({});
        }
        Slot& slot = slots_[index];
        slot.value.emplace(std::move(value));
        return {index + 1, slot.generation};
    }

    T* find(Handle<Tag> handle) {
        if (handle.slot == 0 || handle.slot > slots_.size()) return nullptr;
        Slot& slot = slots_[handle.slot - 1];
        return slot.generation == handle.generation && slot.value ? &*slot.value : nullptr;
    }

    bool erase(Handle<Tag> handle) {
        if (!find(handle)) return false;
        Slot& slot = slots_[handle.slot - 1];
        slot.value.reset();
        ++slot.generation;
        free_.push_back(handle.slot - 1);
        return true;
    }

private:
    struct Slot {
        std::optional<T> value;
        std::uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
};

}  // namespace engine
