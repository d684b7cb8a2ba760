/*
 * Numbers each graphic from one shared counter and looks up its rectangle on first use, keeping
 * only a weak reference.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
std::uint32_t g_nextUiId = 0;
}

Graphic::Graphic() : uiId_(++g_nextUiId) { AddKindBits(UiKind::kGraphic); }

RectTransform* Graphic::rectTransform() const
{
    if (RectTransform* rt = rect_.Get()) return rt;
    // A null result is looked up again on the next call, so a rectangle added later is found.
    RectTransform* rt = gameObject().GetComponentOfKind<RectTransform>(UiKind::kRectTransform);
    rect_.Reset(rt);
    return rt;
}

}  // namespace engine
