#include "engine/ui/Image.h"

#include "engine/math/Mathf.h"

namespace engine {

// NaN counts as empty.
void Image::SetFillAmount(float amount) { fillAmount_ = amount > 0.0f ? Mathf::Clamp01(amount) : 0.0f; }

}  // namespace engine
