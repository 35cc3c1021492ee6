#pragma once
// The enabled instances of one component type, kept as they are switched on and off and
// destroyed, so a frame walks just those without searching the scenes or allocating.
// A component keeps a Slot, adds itself in OnEnable and removes itself in OnDisable and in its
// destructor.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

// Any: a removal moves the last instance into the gap, in constant time (large lists whose
// order does not matter). Enabled: the order they were switched on in, so "the first" means
// the earliest enabled. Created: creation order (InstanceId), which switching an instance off
// and on again leaves alone, so draws keep a stable order.
enum class LiveOrder { Any, Enabled, Created };

template <class T, LiveOrder kOrder = LiveOrder::Enabled>
class LiveList {
public:
    // Whether, and for Any lists where, an instance is listed.
    class Slot {
    public:
        bool Listed() const { return index_ != kNone; }

    private:
        friend class LiveList;
        static constexpr size_t kNone = static_cast<size_t>(-1);
        size_t index_ = kNone;
    };

    const std::vector<T*>& Items() const { return items_; }
    T* First() const { return items_.empty() ? nullptr : items_.front(); }

    void Add(T* item, Slot& slot) {
        if (slot.Listed()) return;
        if constexpr (kOrder == LiveOrder::Created) {
            slot.index_ = 0;
            items_.insert(std::upper_bound(items_.begin(), items_.end(), item, Earlier), item);
        } else {
            slot.index_ = items_.size();
            items_.push_back(item);
            if constexpr (kOrder == LiveOrder::Any) slots_.push_back(&slot);
        }
    }

    void Remove(T* item, Slot& slot) {
        if (!slot.Listed()) return;
        if constexpr (kOrder == LiveOrder::Any) {
            const size_t at = slot.index_;
            items_[at] = items_.back();
            slots_[at] = slots_.back();
            slots_[at]->index_ = at;
            items_.pop_back();
            slots_.pop_back();
        } else if constexpr (kOrder == LiveOrder::Created) {
            items_.erase(std::lower_bound(items_.begin(), items_.end(), item, Earlier));
        } else {
            items_.erase(std::find(items_.begin(), items_.end(), item));
        }
        slot.index_ = Slot::kNone;
    }

private:
    static bool Earlier(const T* a, const T* b) { return a->InstanceId() < b->InstanceId(); }
    std::vector<T*> items_;
    std::vector<Slot*> slots_;  // Any lists: the slot of each item
};

}  // namespace engine
