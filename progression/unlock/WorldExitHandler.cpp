#include "progression/unlock/WorldExitHandler.h"

#include "core/data/LevelEntity.h"
#include "core/data/PlayerData.h"
#include "core/events/OnLevelChangedEvent.h"
#include "engine/scene/GameObject.h"
#include "progression/unlock/Unlocker.h"
#include "engine/math/Saturate.h"

void WorldExitHandler::Start()
{
    OnLevelChangedEvent::Register(OnLevelChangedEvent::Callback::Bind<&WorldExitHandler::OnLevelChanged>(this));
    registered_ = true;
    CheckForExitWayAvailability();
}

void WorldExitHandler::OnDestroy()
{
    if (!registered_) return;
    OnLevelChangedEvent::UnRegister(OnLevelChangedEvent::Callback::Bind<&WorldExitHandler::OnLevelChanged>(this));
    registered_ = false;
}

void WorldExitHandler::OnLevelChanged() { CheckForExitWayAvailability(); }

void WorldExitHandler::CheckForExitWayAvailability()
{
    const int level = engine::SaturatingInt(playerData->levelEntity->GetAmount(""));
    if (level < unlckLevel) {
        if (infoStuff) infoStuff->SetActive(true);
        return;  // the pad keeps whatever it was set up with
    }
    if (infoStuff) infoStuff->SetActive(false);
    if (!unlocker) return;
    // A pad bought during this run hid itself after its list ran; a later level must not bring it
    // back (a restored one hides itself on its first frame).
    const Unlocker* pad = unlocker->GetComponent<Unlocker>();
    if (pad && pad->hasStarted() && !pad->IsThisAvailable()) return;
    unlocker->SetActive(true);
}
