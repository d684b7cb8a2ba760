#pragma once
// Hands out the pads' price signs, parented under this object on the screen-space canvas.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

class PasturePriceSign;

class PasturePriceSignHandler : public engine::Component {
public:
    PasturePriceSign* pasturePriceSign = nullptr;  // the sign template
    engine::Camera* cam = nullptr;

    // The live handler (the first created wins); null when none is alive.
    static PasturePriceSignHandler* Instance() { return instance_.Get(); }

    // A sign over targetTr showing currentPrice; null without a template.
    PasturePriceSign* SpawnPsaturePrice(engine::Transform& targetTr, int currentPrice);

    void Awake() override;

private:
    static engine::WeakRef<PasturePriceSignHandler> instance_;
};
