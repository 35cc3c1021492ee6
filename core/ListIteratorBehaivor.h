#pragma once
// A cursor over scene components that can seek the next free (inactive) one, as pools of audio
// sources need. T is a pointer or handle to a component.

#include "core/ListIterator.h"

namespace Tollvane {

template <class T>
class ListIteratorBehaivor : public ListIterator<T> {
public:
    using ListIterator<T>::ListIterator;

    // The first element after the cursor that is not active and enabled, else next().
    T nextInactive() {
        int n = this->count();
        for (int offset = 1; offset < n; ++offset) {
            int i = (this->_iterator + offset) % n;
            if (IsFree(this->At(i))) {
                this->_iterator = i;
                return this->At(i);
            }
        }
        return this->next();
    }
    // The same walking backwards.
    T prevInactive() {
        int n = this->count();
        int i = n > 0 ? this->_iterator % n : 0;
        for (int offset = 1; offset < n; ++offset) {
            i = i - 1 < 0 ? n - 1 : i - 1;
            if (IsFree(this->At(i))) {
                this->_iterator = i;
                return this->At(i);
            }
        }
        return this->prev();
    }

private:
    // A destroyed component is never handed out as free.
    static bool IsFree(const T& element) { return element && !element->IsActiveAndEnabled(); }
};

}  // namespace Tollvane

template <class T>
using ListIteratorBehaivor = Tollvane::ListIteratorBehaivor<T>;
