// The replay file's text: what is written reads back as the same session bit for bit, and a file
// that cannot be read says on which line and why.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "app/replay/ReplayFile.h"
#include "app/replay/SessionRecording.h"
#include "engine/util/FloatText.h"

namespace {

// The bits of a value (em++'s standard library has no std::bit_cast).
template <class To, class From>
To BitCast(const From& from)
{
    // memcpy fills all of To from From; with unequal sizes it would read past one value or leave
    // part of the other unset.
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

const float kNan = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// A session with every kind of input and value a file has to carry, the awkward ones included.
SessionRecording AwkwardSession()
{
    SessionRecording r;
    r.seed = 18446744073709551615ull;  // beyond what a JSON double holds exactly
    r.screenWidth = 1170;
    r.screenHeight = 2532;
    r.seededBytes = true;
    r.source = "browser \"quoted\" \xC3\xA9";
    // "b/inf" stands after "b/tiny", out of key order. The round trip compares by position, so the
    // replay must keep the order given here.
    r.save = {{"a/cash", 2147483647}, {"a/low", std::numeric_limits<int>::min()}, {"b/speed", 0.1f},
              {"b/tiny", std::numeric_limits<float>::denorm_min()}, {"b/inf", -kInf}, {"c/name", std::string("line\nbreak\t\"x\"")}};
    // Inputs added before AddFrame go on that frame's line. The first frame gets this press, the
    // second gets none, and the third gets the five inputs added after it.
    r.AddInput(RecordedInput::Pointer({0, PointerPhase::Down, 540.0f, 400.5f}));
    r.AddFrame(1.0 / 60.0);
    // A time step of zero is a valid frame and must not be dropped.
    r.AddFrame(0.0);
    r.AddInput(RecordedInput::Pointer({3, PointerPhase::Move, 123.33333587646484f, -0.0f}));
    r.AddInput(RecordedInput::Resize(844, 390));
    r.AddInput(RecordedInput::Pointer({3, PointerPhase::Up, 3.4028235e38f, 1e-30f}));
    r.AddInput(RecordedInput::Restart());
    r.AddInput(RecordedInput::SafeArea(0, 141, 16777216, 102));  // the right inset at the most a float holds exactly
    r.AddFrame(0.016700000000000003);
    // 130 more frames bring the total to 133, enough to pass more than one checkpoint.
    for (int i = 0; i < 130; ++i) {
        r.AddFrame(0.25);
        const auto frames = static_cast<std::uint32_t>(r.frameCount());
        // The count is taken after AddFrame, so a checkpoint names the frame just finished. Adding
        // the count to the state and taking it from the store makes each checkpoint's values
        // different, and a swapped or repeated one shows.
        if (frames % SessionRecording::kCheckpointFrames == 0) r.AddCheckpoint({frames, 0x0123456789abcdefull + frames, ~0ull - frames});
    }
    // No AddFrame follows, so this input is left trailing and needs a line without a time step.
    r.AddInput(RecordedInput::Teleport(kNan, kInf));
    // The two extremes of 64 bits: zero tests the padding to 16 digits, all ones tests that no
    // high bit is lost.
    r.end = ReplayCheckpoint{static_cast<std::uint32_t>(r.frameCount()), 0, 0xffffffffffffffffull};
    return r;
}

bool SameBits(float a, float b) { return BitCast<std::uint32_t>(a) == BitCast<std::uint32_t>(b); }

bool SameInput(const RecordedInput& a, const RecordedInput& b)
{
    // A NaN is written as the word "nan", which carries no payload bits, so two NaNs match
    // whatever their bits. Everything else, -0.0 and the infinities included, must match exactly.
    return a.kind == b.kind && a.phase == b.phase && a.a == b.a && a.b == b.b &&
           (SameBits(a.x, b.x) || (std::isnan(a.x) && std::isnan(b.x))) && (SameBits(a.y, b.y) || (std::isnan(a.y) && std::isnan(b.y)));
}

TEST(ReplayFileTest, AWrittenSessionReadsBackBitForBitAndWritesTheSameText)
{
    const SessionRecording written = AwkwardSession();
    const std::string text = ReplayFile::Write(written);
    const SessionRecording read = ReplayFile::Parse(text);

    EXPECT_EQ(read.seed, written.seed);
    EXPECT_EQ(read.screenWidth, 1170);
    EXPECT_EQ(read.screenHeight, 2532);
    EXPECT_TRUE(read.seededBytes);
    EXPECT_EQ(read.source, written.source);
    ASSERT_EQ(read.save.size(), written.save.size());
    for (std::size_t i = 0; i < written.save.size(); ++i) {
        EXPECT_EQ(read.save[i].key, written.save[i].key);
        ASSERT_EQ(read.save[i].value.index(), written.save[i].value.index()) << written.save[i].key;
        if (const float* f = std::get_if<float>(&written.save[i].value))
            EXPECT_TRUE(SameBits(std::get<float>(read.save[i].value), *f)) << written.save[i].key;
        else
            EXPECT_EQ(read.save[i].value, written.save[i].value) << written.save[i].key;
    }
    ASSERT_EQ(read.frameCount(), written.frameCount());
    for (std::size_t f = 0; f < written.frameCount(); ++f) {
        // Time steps are doubles, so all 64 bits are compared; a step that passed through a float
        // would fail here.
        EXPECT_EQ(BitCast<std::uint64_t>(read.frames()[f].dt), BitCast<std::uint64_t>(written.frames()[f].dt)) << "frame " << f;
        // Equal input lists are not enough: this catches an input that moved to a neighbouring
        // frame.
        EXPECT_EQ(read.frames()[f].inputsEnd, written.frames()[f].inputsEnd) << "frame " << f;
    }
    ASSERT_EQ(read.inputs().size(), written.inputs().size());
    for (std::size_t i = 0; i < written.inputs().size(); ++i) EXPECT_TRUE(SameInput(read.inputs()[i], written.inputs()[i])) << "input " << i;
    EXPECT_TRUE(read.HasTrailingInputs());
    EXPECT_EQ(read.checkpoints(), written.checkpoints());
    EXPECT_EQ(read.end, written.end);

    // Writing what was read must give the same text, which also covers the layout that the field
    // checks can't see.
    EXPECT_EQ(ReplayFile::Write(read), text);
}

TEST(ReplayFileTest, CheckpointsFollowTheirFrameAndTheEndComesLast)
{
    const std::string text = ReplayFile::Write(AwkwardSession());
    std::vector<std::string> lines;
    // Relies on the text ending with a newline: the last step then puts at on text.size(), the
    // loop ends, and lines.back() is the end line, not an empty string.
    for (std::size_t at = 0, next; at < text.size(); at = next + 1) lines.push_back(text.substr(at, (next = text.find('\n', at)) - at));
    // Header, frames 1-3, then 57 frames up to the first checkpoint.
    ASSERT_GT(lines.size(), 62u);
    // Whole floats keep their ".0", while the pointer's id is written as a plain integer.
    EXPECT_EQ(lines[1], R"([0.016666666666666666,["down",0,540.0,400.5]])");
    // 123.33333587646484f comes out as 123.333336, the short text that still reads back as the
    // same float; the minus of -0.0 is kept.
    EXPECT_EQ(lines[3], R"([0.016700000000000003,["move",3,123.333336,-0.0],["resize",844,390],["up",3,3.4028235e+38,1e-30],["restart"],["safearea",0,141,16777216,102]])");
    EXPECT_EQ(lines[61].rfind(R"({"frame":60,"state":"0123456789abce2b")", 0), 0u) << lines[61];
    // null takes the place of the time step for trailing inputs. JSON has no number for NaN or
    // infinity, so both are quoted words.
    EXPECT_EQ(lines[lines.size() - 2], R"([null,["teleport","nan","inf"]])");
    EXPECT_EQ(lines.back(), R"({"end":133,"state":"0000000000000000","store":"ffffffffffffffff"})");
}

// Every float the file writes reads back as itself, the ones whose text lies nearest a boundary
// between two floats included.
TEST(ReplayFileTest, FloatsReadBackAsThemselvesAcrossTheRange)
{
    // 16777217 is 2^24 + 1, which a float can't hold; the literal is already rounded to 16777216.
    std::vector<float> floats = {0.0f, -0.0f, 1.0f / 3.0f, 0.1f, 540.5f, 16777217.0f, 3.4028235e38f, 1.17549435e-38f,
                                 std::numeric_limits<float>::denorm_min(), -123.456f};
    std::uint32_t bits = 0x3f800000u;
    // Starts from the bits of 1.0f and steps through a linear congruential sequence. Unsigned
    // overflow wraps, so the same patterns come up in each run, spread over signs and exponents.
    for (int i = 0; i < 20000; ++i, bits = bits * 1664525u + 1013904223u) {
        const float f = BitCast<float>(bits);
        // Patterns with all exponent bits set are infinities or NaNs, which have no number text to
        // test.
        if (std::isfinite(f)) floats.push_back(f);
    }
    int wrong = 0;
    for (const float f : floats) {
        // The text becomes a double first, as a JSON number does, and FloatFromText then narrows
        // it. Rounding twice is where a neighbouring float could slip in.
        const double read = std::strtod(engine::ShortestFloatText(f).c_str(), nullptr);
        // wrong rises only on a mismatch, as && skips the increment otherwise. The first four are
        // printed; the rest are just counted.
        if (!SameBits(ReplayFile::FloatFromText(read), f) && ++wrong < 5) ADD_FAILURE() << engine::ShortestFloatText(f);
    }
    EXPECT_EQ(wrong, 0);
}

// Has no newline at its end, so each case adds its own and can choose the line ending.
const std::string kHeader =
    R"({"replay":"lasso-ranch","version":1,"source":"ranchsim","seed":"7","screen":[1080,1920],"seededBytes":true,"save":[]})";

TEST(ReplayFileTest, ABadFileNamesTheLineAndWhatIsWrong)
{
    struct Case {
        std::string text;
        std::int64_t line;
        std::string problem;  // a part of the message
    };
    const Case cases[] = {
        {"", 1, "the file is empty"},
        {"hello\n", 1, "not a JSON line"},
        {R"({"do":"run","seconds":1})" "\n", 1, "not a replay file"},
        {R"({"replay":"lasso-ranch","version":2,"seed":"7","screen":[1,1],"seededBytes":true,"save":[]})", 1, "version 2"},
        {R"({"replay":"lasso-ranch","version":1,"seed":7,"screen":[1,1],"seededBytes":true,"save":[]})", 1, "\"seed\""},
        {R"({"replay":"lasso-ranch","version":1,"seed":"18446744073709551616","screen":[1,1],"seededBytes":true,"save":[]})", 1, "\"seed\""},
        {R"({"replay":"lasso-ranch","version":1,"seed":"7","screen":[0,1],"seededBytes":true,"save":[]})", 1, "screen"},
        {R"({"replay":"lasso-ranch","version":1,"seed":"7","screen":[1,1],"save":[]})", 1, "seededBytes"},
        {R"({"replay":"lasso-ranch","version":1,"seed":"7","screen":[1,1],"seededBytes":true,"save":[["k","int",0.5]]})", 1, "\"k\""},
        {R"({"replay":"lasso-ranch","version":1,"seed":"7","screen":[1,1],"seededBytes":true,"save":[["k","bool",true]]})", 1, "\"k\""},
        {kHeader + "\n[0.1]\n[\"x\"]\n", 3, "time step"},
        {kHeader + "\n[0.1,[\"jump\",1]]\n", 2, "unknown input \"jump\""},
        {kHeader + "\n[0.1,[\"down\",0,1]]\n", 2, "\"down\" takes 3 values, not 2"},
        {kHeader + "\n[0.1,[\"down\",0,1,\"far\"]]\n", 2, "pointer's y"},
        {kHeader + "\n[0.1,[\"resize\",1e10,5]]\n", 2, "width"},
        {kHeader + "\n[0.1,[\"safearea\",0,141,0]]\n", 2, "\"safearea\" takes 4 values, not 3"},
        {kHeader + "\n[0.1,[\"safearea\",0,141,0,-1]]\n", 2, "a bottom inset must be from 0 to 16777216"},
        {kHeader + "\n[0.1,[\"safearea\",16777217,0,0,0]]\n", 2, "a left inset must be from 0"},
        {kHeader + "\n[0.1,[\"safearea\",0,1.5,0,0]]\n", 2, "a top inset must be a whole number"},
        {kHeader + "\n[0.1]\n{\"frame\":2,\"state\":\"0000000000000000\",\"store\":\"0000000000000000\"}\n", 3, "frames before it (1)"},
        {kHeader + "\n[0.1]\n{\"frame\":1,\"state\":\"00\",\"store\":\"0000000000000000\"}\n", 3, "\"state\" must be 16 hex digits"},
        {kHeader + "\n{\"end\":0,\"state\":\"0000000000000000\",\"store\":\"0000000000000000\"}\n[0.1]\n", 3, "follow the end"},
        {kHeader + "\n[null,[\"restart\"]]\n[0.1]\n", 3, "no frame may follow"},
        {kHeader + "\n{\"what\":1}\n", 2, "a line must be a frame"},
        {kHeader + "\n[0.1]\n[0.1,\n", 3, "not a JSON line"},
    };
    for (const Case& c : cases) {
        try {
            ReplayFile::Parse(c.text);
            ADD_FAILURE() << "read without complaint: " << c.text;
        } catch (const ReplayFileError& e) {
            EXPECT_EQ(e.line(), c.line) << c.text << "\n" << e.what();
            EXPECT_NE(e.problem().find(c.problem), std::string::npos) << c.text << "\n" << e.what();
            // The full message must carry the line as well, since a caller may show only what().
            EXPECT_NE(std::string(e.what()).find("line " + std::to_string(c.line) + ": "), std::string::npos) << e.what();
        }
    }
}

TEST(ReplayFileTest, BlankLinesAndWindowsLineEndsAreRead)
{
    // Mixes "\r\n" and "\n" and puts blank lines both before and after the frame; none of them may
    // count as a frame.
    const SessionRecording r = ReplayFile::Parse(kHeader + "\r\n\r\n[0.5,[\"up\",1,2.5,3]]\r\n\n{\"end\":1,\"state\":\"00000000000000ff\",\"store\":\"0000000000000001\"}\r\n");
    ASSERT_EQ(r.frameCount(), 1u);
    EXPECT_EQ(r.frames()[0].dt, 0.5);
    ASSERT_EQ(r.inputs().size(), 1u);
    EXPECT_EQ(r.inputs()[0], RecordedInput::Pointer({1, PointerPhase::Up, 2.5f, 3.0f}));
    // ASSERT, because the next line reads through the optional.
    ASSERT_TRUE(r.end.has_value());
    EXPECT_EQ(r.end->state, 0xffu);
}

TEST(ReplayFileTest, TheHashIsFnv1aAndItsTextIsSixteenHexDigits)
{
    EXPECT_EQ(SessionRecording::Hash(""), 0xcbf29ce484222325ull);
    // FNV-1a takes the byte in with XOR first and multiplies after; the other order gives a
    // different value for "a".
    EXPECT_EQ(SessionRecording::Hash("a"), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(SessionRecording::HashText(0xaf63dc4c8601ec8cull), "af63dc4c8601ec8c");
    // Leading zeros are kept because the parser refuses a shorter text, such as the "00" state
    // above.
    EXPECT_EQ(SessionRecording::HashText(1), "0000000000000001");
}

}  // namespace
