/*
 * Keeps one on-screen icon per animal kind and writes carried amounts to the player's store. Three
 * events feed it: a hunt creates the icon, a counter change sets its number, and a save request
 * stores the amount. Start registers for them and then brings back the saved counts through the
 * same icon-creating method, so animalKindCounter is the one record of which kinds have an icon.
 */
#include "animals/counter/AnimalCounter.h"

#include "animals/AnimalInfo.h"
#include "animals/counter/AnimalCounterIcon.h"
#include "animals/spawning/WildHuntData.h"
#include "core/data/LevelEntity.h"
#include "core/data/PlayerAnimalsEntity.h"
#include "core/data/PlayerData.h"
#include "core/events/OnAnimalHuntedEvent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/math/Saturate.h"

engine::WeakRef<AnimalCounter> AnimalCounter::instance_;

void AnimalCounter::Awake()
{
    // A second counter leaves a living first one in place, though it still registers for the
    // events in Start.
    if (!instance_) instance_.Reset(this);
}

void AnimalCounter::Start()
{
    OnAnimalCounterChanged::Register(OnAnimalCounterChanged::Callback::Bind<&AnimalCounter::OnAnimalSplashEnd>(this));
    OnAnimalHuntedEvent::Register(OnAnimalHuntedEvent::Callback::Bind<&AnimalCounter::OnAnimalHunted>(this));
    SetHuntedAnimalSave::Register(SetHuntedAnimalSave::Callback::Bind<&AnimalCounter::OnSetHuntedAnimalSave>(this));
    registered_ = true;
    LoadSavedData();
}

void AnimalCounter::OnDestroy()
{
    // A counter destroyed before its Start never registered, so there is nothing to undo.
    if (!registered_) return;
    OnAnimalCounterChanged::UnRegister(OnAnimalCounterChanged::Callback::Bind<&AnimalCounter::OnAnimalSplashEnd>(this));
    OnAnimalHuntedEvent::UnRegister(OnAnimalHuntedEvent::Callback::Bind<&AnimalCounter::OnAnimalHunted>(this));
    SetHuntedAnimalSave::UnRegister(SetHuntedAnimalSave::Callback::Bind<&AnimalCounter::OnSetHuntedAnimalSave>(this));
    registered_ = false;
}

engine::Transform* AnimalCounter::GetIconTransform(AnimalKind kind) const
{
    auto it = animalKindCounter.find(kind);
    return it == animalKindCounter.end() ? nullptr : &it->second->transform();
}

engine::Vector2 AnimalCounter::GetIconSize(AnimalKind kind) const
{
    auto it = animalKindCounter.find(kind);
    return it == animalKindCounter.end() ? engine::Vector2() : it->second->IconSize();
}

void AnimalCounter::LoadSavedData()
{
    PlayerAnimalsEntity& saved = *playerData->animlasEntity;
    const int level = engine::SaturatingInt(playerData->levelEntity->GetAmount());
    for (const WildHuntData::WildHuntAnimal& entry : wildHuntData->GetnimalsInfo(level).AnimalsData) {
        AnimalInfo* info = entry.animalInfo;
        if (!info) continue;
        const int n = engine::SaturatingInt(saved.GetAmount(info->animalName));
        // An amount of zero or a missing key creates no icon, so such a kind takes up no slot in
        // the panel.
        if (n == 0 || !saved.HasKey(info->animalName)) continue;
        // This has to come first: it puts the icon into the map, and the next line dereferences
        // that entry.
        OnAnimalHunted(info);
        animalKindCounter[info->animalKind]->SetCounter(n);
    }
}

void AnimalCounter::OnAnimalHunted(AnimalInfo* info)
{
    // Only the first catch of a kind goes further; for later ones the number changes through
    // OnAnimalSplashEnd.
    if (animalKindCounter.count(info->animalKind)) return;
    AnimalCounterIcon* icon = AnimalCounterIcon::Create(*animalCounterPerfab, transform());
    // The map is measured before the new icon joins it, so its size is the icon's zero-based
    // index: with a spacing of (0, -80) the third kind sits at (0, -160).
    if (auto* rect = icon->gameObject().GetComponent<engine::RectTransform>())
        rect->SetAnchoredPosition(iconSpacing * static_cast<float>(animalKindCounter.size()));
    icon->SetInitials(info->animalIcon);
    animalKindCounter[info->animalKind] = icon;
}

void AnimalCounter::OnAnimalSplashEnd(AnimalCountChange change)
{
    // A change for a kind without an icon (a kind carried from another level's field) only
    // reaches the store, through SetHuntedAnimalSave; there is nothing on screen to change.
    auto it = animalKindCounter.find(change.animalInfo->animalKind);
    if (it != animalKindCounter.end()) it->second->SetCounter(change.count);
}

void AnimalCounter::OnSetHuntedAnimalSave(HuntedAnimalChange change)
{
    // The store is keyed by animalName and the icons by animalKind, so two infos of one kind with
    // different names share an icon but keep separate amounts.
    playerData->animlasEntity->SetAmount(static_cast<float>(change.change), change.animalInfo->animalName);
}
