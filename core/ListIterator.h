#pragma once
// A cyclic cursor over a list that it may share with its creator.

#include <memory>
#include <vector>

namespace Tollvane {

template <class T>
class ListIterator {
public:
    ListIterator() : list(std::make_shared<std::vector<T>>()) {}
    explicit ListIterator(std::shared_ptr<std::vector<T>> shared)
        : list(shared ? std::move(shared) : std::make_shared<std::vector<T>>()) {}
    virtual ~ListIterator() = default;

    // The element after the cursor, wrapping; a default value (none) for an empty list.
    T next() {
        if (count() == 0) return T{};
        _iterator = (_iterator + 1) % count();
        return At(_iterator);
    }
    // The element before the cursor, wrapping below zero.
    T prev() {
        if (count() == 0) return T{};
        _iterator = _iterator - 1 < 0 ? count() - 1 : (_iterator - 1) % count();
        return At(_iterator);
    }
    int count() const { return static_cast<int>(list->size()); }
    int Index() const { return _iterator; }

    std::shared_ptr<std::vector<T>> list;

protected:
    const T& At(int i) const { return (*list)[static_cast<size_t>(i)]; }
    int _iterator = 0;
};

}  // namespace Tollvane

// The same cursor outside the service layer.
template <class T>
using ListIterator = Tollvane::ListIterator<T>;
