// The host facade: rebuilding the game over the same store, reproducible shuffle bytes, and
// floats written the same short way every time.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/host/GameHost.h"
#include "core/game/GameManager.h"
#include "engine/random/ByteSource.h"
#include "engine/store/MemoryStore.h"

namespace {

// Drives the host from outside and checks what it exposes. The tests build their hosts here, over
// an in-memory store of their own, so no saved value passes from one host to another. Values go in
// through the app's store and come back through it or as JSON text, while shuffle bytes are drawn
// through Bytes.
std::unique_ptr<GameHost> MakeHost(std::uint64_t seed)
{
    return std::make_unique<GameHost>(std::make_unique<engine::MemoryStore>(), seed, 390, 844);
}

// Draws 16 bytes from a newly created source. The draw advances the host's stream, so a second
// call on the same host gives different bytes.
std::vector<int> Bytes(GameHost& host)
{
    const auto source = host.app().CreateByteSource();
    std::vector<int> bytes;
    for (int i = 0; i < 16; ++i) bytes.push_back(source->NextByte());
    return bytes;
}

}  // namespace

TEST(GameHostTest, RestartBuildsTheGameAgainOverTheSameStore)
{
    // The boot scene index must be read before the next frame, since that one frame already moves
    // on to the ranch scene.
    const auto host = MakeHost(3);
    host->app().store().SetInt("kept", 5);
    host->Run(1.0);
    ASSERT_NE(host->app().activeScene().FindObjectOfType<GameManager>(), nullptr);
    host->PointerDown(0, 1, 2);  // pending input does not survive the close
    host->Restart();
    EXPECT_EQ(host->app().activeSceneIndex(), host->content().bootScene);
    host->Frame(GameHost::kFrameSeconds);
    EXPECT_EQ(host->input().downs, 0);
    EXPECT_EQ(host->app().store().GetInt("kept"), 5);
    EXPECT_EQ(host->app().activeSceneIndex(), host->content().ranchScene);
    EXPECT_NE(host->app().activeScene().FindObjectOfType<GameManager>(), nullptr);
}

TEST(GameHostTest, SeededBytesRepeatWithTheSeed)
{
    const auto a = MakeHost(11);
    const auto b = MakeHost(11);
    const auto other = MakeHost(12);
    a->UseSeededBytes();
    b->UseSeededBytes();
    other->UseSeededBytes();
    const std::vector<int> first = Bytes(*a);
    EXPECT_EQ(Bytes(*b), first);
    EXPECT_NE(Bytes(*other), first);
    EXPECT_NE(Bytes(*a), first) << "the stream goes on between sources";
}

TEST(GameHostTest, StoreFloatsAreWrittenInTheirShortestForm)
{
    struct Case {
        float value;
        std::string text;
    };
    // Whole values keep a ".0", and 1/3 needs eight digits to read back as the same float. The
    // smallest denormal is about 1.4e-45, but "1e-45" already rounds to it. JSON has no infinity
    // or NaN, hence null.
    const std::vector<Case> cases = {
        {0.1f, "0.1"},
        {1.0f, "1.0"},
        {-2.5f, "-2.5"},
        {1.0f / 3.0f, "0.33333334"},
        {16777216.0f, "16777216.0"},
        {1e-7f, "1e-07"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {std::numeric_limits<float>::infinity(), "null"},
        {std::nanf(""), "null"},
    };
    // A new host per case keeps "f" the only key, which the whole-text comparison relies on.
    for (const Case& c : cases) {
        const auto host = MakeHost(1);
        host->app().store().SetFloat("f", c.value);
        EXPECT_EQ(host->StoreJson(), "{\"f\":" + c.text + "}") << c.value;
    }
}

// The state's whole numbers come from float amounts: the largest and smallest saved ints must
// never come out with the other sign.
TEST(GameHostTest, StateNumbersFromTheIntExtremesKeepTheirSign)
{
    struct Case {
        int saved;
        bool positive;
    };
    // As a float, 2147483647 rounds up to 2147483648, one past the int range; 2147483520 is the
    // largest float below that. The minimum is written as a subtraction because 2147483648 is no
    // int literal.
    for (const Case c : {Case{2147483647, true}, Case{2147483520, true}, Case{-2147483647 - 1, false}}) {
        const auto host = MakeHost(1);
        host->app().store().SetInt(GameManager::GetSaveKey("Cash"), c.saved);
        host->app().store().SetInt(GameManager::GetSaveKey("Level"), c.saved);
        const std::string state = host->StateJson();
        for (const char* field : {"\"cash\":", "\"level\":"}) {
            const std::size_t at = state.find(field);
            ASSERT_NE(at, std::string::npos) << state;
            const long long shown = std::stoll(state.substr(at + std::string(field).size()));
            EXPECT_EQ(shown > 0, c.positive) << field << " for " << c.saved << " in " << state;
        }
    }
}
