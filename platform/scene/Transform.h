/*
 * Holds the pose of a game object and the links that form the object tree. Just the local
 * position, rotation and scale are stored; no field holds a world value. The inline world helpers
 * all go through Position, Rotation and their setters, so those four decide how parents count.
 * Parent and children are plain pointers that do not own.
 */
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace engine {

// Position, rotation and scale of a game object, relative to its parent.
class Transform final : public Component {
public:
    const char* TypeName() const override { return "Transform"; }

    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) { localPosition_ = p; }
    Quaternion LocalRotation() const { return localRotation_; }
    // Normalizing here keeps rounding errors from building up when Rotate multiplies onto the
    // stored value again and again.
    void SetLocalRotation(Quaternion q) { localRotation_ = q.Normalized(); }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) { localScale_ = s; }
    // Worked out from the quaternion, so the angles read back may differ from those set and still
    // mean the same rotation.
    Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { localRotation_ = Quaternion::Euler(e); }

    Vector3 Position() const;
    void SetPosition(Vector3 p);
    Quaternion Rotation() const;
    void SetRotation(Quaternion q);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 LossyScale() const;
    void SetPositionAndRotation(Vector3 p, Quaternion q) {
        SetPosition(p);
        SetRotation(q);
    }

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    void SetForward(Vector3 f) { SetRotation(Quaternion::LookRotation(f)); }

    void Translate(Vector3 worldDelta) { SetPosition(Position() + worldDelta); }
    // The delta is turned but not scaled: with a yaw of 90 degrees, (0, 0, 1) moves the object by
    // 1 along world +x.
    void TranslateLocal(Vector3 localDelta) { SetPosition(Position() + Rotation() * localDelta); }
    // Multiplying on the right turns about the object's own axes, not those of the parent.
    void Rotate(Vector3 localEulerDegrees) {
        SetLocalRotation(localRotation_ * Quaternion::Euler(localEulerDegrees));
    }
    void LookAt(Vector3 worldTarget, Vector3 up = Vector3::Up());

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    // Applies rotation alone, so position and scale do not affect a direction.
    Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const {
        return Quaternion::Inverse(Rotation()) * world;
    }

    // Hierarchy.
    Transform* Parent() const { return parent_; }
    // Keeps the world position, rotation and scale unless worldPositionStays is false.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& Root();
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return children_; }
    // A direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // 1 << 30 is 1073741824, far above a real child count; this relies on SetSiblingIndex
    // accepting an index past the end.
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    bool IsChildOf(const Transform& other) const;

private:
    friend class GameObject;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    // Starts at one, since a zero scale would collapse the object.
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace engine
