#pragma once
// Delegates with identity and events raised over a snapshot of their listeners.
//
// A delegate bound to (object, method) compares equal to another bound to the same pair, so a
// listener made afresh from the same method removes the earlier one. A lambda compares equal only
// to copies of itself. Raising works on a copy of the list: listeners may add or remove listeners,
// or destroy things, while the event runs.
//
// Bound to an object with a life token (anything with Life() giving a shared token with an
// `alive` flag: game objects, components, behaviours), a delegate keeps the token and does
// nothing once the object is destroyed; an event drops such listeners. A lambda that captures
// an object pointer gets no such guard: capture a Handle instead.

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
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

// The object's alive flag, sharing ownership of its life token; null for objects without one.
template <class T>
std::shared_ptr<const bool> LifeFlagOf(const T* target) {
    if constexpr (requires { target->Life()->alive; }) {
        if (!target) return nullptr;
        const auto& life = target->Life();
        if (!life) return nullptr;
        return std::shared_ptr<const bool>(life, &life->alive);
    } else {
        return nullptr;
    }
}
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
        d.alive_ = detail::LifeFlagOf<T>(target);
        static_assert(sizeof(method) <= sizeof(detail::MethodBytes));
        std::memcpy(d.method_.data(), &method, sizeof(method));
        return d;
    }
    template <class T>
    static Delegate Bind(const T* target, R (T::*method)(A...) const) {
        Delegate d;
        d.fn_ = [target, method](A... args) -> R { return (target->*method)(args...); };
        d.target_ = target;
        d.alive_ = detail::LifeFlagOf<T>(target);
        static_assert(sizeof(method) <= sizeof(detail::MethodBytes));
        std::memcpy(d.method_.data(), &method, sizeof(method));
        return d;
    }

    // A delegate whose object is gone does nothing (and gives a default result).
    R operator()(A... args) const {
        if (TargetGone()) {
            if constexpr (std::is_void_v<R>)
                return;
            else if constexpr (std::is_default_constructible_v<R>)
                return R{};
            else
                throw std::bad_function_call();
        }
        return fn_(std::forward<A>(args)...);
    }
    explicit operator bool() const { return static_cast<bool>(fn_); }
    const void* Target() const { return target_; }
    // Bound to an object with a life token that has since been destroyed.
    bool TargetGone() const { return alive_ && !*alive_; }

    bool operator==(const Delegate& o) const {
        if (!fn_ || !o.fn_) return !fn_ && !o.fn_;
        if (target_ || o.target_) return target_ == o.target_ && method_ == o.method_;
        return id_ == o.id_;
    }

private:
    std::function<R(A...)> fn_;
    const void* target_ = nullptr;
    std::shared_ptr<const bool> alive_;
    detail::MethodBytes method_{};
    uint64_t id_ = 0;
};

template <class... A>
class Event {
public:
    using Listener = Delegate<void(A...)>;

    void AddListener(Listener l) {
        if (!l || l.TargetGone()) return;
        auto next = LiveCopy();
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
        auto next = LiveCopy();
        std::erase_if(*next, [target](const Listener& l) { return l.Target() == target; });
        listeners_ = std::move(next);
    }
    void RemoveAllListeners() { listeners_.reset(); }
    // Listeners whose object is destroyed are not counted.
    size_t Count() const {
        if (!listeners_) return 0;
        size_t n = 0;
        for (const auto& l : *listeners_) n += !l.TargetGone();
        return n;
    }
    bool Empty() const { return Count() == 0; }

    // The list is copied on change, never on raise: a raise walks the list as it was when the
    // raise began, and a steady raise allocates nothing. A listener whose object was destroyed,
    // before or during the raise, is skipped and then dropped.
    void Invoke(A... args) const {
        std::shared_ptr<const List> snapshot = listeners_;
        if (!snapshot) return;
        bool gone = false;
        for (const auto& l : *snapshot) {
            if (l.TargetGone()) {
                gone = true;
                continue;
            }
            l(args...);
        }
        if (gone) listeners_ = LiveCopy();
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
    // The current listeners without those whose object is gone.
    std::shared_ptr<List> LiveCopy() const {
        auto next = std::make_shared<List>();
        if (!listeners_) return next;
        next->reserve(listeners_->size() + 1);
        for (const auto& l : *listeners_)
            if (!l.TargetGone()) next->push_back(l);
        return next;
    }
    // Mutable so a raise can drop the listeners of destroyed objects.
    mutable std::shared_ptr<const List> listeners_;
};

}  // namespace engine
