#pragma once
// Placement of a game object: local position, rotation and scale relative to its parent.
// World values are computed on demand by walking up the parents.
#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : gameObject_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *gameObject_; }

    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    void SetLocalPosition(const Vector3& p) { localPosition_ = p; }
    void SetLocalRotation(const Quaternion& q) { localRotation_ = q.Normalized(); }
    void SetLocalScale(const Vector3& s) { localScale_ = s; }
    void SetLocalEulerAngles(const Vector3& degrees);
    Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetPosition(const Vector3& world);
    void SetRotation(const Quaternion& world);
    void SetEulerAngles(const Vector3& degrees);
    void SetPositionAndRotation(const Vector3& world, const Quaternion& rotation);

    Vector3 forward() const;
    Vector3 right() const;
    Vector3 up() const;
    void SetForward(const Vector3& direction);  // look along direction, world up kept

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const;
    Vector3 InverseTransformDirection(const Vector3& world) const;
    void Translate(const Vector3& worldOffset) { SetPosition(position() + worldOffset); }
    void Rotate(const Vector3& localEulerDegrees);
    void LookAt(const Vector3& worldTarget, const Vector3& worldUp = Vector3::up());

    // Hierarchy
    Transform* parent() const { return parent_; }
    // keepWorld: the object keeps its world placement (true) or its local values (false).
    void SetParent(Transform* parent, bool keepWorld = true);
    std::size_t childCount() const { return children_.size(); }
    Transform& GetChild(std::size_t index) const { return *children_[index]; }
    const std::vector<Transform*>& children() const { return children_; }
    Transform* Find(std::string_view name) const;  // direct child by name, or a "a/b" path
    Transform& root();
    bool IsChildOf(const Transform& other) const;  // true for itself too
    std::size_t GetSiblingIndex() const;
    // Moves this object among its siblings (later siblings draw over earlier ones on a canvas).
    void SetSiblingIndex(std::size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

private:
    friend class Scene;

    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1.0f, 1.0f, 1.0f};
};

}  // namespace engine
