/*
 * Works out a canvas scale factor, either the fixed one or a blend of the screen's width and
 * height ratios to the reference.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

float CanvasScaler::ScaleFor(ScreenSize screen) const
{
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.width <= 0 || screen.height <= 0)
        return 1.0f;
    const double byWidth = PortableMath::Log2(static_cast<double>(screen.width) / referenceResolution.x);
    const double byHeight = PortableMath::Log2(static_cast<double>(screen.height) / referenceResolution.y);
    const double match = Mathf::Clamp01(matchWidthOrHeight);
    // Blending logarithms favours neither ratio: 2 and 0.5 at match 0.5 give 1 and -1, so 2^0 = 1.
    return static_cast<float>(PortableMath::Exp2(byWidth + (byHeight - byWidth) * match));
}

}  // namespace engine
