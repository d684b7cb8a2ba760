#pragma once
// One kind's HUD counter: the kind's icon and the number of its animals in the backpack.
// Pooled; bounces each time its number changes.
#include <string>

#include "core/pool/PooledMonobehaviour.h"
#include "engine/math/Vector2.h"

namespace engine {
class Animation;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

class AnimalCounterIcon : public PooledMonobehaviour {
public:
    engine::Animation* myAnimation = nullptr;  // holds the clip "AnimalIcon_Bounce"
    engine::Text* myText = nullptr;
    engine::RectTransform* iconRect = nullptr;
    engine::Image* myIcon = nullptr;
    int animalCount = 0;

    // A copy from the template's pool, active, under parent with its local placement kept.
    static AnimalCounterIcon* Create(AnimalCounterIcon& prefab, engine::Transform& parent);

    void SetInitials(const std::string& sprite);
    void SetCounter(int change);
    int AnimalCount() const { return animalCount; }
    engine::Vector2 IconSize() const;
};
