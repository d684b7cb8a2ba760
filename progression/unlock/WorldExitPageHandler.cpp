/*
 * Opens and closes the end page, filling its labels from RanchStats at the moment of opening. The
 * page object's own active state is the record of whether it is open, and both OpenEndPage and
 * OnContinueClicked test it, so the input broadcast is switched only on a real change. The flag
 * for having reached the exit is stored separately and closing the page leaves it set.
 */
#include "progression/unlock/WorldExitPageHandler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/events/SetInputBroadcastStatusEvent.h"
#include "core/game/GameManager.h"
#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "progression/unlock/RanchStats.h"

std::string WorldExitPageHandler::FormatPlayTime(float seconds)
{
    // Whole seconds; no time (negative, NaN or endless) reads as none, and a long one stops at the
    // largest count a 32-bit long holds in the browser too.
    constexpr double kLongest = 2147483647.0;
    // The finite test comes before the cast because converting NaN or an out-of-range value to
    // long is undefined. The limit is applied in double, since a float cannot hold 2147483647
    // exactly.
    const long total = std::isfinite(seconds) && seconds > 0.0f
                           ? static_cast<long>(std::min(static_cast<double>(seconds), kLongest))
                           : 0L;
    // 3725 seconds split into 1, 2 and 5 and read "1:02:05"; 125 seconds have no hours and read
    // "2:05".
    const long hours = total / 3600, minutes = (total / 60) % 60, secs = total % 60;
    char buffer[32];
    if (hours > 0)
        std::snprintf(buffer, sizeof buffer, "%ld:%02ld:%02ld", hours, minutes, secs);
    else
        std::snprintf(buffer, sizeof buffer, "%ld:%02ld", minutes, secs);
    return buffer;
}

bool WorldExitPageHandler::IsExitReached() const
{
    return app().store().GetInt(GameManager::GetSaveKey(kExitReachedKey), 0) == 1;
}

bool WorldExitPageHandler::IsPageOpen() const { return page && page->activeSelf(); }

void WorldExitPageHandler::OpenEndPage()
{
    app().store().SetInt(GameManager::GetSaveKey(kExitReachedKey), 1);
    if (stats) {
        if (caughtText) caughtText->text = std::to_string(stats->AnimalsCaught());
        if (soldText) soldText->text = std::to_string(stats->AnimalsSold());
        if (cashText) cashText->text = std::to_string(stats->CashEarned()) + "$";
        if (timeText) timeText->text = FormatPlayTime(stats->PlayTime());
    }
    // A repeated call has refreshed the totals by now, but must not send the input event again.
    if (IsPageOpen()) return;
    if (page) page->SetActive(true);
    SetInputBroadcastStatusEvent::Invoke(false);
}

void WorldExitPageHandler::OnContinueClicked()
{
    // This also covers a page that was never set, so the pointer can be used below.
    if (!IsPageOpen()) return;
    page->SetActive(false);
    SetInputBroadcastStatusEvent::Invoke(true);
}
