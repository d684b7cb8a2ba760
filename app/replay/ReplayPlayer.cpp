/*
 * Builds a game host from a recording, then drives it one recorded frame per Step call. Step
 * passes the frame's slice of the flat input list to Give, which turns the records back into host
 * calls, and runs the frame only after that. next_ is the cursor: before its increment it selects
 * the slice and the dt, afterwards it is the 1-based count that checkpoints are looked up by.
 */
#include "app/replay/ReplayPlayer.h"

#include <utility>

#include "engine/store/MemoryStore.h"

ReplayPlayer::ReplayPlayer(SessionRecording replay) : replay_(std::move(replay))
{
    // The store is filled before it moves into the host, so the game finds the save when it is
    // constructed.
    auto store = std::make_unique<engine::MemoryStore>();
    for (const engine::StoreEntry& entry : replay_.save) store->Set(entry.key, entry.value);
    host_ = std::make_unique<GameHost>(std::move(store), replay_.seed, replay_.screenWidth, replay_.screenHeight);
    if (replay_.seededBytes) host_->UseSeededBytes();
}

void ReplayPlayer::Give(std::uint32_t begin, std::uint32_t end)
{
    const std::vector<RecordedInput>& inputs = replay_.inputs();
    for (std::uint32_t i = begin; i < end; ++i) {
        const RecordedInput& input = inputs[i];
        switch (input.kind) {
            case RecordedInput::Kind::Pointer:
                if (input.phase == PointerPhase::Down) host_->PointerDown(input.a, input.x, input.y);
                else if (input.phase == PointerPhase::Move) host_->PointerMove(input.a, input.x, input.y);
                else host_->PointerUp(input.a, input.x, input.y);
                break;
            case RecordedInput::Kind::Resize: host_->Resize(input.a, input.b); break;
            case RecordedInput::Kind::Restart: host_->Restart(); break;
            case RecordedInput::Kind::Teleport: host_->Teleport(input.x, input.y); break;
            case RecordedInput::Kind::SafeArea: host_->SetSafeArea(input.a, input.b, input.right(), input.bottom()); break;
        }
    }
}

std::vector<ReplayPlayer::Check> ReplayPlayer::Step()
{
    std::vector<Check> checks;
    if (finished_) return checks;
    const std::size_t count = replay_.frameCount();
    if (next_ < count) {
        Give(replay_.InputsBegin(next_), replay_.InputsEnd(next_));
        host_->Frame(replay_.frames()[next_].dt);
        ++next_;
        const auto played = static_cast<std::uint32_t>(next_);
        if (const ReplayCheckpoint* recorded = replay_.CheckpointAt(played))
            checks.push_back({false, *recorded, {played, host_->StateHash(), host_->StoreHash()}});
    }
    // The call that plays the last frame falls through, so it can return two checks: with 120
    // frames and a checkpoint at 120, call 120 returns that one and then the end's. A recording
    // without frames gets here on its first call.
    if (next_ < count) return checks;
    Give(replay_.InputsBegin(count), replay_.InputsEnd(count));
    finished_ = true;
    if (replay_.end) checks.push_back({true, *replay_.end, {static_cast<std::uint32_t>(count), host_->StateHash(), host_->StoreHash()}});
    return checks;
}
