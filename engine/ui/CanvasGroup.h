#pragma once
// Settings shared by every UI piece below this object: their alpha is multiplied by alpha,
// buttons work only while interactable, and pointers pass through while blocksRaycasts is false.
// Groups above this one still apply unless ignoreParentGroups. A disabled group has no effect.
#include "engine/scene/Component.h"
#include "engine/ui/UiKind.h"

namespace engine {

class CanvasGroup : public Component {
public:
    CanvasGroup() { AddKindBits(UiKind::kCanvasGroup); }

    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

}  // namespace engine
