/*
 * Shows the stored level at start and again on each level-changed event, reading it from the
 * player data every time rather than keeping a copy.
 */
#include "progression/level/LevelCounter.h"

#include <string>

#include "core/data/LevelEntity.h"
#include "core/data/PlayerData.h"
#include "core/events/OnLevelChangedEvent.h"
#include "engine/anim/Animation.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/math/Saturate.h"

void LevelCounter::Start()
{
    // At level 0 the visuals start inactive, and the first level change turns them on.
    if (stuffParent) stuffParent->SetActive(Level() > 0);
    ShowLevel();
    OnLevelChangedEvent::Register(OnLevelChangedEvent::Callback::Bind<&LevelCounter::OnLevelChanged>(this));
    registered_ = true;
}

void LevelCounter::OnDestroy()
{
    if (!registered_) return;
    OnLevelChangedEvent::UnRegister(OnLevelChangedEvent::Callback::Bind<&LevelCounter::OnLevelChanged>(this));
    registered_ = false;
}

void LevelCounter::OnLevelChanged()
{
    if (stuffParent && !stuffParent->activeSelf()) stuffParent->SetActive(true);
    ShowLevel();
    if (myAnimation) myAnimation->Play();
}

// Needs playerData to be set before Start runs, as both the visibility test and the text read it
// here.
int LevelCounter::Level() const { return engine::SaturatingInt(playerData->levelEntity->GetAmount()); }

void LevelCounter::ShowLevel() const
{
    if (levelText) levelText->text = std::to_string(Level());
}
