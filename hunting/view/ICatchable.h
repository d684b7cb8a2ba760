#pragma once
// What the view cone needs from something it can catch. The implementer sits on the same
// object as its collision shape (the cone finds it from the shape) and must be a component.
namespace engine {
class Collider;
}  // namespace engine

class ICatchable {
public:
    virtual ~ICatchable() = default;

    virtual engine::Collider* MyCollider() const = 0;
    virtual void OnEscapedFromHunter() = 0;   // it left the hunter's sight
    virtual void OnBeingTargeted() = 0;       // one of the locked targets this frame
    virtual void OnBeingInHunterField() = 0;  // in sight and may be hunted
    virtual void OnHuntingNotValid() = 0;     // in sight but may not be hunted
    virtual bool IsItAllowedToHuntMe() const = 0;
};
