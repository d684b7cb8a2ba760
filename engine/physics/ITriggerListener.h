#pragma once
// Trigger reports. A component that wants them implements this interface next to
// engine::Component and overrides the calls it cares about:
//     class Pad : public engine::Component, public engine::ITriggerListener {
//     public:
//         void OnTriggerEnter(engine::Collider& other) override;
//     };
// `other` is the shape on the far side of the pair; the listener sits on the object of the
// near shape. The order of the reports is documented in PhysicsWorld.h.
namespace engine {

class Collider;

class ITriggerListener {
public:
    virtual ~ITriggerListener() = default;
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
};

}  // namespace engine
