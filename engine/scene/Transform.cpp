/*
 * Converts between the local values a transform stores and world space, and looks up and reorders
 * transforms in the hierarchy. World setters first map their argument into the parent's space,
 * while world getters recurse up to the root, so their cost grows with depth and there is no
 * cached value to refresh. Reparenting is handed to the scene, whose root list also serves as the
 * sibling list of parentless transforms.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

Quaternion Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

// Multiplies scales axis by axis and ignores the rotations between levels, so it is inexact when a
// rotated child sits under an unevenly scaled parent.
Vector3 Transform::lossyScale() const
{
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::SetPosition(const Vector3& world)
{
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

void Transform::SetRotation(const Quaternion& world)
{
    // World rotation is parent * local, so the parent's inverse goes on the left; normalizing
    // keeps rounding errors from building up.
    localRotation_ = (parent_ ? Quaternion::Inverse(parent_->rotation()) * world : world).Normalized();
}

void Transform::SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }

void Transform::SetLocalEulerAngles(const Vector3& degrees) { localRotation_ = Quaternion::Euler(degrees); }

void Transform::SetPositionAndRotation(const Vector3& world, const Quaternion& rotation)
{
    SetPosition(world);
    SetRotation(rotation);
}

Vector3 Transform::forward() const { return rotation() * Vector3::forward(); }
Vector3 Transform::right() const { return rotation() * Vector3::right(); }
Vector3 Transform::up() const { return rotation() * Vector3::up(); }

void Transform::SetForward(const Vector3& direction) { SetRotation(Quaternion::LookRotation(direction)); }

Vector3 Transform::TransformPoint(const Vector3& local) const
{
    const Vector3 scaled = Vector3::Scale(localScale_, local);
    const Vector3 inParent = localPosition_ + localRotation_ * scaled;
    return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

// Undoes the outermost ancestor first, then this level's offset, rotation and scale. For a root at
// (1,0,0) with scale 2 and no rotation, world (5,0,0) becomes (4,0,0), then (2,0,0).
Vector3 Transform::InverseTransformPoint(const Vector3& world) const
{
    const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    const Vector3 unrotated = Quaternion::Inverse(localRotation_) * (inParent - localPosition_);
    // An axis scaled to zero has lost its coordinate, so it yields 0 instead of infinity or NaN.
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y), safeDiv(unrotated.z, localScale_.z)};
}

// Position and scale play no part here, unlike in TransformPoint.
Vector3 Transform::TransformDirection(const Vector3& local) const { return rotation() * local; }

Vector3 Transform::InverseTransformDirection(const Vector3& world) const
{
    return Quaternion::Inverse(rotation()) * world;
}

void Transform::Rotate(const Vector3& localEulerDegrees)
{
    // Multiplying on the right turns about the object's own axes; the other order would turn about
    // the parent's.
    localRotation_ = (localRotation_ * Quaternion::Euler(localEulerDegrees)).Normalized();
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp)
{
    const Vector3 dir = worldTarget - position();
    // A target exactly at this position gives no direction, so the rotation stays as it is.
    if (dir.SqrMagnitude() > 0.0f) SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* parent, bool keepWorld) { gameObject_->scene().SetParent(*this, parent, keepWorld); }

Transform* Transform::Find(std::string_view name) const
{
    const auto slash = name.find('/');
    const std::string_view head = name.substr(0, slash);
    for (Transform* child : children_) {
        if (child->gameObject().name() != head) continue;
        if (slash == std::string_view::npos) return child;
        // Siblings may share a name, so a failed search below one match goes on to the next.
        if (Transform* found = child->Find(name.substr(slash + 1))) return found;
    }
    return nullptr;
}

Transform& Transform::root()
{
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::IsChildOf(const Transform& other) const
{
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

std::size_t Transform::GetSiblingIndex() const
{
    const auto& list = parent_ ? parent_->children_ : gameObject_->scene().roots();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == this) return i;
    return 0;
}

void Transform::SetSiblingIndex(std::size_t index)
{
    auto& list = parent_ ? parent_->children_ : gameObject_->scene().roots_;
    const auto at = std::find(list.begin(), list.end(), this);
    if (at == list.end()) return;
    list.erase(at);
    // The index counts positions after the removal: moving A to 2 in [A,B,C] gives [B,C,A]. Larger
    // values are clamped to the end.
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(index, list.size())), this);
}

// The cast gives the largest size_t, which the clamp turns into the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<std::size_t>(-1)); }

}  // namespace engine
