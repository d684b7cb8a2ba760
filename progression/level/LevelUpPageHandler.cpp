/*
 * Runs the page as a chain of steps: the open event fills and shows it, a delayed call brings up
 * the OK button, the button starts the closing clip, and the end of that clip finishes the close.
 * Input is switched off in the first step and on again in the last, so a break in the chain would
 * leave the player without input.
 */
#include "progression/level/LevelUpPageHandler.h"

#include <string>

#include "animals/AnimalInfo.h"
#include "core/data/LevelEntity.h"
#include "core/data/PlayerData.h"
#include "core/events/OnLevelChangedEvent.h"
#include "core/events/OnLvlUpPageClosedEvent.h"
#include "core/events/OpenLevelUpPageEvent.h"
#include "core/events/SetInputBroadcastStatusEvent.h"
#include "engine/anim/Animation.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "progression/level/AnimalRepresenterHandler.h"
#include "engine/math/Saturate.h"

void LevelUpPageHandler::Start()
{
    OpenLevelUpPageEvent::Register(OpenLevelUpPageEvent::Callback::Bind<&LevelUpPageHandler::OpenLvlUpPage>(this));
    registered_ = true;
}

void LevelUpPageHandler::OnDestroy()
{
    if (!registered_) return;
    OpenLevelUpPageEvent::UnRegister(OpenLevelUpPageEvent::Callback::Bind<&LevelUpPageHandler::OpenLvlUpPage>(this));
    registered_ = false;
}

void LevelUpPageHandler::OpenLvlUpPage(AnimalInfo* info)
{
    SetInputBroadcastStatusEvent::Invoke(false);
    if (parent) parent->SetActive(true);
    if (animalNameText) animalNameText->text = info ? info->animalName : std::string();
    // The pasture raised the level before asking for the page: this is the level just reached.
    if (levelText) levelText->text = std::to_string(engine::SaturatingInt(playerData->levelEntity->GetAmount()));
    Play(kPopUpClip);
    // Without a kind the page still opens, with an empty name and no new model.
    if (AnimalRepresenterHandler* stage = AnimalRepresenterHandler::Instance(); stage && info)
        stage->SpawnRepresenter(info->representer);
    Invoke(kActivateOkButtonClip, kOkButtonDelay, [this] { ActivateOkButton(); });
}

void LevelUpPageHandler::ActivateOkButton() { Play(kActivateOkButtonClip); }

void LevelUpPageHandler::OnOkButton()
{
    // Sent at the press, not at the clip's end, so the model is removed and its camera stops as
    // the closing begins.
    OnLvlUpPageClosedEvent::Invoke();
    Play(kCloseClip);
}

void LevelUpPageHandler::OnCloseAnimationDone()
{
    SetInputBroadcastStatusEvent::Invoke(true);
    OnLevelChangedEvent::Invoke();
    if (parent) parent->SetActive(false);
}

void LevelUpPageHandler::Play(const char* clip) const
{
    if (myAnimation) myAnimation->Play(clip);
}
