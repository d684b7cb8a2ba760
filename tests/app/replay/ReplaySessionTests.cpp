// Sessions recorded by the host and played back: the same touches, resizes, safe areas, restarts
// and teleports on the same seed and save reach the same hashes at every checkpoint; a changed input
// is caught; ranchsim's --replay says which.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/host/GameHost.h"
#include "app/ranchsim/ReplayRun.h"
#include "app/ranchsim/ScriptRunner.h"
#include "app/replay/ReplayFile.h"
#include "app/replay/ReplayPlayer.h"
#include "engine/store/MemoryStore.h"
#include "tests/app/TouchPlay.h"

namespace {

using namespace touch_play;

std::unique_ptr<GameHost> NewHost(std::uint64_t seed, std::unique_ptr<engine::MemoryStore> store = std::make_unique<engine::MemoryStore>())
{
    auto host = std::make_unique<GameHost>(std::move(store), seed, 1080, 1920);
    host->UseSeededBytes();
    return host;
}

// A player's first minute: the hunter walked up the path by thumb and back, a tap on the HUD,
// a second finger that lands and lifts in one frame, the phone turned and back, odd frame times.
void PlayAWhile(GameHost& host)
{
    host.Run(1.0);
    const Places places = ReadPlaces(host);
    WalkTo(host, {HunterPosition(host) + RanchLayout::North() * 6.0f}, 0.5f, 8.0);
    TapAt(host, 1000.0f, 1850.0f);
    host.PointerDown(1, 200.25f, 300.75f);
    host.PointerUp(1, 200.25f, 300.75f);
    for (double dt : {0.0, 0.05, 0.0333, 1.0, 0.016})  // a stall is clamped by the engine, recorded as given
        host.Frame(dt);
    host.Resize(1920, 1080);
    host.Run(0.5);
    host.Resize(1080, 1920);
    WalkTo(host, {places.cowGate}, 0.5f, 10.0);
    host.Run(1.0);
}

struct Played {
    std::vector<ReplayPlayer::Check> checks;
    std::uint64_t state = 0, store = 0;
};

Played PlayBack(const std::string& text)
{
    ReplayPlayer player(ReplayFile::Parse(text));
    Played played;
    while (!player.finished())
        for (const auto& check : player.Step()) played.checks.push_back(check);
    played.state = player.host().StateHash();
    played.store = player.host().StoreHash();
    return played;
}

TEST(ReplaySessionTest, ATouchSessionReplaysToTheSameHashesAtEveryCheckpoint)
{
    auto host = NewHost(7);
    ASSERT_TRUE(host->StartRecording("test"));
    PlayAWhile(*host);
    const std::string text = host->ReplayText();
    const SessionRecording& recording = *host->recording();
    ASSERT_GT(recording.frameCount(), 300u);
    ASSERT_GE(recording.checkpoints().size(), 5u);

    const Played played = PlayBack(text);
    ASSERT_EQ(played.checks.size(), recording.checkpoints().size() + 1);
    for (const auto& check : played.checks) EXPECT_TRUE(check.matches()) << "after frame " << check.reached.frame;
    EXPECT_TRUE(played.checks.back().end);
    EXPECT_EQ(played.state, host->StateHash());
    EXPECT_EQ(played.store, host->StoreHash());
}

// The host's state moves on from frame to frame (else the hashes would prove nothing), and one
// push of the thumb a little off sends the replay another way from the next checkpoint on.
TEST(ReplaySessionTest, AChangedTouchIsCaughtAtTheNextCheckpoint)
{
    auto host = NewHost(7);
    ASSERT_TRUE(host->StartRecording("test"));
    PlayAWhile(*host);
    const std::string text = host->ReplayText();
    const auto& checkpoints = host->recording()->checkpoints();
    EXPECT_NE(checkpoints[1].state, checkpoints[2].state);

    // The tenth push of the walk, 30 pixels further right.
    std::istringstream lines(text);
    std::string changed, line;
    bool nudged = false;
    int moves = 0;
    std::uint32_t frame = 0, nudgedAt = 0;
    while (std::getline(lines, line)) {
        if (line.rfind("[", 0) == 0) ++frame;
        const std::size_t move = line.find("[\"move\",0,");
        if (!nudged && move != std::string::npos && ++moves == 10) {
            const std::size_t x = move + 10, comma = line.find(',', x);
            line.replace(x, comma - x, std::to_string(std::stof(line.substr(x, comma - x)) + 30.0f));
            nudged = true;
            nudgedAt = frame;
        }
        changed += line + "\n";
    }
    ASSERT_TRUE(nudged);
    const Played played = PlayBack(changed);
    std::uint32_t firstWrong = 0;
    for (const auto& check : played.checks)
        if (!check.matches()) {
            firstWrong = check.reached.frame;
            break;
        }
    EXPECT_GE(firstWrong, nudgedAt);
    EXPECT_LE(firstWrong, (nudgedAt / SessionRecording::kCheckpointFrames + 1) * SessionRecording::kCheckpointFrames);
}

// What the game starts from and what changes it outside frames: a save that is not fresh, a
// restart (which drops a touch given before it), and a teleport after the last frame.
TEST(ReplaySessionTest, TheStartingSaveRestartsAndALastTeleportReplay)
{
    auto store = std::make_unique<engine::MemoryStore>();
    store->SetInt("unrelated/int", 5);
    store->SetFloat("unrelated/float", 0.1f);
    store->SetString("unrelated/text", "hello");
    auto host = NewHost(99, std::move(store));
    const auto keys = nlohmann::json::parse(host->KeysJson());
    host->app().store().SetInt(keys.at("cash").get<std::string>(), 250);
    ASSERT_TRUE(host->StartRecording("test"));
    host->Run(2.0);
    host->PointerDown(0, kThumbX, kThumbY);
    host->Restart();
    host->Run(2.0);
    host->Teleport(3.0f, -4.0f);
    const std::string text = host->ReplayText();
    EXPECT_EQ(host->input().downs, 0);
    EXPECT_EQ(nlohmann::json::parse(host->StateJson()).at("cash"), 250);

    const SessionRecording parsed = ReplayFile::Parse(text);
    EXPECT_EQ(parsed.save.size(), 4u);
    EXPECT_TRUE(parsed.HasTrailingInputs());
    const Played played = PlayBack(text);
    for (const auto& check : played.checks) EXPECT_TRUE(check.matches()) << "after frame " << check.reached.frame;
    EXPECT_EQ(played.state, host->StateHash());
    EXPECT_EQ(played.store, host->StoreHash());

    // Without the teleport the end differs: what comes after the last frame counts.
    const std::string withoutTeleport = text.substr(0, text.find("[null")) + text.substr(text.find("{\"end\""));
    EXPECT_FALSE(PlayBack(withoutTeleport).checks.back().matches());
}

TEST(ReplaySessionTest, OnlyAGameThatHasNotRunAFrameIsRecorded)
{
    auto host = NewHost(7);
    EXPECT_EQ(host->ReplayText(), "");
    host->Frame(GameHost::kFrameSeconds);
    EXPECT_FALSE(host->StartRecording("test"));
    EXPECT_EQ(host->recording(), nullptr);

    auto fresh = NewHost(7);
    fresh->PointerDown(0, 10.0f, 20.0f);  // given before the start, delivered with the first frame
    EXPECT_TRUE(fresh->StartRecording("test"));
    EXPECT_FALSE(fresh->StartRecording("again"));
    fresh->Frame(GameHost::kFrameSeconds);
    ASSERT_EQ(fresh->recording()->inputs().size(), 1u);
    EXPECT_EQ(fresh->recording()->InputsEnd(0), 1u);
}

// A safe area set before the recording starts (the page knows its notch before the first frame)
// is the file's first input, one changed mid-session is kept in its place, and a tap on the gear
// where the insets moved it opens the settings on playback too. The same file without its first
// safe area taps beside the gear: the safe area is part of the session. A session that never
// had insets writes none, so its file reads as files always have.
TEST(ReplaySessionTest, SafeAreasAreInputsAndAFileWithoutThemPlaysWithNone)
{
    auto host = NewHost(7);
    host->SetSafeArea(0, 141, 90, 102);
    ASSERT_TRUE(host->StartRecording("test"));
    host->Run(1.0);
    ASSERT_TRUE(TapButton(*host, "SettingButton"));
    host->Run(0.5);
    ASSERT_EQ(OpenPage(*host), "settings");
    host->SetSafeArea(0, 0, 0, 0);
    host->Run(1.0);
    const std::string text = host->ReplayText();
    const std::size_t first = text.find("[\"safearea\",0,141,90,102]");
    ASSERT_NE(first, std::string::npos);
    EXPECT_LT(first, text.find('\n', text.find('\n') + 1));  // given before the first frame
    EXPECT_NE(text.find("[\"safearea\",0,0,0,0]"), std::string::npos);

    const Played played = PlayBack(text);
    for (const auto& check : played.checks) EXPECT_TRUE(check.matches()) << "after frame " << check.reached.frame;
    EXPECT_EQ(played.state, host->StateHash());

    std::string withoutFirst = text;
    withoutFirst.erase(first - 1, std::string("[\"safearea\",0,141,90,102]").size() + 1);  // with its comma
    ReplayPlayer player(ReplayFile::Parse(withoutFirst));
    while (!player.finished()) player.Step();
    EXPECT_EQ(OpenPage(player.host()), nullptr);

    auto plain = NewHost(7);
    ASSERT_TRUE(plain->StartRecording("test"));
    plain->Run(1.0);
    EXPECT_EQ(plain->ReplayText().find("safearea"), std::string::npos);
}

// The host without seeded shuffles is recorded as such, and the replay draws from the OS as it
// did: such a session need not repeat, but reading it must not switch the seeded bytes on.
TEST(ReplaySessionTest, TheSeededShufflesFlagIsKept)
{
    GameHost host(std::make_unique<engine::MemoryStore>(), 3, 1080, 1920);
    ASSERT_TRUE(host.StartRecording("test"));
    EXPECT_FALSE(host.recording()->seededBytes);
    host.UseSeededBytes();  // before the first frame: the session still starts from the seed
    EXPECT_TRUE(host.recording()->seededBytes);
    host.Run(0.5);
    EXPECT_NE(host.ReplayText().find("\"seededBytes\":true"), std::string::npos);
}

// ranchsim: a script recorded with --record and played with --replay; a file whose end was
// changed stops with status 7, an unreadable one with 2.
class ReplayRunTest : public ::testing::Test {
protected:
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("lasso-replay-run-" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    int Play(const std::string& path) { return ReplayRun::Play(path, out, errors); }
    std::ostringstream out, errors;
};

TEST_F(ReplayRunTest, AScriptRecordedIsReplayedCheckpointByCheckpoint)
{
    auto host = NewHost(7);
    ASSERT_TRUE(host->StartRecording("ranchsim"));
    std::ostringstream replies, rejected;
    ScriptRunner runner(*host, replies, rejected);
    std::istringstream script(R"({"do":"run","seconds":1.5}
{"do":"drag","from":[540,500],"to":[540,760],"seconds":2}
{"do":"touch","phase":"up","x":540,"y":760}
{"do":"restart"}
{"do":"run","seconds":1}
)");
    runner.RunScript(script);
    ASSERT_FALSE(runner.anyRejected()) << rejected.str();
    const std::string path = (dir / "run.replay").string();
    ASSERT_TRUE(ReplayRun::Write(*host, path, errors)) << errors.str();

    EXPECT_EQ(Play(path), 0) << errors.str();
    std::istringstream lines(out.str());
    std::vector<nlohmann::json> parsed;
    for (std::string line; std::getline(lines, line);) parsed.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(parsed.size(), 4u + 1u + 1u);  // 270 frames: 4 checkpoints, the end, the summary
    EXPECT_EQ(parsed[0].at("frame"), 60);
    EXPECT_EQ(parsed[0].at("match"), true);
    EXPECT_EQ(parsed[4].at("end"), 270);
    const auto& summary = parsed[5].at("summary");
    EXPECT_EQ(summary.at("frames"), 270);
    EXPECT_EQ(summary.at("match"), true);
    EXPECT_EQ(summary.at("state"), SessionRecording::HashText(host->StateHash()));
    EXPECT_EQ(summary.at("store"), SessionRecording::HashText(host->StoreHash()));
    EXPECT_EQ(summary.at("final"), nlohmann::json::parse(host->StateJson()));
}

TEST_F(ReplayRunTest, AMismatchStopsWithStatusSevenAndABadFileWithTwo)
{
    auto host = NewHost(7);
    ASSERT_TRUE(host->StartRecording("ranchsim"));
    host->Run(2.5);
    std::string text = host->ReplayText();
    const std::size_t state = text.find("\"state\":\"", text.find("{\"frame\":120")) + 9;
    text[state] = text[state] == '0' ? '1' : '0';
    EXPECT_EQ(Play(Write("changed.replay", text)), ReplayRun::kMismatch);
    EXPECT_NE(out.str().find(R"("match":false,"recorded":{"state":")"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("{\"end\""), std::string::npos) << "it stops at the first mismatch";
    EXPECT_NE(errors.str().find("after frame 120"), std::string::npos) << errors.str();
    EXPECT_NE(out.str().find("{\"summary\":{\"frames\":120,\"match\":false"), std::string::npos) << out.str();

    errors.str("");
    EXPECT_EQ(Play(Write("bad.replay", text.substr(0, text.find('\n') + 1) + "[0.1,[\"fly\"]]\n")), ReplayRun::kBadFile);
    EXPECT_NE(errors.str().find("line 2: unknown input \"fly\""), std::string::npos) << errors.str();
    errors.str("");
    EXPECT_EQ(Play((dir / "missing.replay").string()), ReplayRun::kBadFile);
    EXPECT_NE(errors.str().find("cannot read the replay"), std::string::npos) << errors.str();
}

}  // namespace
