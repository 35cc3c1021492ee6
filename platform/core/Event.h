#pragma once
// Delegates with identity and events raised over a snapshot of their listeners.
//
// A delegate bound to (object, method) compares equal to another bound to the same pair, so a
// listener made afresh from the same method removes the earlier one. A lambda compares equal only
// to copies of itself. Raising works on a copy of the list: listeners may add or remove listeners,
// or destroy things, while the event runs.

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
inline uint64_t NextDelegateId() {
    static uint64_t next = 1;
    return next++;
}
struct DummyClass {
    void Method();
};
using MethodBytes = std::array<unsigned char, sizeof(void (DummyClass::*)())>;
}  // namespace detail

template <class Sig>
class Delegate;

template <class R, class... A>
class Delegate<R(A...)> {
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}
    template <class F, class = std::enable_if_t<std::is_invocable_r_v<R, F&, A...> &&
                                                !std::is_same_v<std::decay_t<F>, Delegate>>>
    Delegate(F&& f) : fn_(std::forward<F>(f)), id_(detail::NextDelegateId()) {}

    template <class T>
    static Delegate Bind(T* target, R (T::*method)(A...)) {
        Delegate d;
        d.fn_ = [target, method](A... args) -> R { return (target->*method)(args...); };
        d.target_ = target;
        static_assert(sizeof(method) <= sizeof(detail::MethodBytes));
        std::memcpy(d.method_.data(), &method, sizeof(method));
        return d;
    }
    template <class T>
    static Delegate Bind(const T* target, R (T::*method)(A...) const) {
        Delegate d;
        d.fn_ = [target, method](A... args) -> R { return (target->*method)(args...); };
        d.target_ = target;
        static_assert(sizeof(method) <= sizeof(detail::MethodBytes));
        std::memcpy(d.method_.data(), &method, sizeof(method));
        return d;
    }

    R operator()(A... args) const { return fn_(std::forward<A>(args)...); }
    explicit operator bool() const { return static_cast<bool>(fn_); }
    const void* Target() const { return target_; }

    bool operator==(const Delegate& o) const {
        if (!fn_ || !o.fn_) return !fn_ && !o.fn_;
        if (target_ || o.target_) return target_ == o.target_ && method_ == o.method_;
        return id_ == o.id_;
    }

private:
    std::function<R(A...)> fn_;
    const void* target_ = nullptr;
    detail::MethodBytes method_{};
    uint64_t id_ = 0;
};

template <class... A>
class Event {
public:
    using Listener = Delegate<void(A...)>;

    void AddListener(Listener l) {
        if (!l) return;
        auto next = listeners_ ? std::make_shared<List>(*listeners_) : std::make_shared<List>();
        next->push_back(std::move(l));
        listeners_ = std::move(next);
    }
    // Removes the last registration equal to l; returns whether one was found.
    bool RemoveListener(const Listener& l) {
        if (!listeners_) return false;
        for (size_t i = listeners_->size(); i-- > 0;) {
            if ((*listeners_)[i] == l) {
                auto next = std::make_shared<List>(*listeners_);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                listeners_ = std::move(next);
                return true;
            }
        }
        return false;
    }
    // Removes every listener bound to this object.
    void RemoveListenersOf(const void* target) {
        if (!listeners_) return;
        auto next = std::make_shared<List>(*listeners_);
        std::erase_if(*next, [target](const Listener& l) { return l.Target() == target; });
        listeners_ = std::move(next);
    }
    void RemoveAllListeners() { listeners_.reset(); }
    size_t Count() const { return listeners_ ? listeners_->size() : 0; }
    bool Empty() const { return Count() == 0; }

    // The list is copied on change, never on raise: a raise walks the list as it was when the
    // raise began, and a steady raise allocates nothing.
    void Invoke(A... args) const {
        std::shared_ptr<const List> snapshot = listeners_;
        if (!snapshot) return;
        for (const auto& l : *snapshot) l(args...);
    }
    Event& operator+=(Listener l) {
        AddListener(std::move(l));
        return *this;
    }
    Event& operator-=(const Listener& l) {
        RemoveListener(l);
        return *this;
    }

private:
    using List = std::vector<Listener>;
    std::shared_ptr<const List> listeners_;
};

}  // namespace engine
