#pragma once
// Liveness of engine objects. Every stored reference to an object or component is a Handle:
// it reads as none once the target is destroyed, so nothing ever dangles.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <type_traits>

namespace engine {

struct ObjectLife {
    bool alive = true;
};

// Thrown when code reaches through a handle whose object is gone.
class DeadObjectError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint64_t InstanceId() const { return id_; }
    bool IsAlive() const { return life_->alive; }
    const std::shared_ptr<ObjectLife>& Life() const { return life_; }

protected:
    void MarkDead() { life_->alive = false; }

private:
    std::shared_ptr<ObjectLife> life_;
    uint64_t id_;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* p) : ptr_(p), life_(p ? p->Life() : nullptr) {}
    Handle(T& p) : ptr_(&p), life_(p.Life()) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& o) : ptr_(o.RawUnchecked()), life_(o.LifeRef()) {}

    T* Get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool Alive() const { return Get() != nullptr; }
    void Reset() {
        ptr_ = nullptr;
        life_.reset();
    }

    template <class U>
    Handle<U> As() const {
        T* p = Get();
        return Handle<U>(p ? dynamic_cast<U*>(p) : nullptr);
    }

    template <class U>
    bool operator==(const Handle<U>& o) const {
        return Get() == o.Get();
    }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    // For handle conversions; do not use to reach the object.
    T* RawUnchecked() const { return ptr_; }
    const std::shared_ptr<ObjectLife>& LifeRef() const { return life_; }

private:
    T& Checked() const {
        T* p = Get();
        if (!p) throw DeadObjectError("access through a handle to a destroyed or missing object");
        return *p;
    }
    T* ptr_ = nullptr;
    std::shared_ptr<ObjectLife> life_;
};

}  // namespace engine
