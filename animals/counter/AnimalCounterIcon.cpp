/*
 * Keeps one pooled HUD counter in step with its number: SetInitials sets the sprite and returns
 * the number and its text to 0, so a reused copy starts clean, and SetCounter then adds signed
 * changes to it.
 */
#include "animals/counter/AnimalCounterIcon.h"

#include "engine/anim/Animation.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

AnimalCounterIcon* AnimalCounterIcon::Create(AnimalCounterIcon& prefab, engine::Transform& parent)
{
    return prefab.Get<AnimalCounterIcon>(parent);
}

void AnimalCounterIcon::SetInitials(const std::string& sprite)
{
    if (myIcon) myIcon->sprite = sprite;
    if (myText) myText->text = "0";
    animalCount = 0;
}

void AnimalCounterIcon::SetCounter(int change)
{
    animalCount += change;
    if (myText) myText->text = std::to_string(animalCount);
    if (myAnimation) myAnimation->Play("AnimalIcon_Bounce");
}

engine::Vector2 AnimalCounterIcon::IconSize() const { return iconRect ? iconRect->size() : engine::Vector2(); }
