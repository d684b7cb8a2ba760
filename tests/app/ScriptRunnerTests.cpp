// The headless driver's script protocol, driven in-process: each command, the lines it rejects,
// input reaching the host, restarts, and runs that repeat byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/host/GameHost.h"
#include "app/ranchsim/ScriptRunner.h"
#include "engine/store/MemoryStore.h"

namespace {

// An empty backpack as the state line reports it.
const std::string kNothingCarried =
    R"("carried":{"Cow":0,"Giraffe":0,"Zebra":0,"Ostrich":0,"Elephant":0,"Gemsbok":0,"Peacock":0,"Rhino":0})";
// The exact state line of a new game over an empty store before its first frame, without the line
// end. Once frames have run, more fields follow these, so later tests compare just the start of
// the line.
const std::string kFreshState = R"({"time":0.0,"frame":0,"level":0,"cash":10,"capacity":10,)" + kNothingCarried + "}";

// A game over a throwaway store with the runner wired to string streams, as ranchsim wires it.
struct Driver {
    GameHost host;
    std::ostringstream out;
    std::ostringstream errors;
    // Declared after the host and both streams because members are built in declaration order and
    // the runner's constructor is handed all three. Moving it up would pass it objects that don't
    // exist yet.
    ScriptRunner runner{host, out, errors};

    explicit Driver(int screenWidth = 1080, int screenHeight = 1920)
        : host(std::make_unique<engine::MemoryStore>(), 7, screenWidth, screenHeight)
    {
        host.UseSeededBytes();
    }

    // Runs the lines as lines 1, 2, ... of a script; returns what they printed.
    std::string Run(const std::vector<std::string>& lines)
    {
        // Numbering starts at 1 again with each call, so a second Run on the same Driver reports
        // its lines from 1. The replies, however, pile up in `out` over the calls: a caller that
        // wants just the latest reply empties `out` first.
        for (std::size_t i = 0; i < lines.size(); ++i) runner.RunLine(lines[i], static_cast<int>(i) + 1);
        return out.str();
    }
    // Frames since the Driver was built. The count carries on over a restart: 2 s, a restart and
    // 0.5 s give 150.
    int frame() const { return host.app().time().frameCount(); }
};

// Hands the runner one line at a time and notes what it had printed before asking for each.
class LineByLine : public std::streambuf {
public:
    // Keeps a pointer to `out`, so the stream must outlive this buffer. The lines are taken by
    // value and moved in.
    LineByLine(std::vector<std::string> lines, const std::ostringstream& out) : lines_(std::move(lines)), out_(&out) {}
    // Entry i holds everything printed up to the moment line i was asked for, so a reply held back
    // until later would be absent from the next entry.
    std::vector<std::string> printedBeforeLine;

protected:
    // The stream calls this when its read area is used up. Since that area holds a single line,
    // each call marks the moment the reader needs another line.
    int_type underflow() override
    {
        if (next_ == lines_.size()) return traits_type::eof();
        printedBeforeLine.push_back(out_->str());
        // The text lives in a member because setg keeps raw pointers into it after this call
        // returns. The added line end also means that an empty line still has a first character to
        // return.
        current_ = lines_[next_++] + "\n";
        setg(current_.data(), current_.data(), current_.data() + current_.size());
        // to_int_type keeps a byte above 127 from turning into a negative value that could be
        // mistaken for the end of the input.
        return traits_type::to_int_type(current_[0]);
    }

private:
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
    std::string current_;
    const std::ostringstream* out_;
};

}  // namespace

TEST(ScriptRunnerTest, EachCommandAcceptsItsLinesAndPrintsItsReply)
{
    struct Case {
        std::string line;
        std::string printed;
        int frames;
    };
    // Frames come from seconds at 60 a second: 0.05 gives 3 and 0.5 gives 30. A run of 0 s runs
    // none, while a drag of 0 s still takes one frame to deliver its move.
    const std::vector<Case> cases = {
        {R"({"do":"state"})", kFreshState + "\n", 0},
        {"", "", 0},
        {" \t\r", "", 0},
        {R"({"do":"run","seconds":1})", "", 60},
        {"{\"do\":\"run\",\"seconds\":1}\r", "", 60},  // a script saved with CRLF line ends
        {R"({"do":"run","seconds":0.05})", "", 3},
        {R"({"do":"run","seconds":0})", "", 0},
        {R"({ "seconds" : 0.5, "do" : "run" })", "", 30},
        {R"({"do":"touch","phase":"up","x":-5,"y":2000.5})", "", 0},
        {R"({"do":"drag","from":[0,0],"to":[1,1],"seconds":0})", "", 1},
        {R"({"do":"drag","from":[0,0],"to":[1,1],"seconds":0.1})", "", 6},
        {R"({"do":"set","key":"k","string":""})", "", 0},
        {R"({"do":"store"})", "{}\n", 0},
        {R"({"do":"restart"})", "", 0},
        {R"({"do":"places"})", "{\"wild\":[-62.0,0.0]}\n", 0},
        {R"({"do":"animals"})", "{\"animals\":[]}\n", 0},
        {R"({"do":"ui"})", "{\"ui\":[]}\n", 0},  // the first scene has no HUD
        {R"({"do":"keys"})",
         R"({"cash":"#SAVE_KEY#_Cash","level":"#SAVE_KEY#_Level","capacity":"#SAVE_KEY#_HuntCapacityPlayer",)"
         R"("capacityUpgrade":"#SAVE_KEY#_HuntCapacityUpgradePlayer","speed":"#SAVE_KEY#_SpeedPlayer_MoveSpeed",)"
         R"("speedUpgrade":"#SAVE_KEY#_SpeedUpgradePlayer","animals":"#SAVE_KEY#_Animals_"})"
         "\n",
         0},
    };
    for (const Case& c : cases) {
        // A new game for each line, so the frame count and output below are totals that this line
        // alone produced.
        Driver d;
        EXPECT_TRUE(d.runner.RunLine(c.line, 1)) << c.line;
        EXPECT_EQ(d.out.str(), c.printed) << c.line;
        EXPECT_EQ(d.errors.str(), "") << c.line;
        EXPECT_EQ(d.frame(), c.frames) << c.line;
        EXPECT_FALSE(d.runner.anyRejected()) << c.line;
    }
}

TEST(ScriptRunnerTest, RejectedLinesNameTheirLineAndChangeNothing)
{
    struct Case {
        std::string line;
        std::string reason;  // part of the message
    };
    // The cases go from broken JSON through the wrong top-level type, unknown names, and missing
    // or mistyped fields to values out of range. Ranges are tried just past their ends, such as
    // 86400.5 s or -2147483649 for an int.
    const std::vector<Case> cases = {
        {R"({"do":"run")", "not valid JSON"},
        {R"({"do":"state"} {"do":"state"})", "not valid JSON"},
        {R"({"do":"run","seconds":NaN})", "not valid JSON"},
        {R"({"do":"run","seconds":1e400})", "not valid JSON"},
        {R"([{"do":"state"}])", "one JSON object"},
        {R"("state")", "one JSON object"},
        {R"({"seconds":1})", R"("do" is missing)"},
        {R"({"do":5})", R"("do" must be a string)"},
        {R"({"do":"jump"})", R"(unknown command "jump")"},
        {R"({"do":"State"})", R"(unknown command "State")"},
        {R"({"do":"state","verbose":true})", R"(unknown field "verbose")"},
        {R"({"do":"run","secs":1})", R"(unknown field "secs")"},
        {R"({"do":"run"})", R"("seconds" is missing)"},
        {R"({"do":"run","seconds":"1"})", R"("seconds" must be a number)"},
        {R"({"do":"run","seconds":true})", R"("seconds" must be a number)"},
        {R"({"do":"run","seconds":-0.5})", "from 0 to 86400"},
        {R"({"do":"run","seconds":86400.5})", "from 0 to 86400"},
        {R"({"do":"touch","phase":"hover","x":1,"y":2})", R"("phase")"},
        {R"({"do":"touch","phase":"down","x":1})", R"("y" is missing)"},
        {R"({"do":"touch","phase":"down","x":1e39,"y":0})", "too large for a float"},
        {R"({"do":"touch","phase":"down","x":null,"y":0})", R"("x" must be a number)"},
        {R"({"do":"drag","from":[0],"to":[1,1],"seconds":1})", R"("from" must be [x, y])"},
        {R"({"do":"drag","from":[0,0,0],"to":[1,1],"seconds":1})", R"("from" must be [x, y])"},
        {R"({"do":"drag","from":[0,0],"to":[1,"a"],"seconds":1})", R"("to" y must be a number)"},
        {R"({"do":"drag","from":[0,0],"to":[1,1]})", R"("seconds" is missing)"},
        {R"({"do":"drag","from":[0,0],"to":[1,1],"seconds":1e9})", "from 0 to 86400"},
        {R"({"do":"set","key":"k"})", "exactly one of"},
        {R"({"do":"set","key":"k","int":1,"float":2})", "exactly one of"},
        {R"({"do":"set","key":"k","int":1.5})", R"("int" must be a whole number)"},
        {R"({"do":"set","key":"k","int":3000000000})", R"("int" must be a whole number)"},
        {R"({"do":"set","key":"k","int":-2147483649})", R"("int" must be a whole number)"},
        {R"({"do":"set","key":"k","float":"0.5"})", R"("float" must be a number)"},
        {R"({"do":"set","key":"k","float":1e39})", "too large for a float"},
        {R"({"do":"set","key":"k","string":5})", R"("string" must be a string)"},
        {R"({"do":"set","key":"","int":1})", R"("key" must not be empty)"},
        {R"({"do":"set","key":7,"int":1})", R"("key" must be a string)"},
        {R"({"do":"set","int":1})", R"("key" is missing)"},
        {R"({"do":"teleport","x":1})", R"("z" is missing)"},
        {R"({"do":"teleport","x":10000.5,"z":0})", R"("x" must be from -10000 to 10000 (metres))"},
        {R"({"do":"teleport","x":0,"z":-3e38})", R"("z" must be from -10000 to 10000)"},
        {R"({"do":"touch","phase":"move","x":0,"y":1000001})", R"("y" must be from -1000000 to 1000000 (pixels))"},
        {R"({"do":"drag","from":[-2e6,0],"to":[1,1],"seconds":1})", R"("from" x must be from -1000000 to 1000000)"},
        {R"({"do":"ui","page":"SettingPanel"})", R"(unknown field "page" for "ui")"},
        {R"({"do":"ui","x":1,"y":2})", R"(unknown field "x" for "ui")"},
        {R"({"do":"UI"})", R"(unknown command "UI")"},
    };
    // One driver serves all the cases, so a change made by any rejected line would show in the
    // checks of that case or a later one. It starts with a press and 30 frames behind it, which
    // makes the expected values differ from those of a new game.
    Driver d;
    d.Run({R"({"do":"touch","phase":"down","x":3,"y":4})", R"({"do":"run","seconds":0.5})"});
    const std::string store = d.host.StoreJson();
    for (const Case& c : cases) {
        // Messages are emptied for each case so that the text checked belongs to this line. `out`
        // is left alone, as it must stay empty throughout.
        d.errors.str("");
        EXPECT_FALSE(d.runner.RunLine(c.line, 12)) << c.line;
        const std::string message = d.errors.str();
        // rfind with start position 0 can match at the very beginning alone, so this asks whether
        // the message starts with the prefix.
        EXPECT_EQ(message.rfind("ranchsim: line 12: ", 0), 0u) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << c.line << " gave " << message;
        // The first line end found is also the last character, which proves there is exactly one.
        EXPECT_EQ(message.find('\n'), message.size() - 1) << "one line: " << message;
        EXPECT_EQ(d.out.str(), "") << c.line;
        EXPECT_EQ(d.frame(), 30) << c.line;
        // The one event is the press from the setup, delivered during its half second.
        EXPECT_EQ(d.host.input().downs + d.host.input().moves + d.host.input().ups, 1) << c.line;
        EXPECT_EQ(d.host.StoreJson(), store) << c.line;
    }
    // The mark stays set after the loop, since it tells about the whole script and not about the
    // last line.
    EXPECT_TRUE(d.runner.anyRejected());
}

TEST(ScriptRunnerTest, ScriptGoesOnAfterARejectedLine)
{
    Driver d;
    // The line breaks inside the raw string separate the script's lines. The second is cut off in
    // the middle of its object, so it must be rejected by itself without swallowing the third.
    std::istringstream script(R"({"do":"state"}
{"do":"run","seconds":
{"do":"run","seconds":1}
{"do":"state"})");
    d.runner.RunScript(script);
    EXPECT_TRUE(d.runner.anyRejected());
    EXPECT_EQ(d.errors.str().rfind("ranchsim: line 2: ", 0), 0u) << d.errors.str();
    // later systems add fields after these
    const std::string printed = d.out.str();
    // 60 frames show that the run after the bad line took place in full.
    EXPECT_EQ(printed.rfind(kFreshState + "\n" + R"({"time":1.0,"frame":60,"level":0,"cash":10,"capacity":10)", 0), 0u)
        << printed;
    // Two replies for two state lines: neither the rejected line nor the run adds anything to the
    // output.
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 2);

    Driver clean;
    // An empty line in the middle and a line end after the last command both pass without a
    // rejection.
    std::istringstream good("{\"do\":\"state\"}\n\n{\"do\":\"run\",\"seconds\":1}\n");
    clean.runner.RunScript(good);
    EXPECT_FALSE(clean.runner.anyRejected());
}

TEST(ScriptRunnerTest, EachLineIsAnsweredBeforeTheNextIsRead)
{
    Driver d;
    LineByLine feed({R"({"do":"state"})", R"({"do":"run","seconds":1})", R"({"do":"keys"})"}, d.out);
    std::istream in(&feed);
    d.runner.RunScript(in);
    // Checked with an assertion that stops the test, because the next lines index into the vector.
    ASSERT_GE(feed.printedBeforeLine.size(), 3u);
    EXPECT_EQ(feed.printedBeforeLine[0], "");
    EXPECT_EQ(feed.printedBeforeLine[1], kFreshState + "\n");  // a program waiting on the reply gets it
    EXPECT_EQ(d.frame(), 60);
}

TEST(ScriptRunnerTest, TouchesReachTheHostWithTheNextFrame)
{
    Driver d;
    d.Run({R"({"do":"touch","phase":"down","x":12.5,"y":40})", R"({"do":"touch","phase":"move","x":13,"y":41})"});
    // Both touches have been accepted but still wait in the queue, since no frame has run.
    EXPECT_EQ(d.host.input().downs, 0) << "nothing is delivered before a frame runs";
    // 0.0166 s is slightly less than a sixtieth of a second, yet it has to run a frame, or the
    // press and the move would stay undelivered. The release is sent between the two runs, so the
    // second one delivers it.
    d.Run({R"({"do":"run","seconds":0.0166})", R"({"do":"touch","phase":"up","x":14,"y":42.25})",
           R"({"do":"run","seconds":0.0166})"});
    const InputCounters& input = d.host.input();
    EXPECT_EQ(input.downs, 1);
    EXPECT_EQ(input.moves, 1);
    EXPECT_EQ(input.ups, 1);
    // 14 and 42.25 have exact float values, so plain equality holds.
    EXPECT_EQ(input.lastX, 14.0f);
    EXPECT_EQ(input.lastY, 42.25f);
}

TEST(ScriptRunnerTest, DragPressesThenStepsEachFrameAndEndsOnItsTarget)
{
    struct Case {
        double seconds;
        int frames;
    };
    for (const Case c : {Case{0.5, 30}, Case{0.0, 1}, Case{1.0 / 60.0, 1}, Case{0.1, 6}}) {
        Driver d;
        // to_string writes six decimals, so a sixtieth arrives as 0.016667, a little more than one
        // frame. It must still count as one frame and not be rounded up to two.
        const std::string line = R"({"do":"drag","from":[100.1,200.7],"to":[400.3,800.9],"seconds":)" +
                                 std::to_string(c.seconds) + "}";
        EXPECT_TRUE(d.runner.RunLine(line, 1)) << d.errors.str();
        const InputCounters& input = d.host.input();
        EXPECT_EQ(input.downs, 1) << c.seconds;
        // One move for each frame, apart from the single press: 0.5 s gives 30 moves. A drag of 0
        // s reaches its target in one move.
        EXPECT_EQ(input.moves, c.frames) << c.seconds;
        EXPECT_EQ(input.ups, 0) << "the pointer stays down";
        // Exact equality demands that the last step lands on the target itself. Adding up steps
        // from 100.1 could end a rounding error away from 400.3.
        EXPECT_EQ(input.lastX, 400.3f);
        EXPECT_EQ(input.lastY, 800.9f);
        EXPECT_EQ(d.frame(), c.frames) << "every step is delivered in its own frame";
    }
}

TEST(ScriptRunnerTest, SetWritesTheStoreAndStorePrintsIt)
{
    Driver d;
    // The key `t` is written twice, first as an int and then as text: the later write replaces
    // both value and type. The int -2147483648 is the lowest that a 32-bit int can hold.
    const std::string printed = d.Run({
        R"({"do":"set","key":"i","int":-2147483648})",
        R"({"do":"set","key":"f","float":0.1})",
        R"({"do":"set","key":"s","string":"say \"hi\" \u00e9"})",
        R"({"do":"set","key":"t","int":1})",
        R"({"do":"set","key":"t","string":"now text"})",
        R"({"do":"set","key":"#SAVE_KEY#_Cash","int":250})",
        R"({"do":"store"})",
        R"({"do":"state"})",
    });
    // Keys come out in byte order, which puts `#` before the letters. The float prints as 0.1
    // without the digits of its binary value, quotes are escaped again, and the escaped é comes
    // back as its two UTF-8 bytes. The state line shows the new cash at once, without a restart.
    EXPECT_EQ(printed, "{\"#SAVE_KEY#_Cash\":250,\"f\":0.1,\"i\":-2147483648,\"s\":\"say \\\"hi\\\" \xC3\xA9\",\"t\":\"now text\"}\n"
                       R"({"time":0.0,"frame":0,"level":0,"cash":250,"capacity":10,)" + kNothingCarried + "}"
                       "\n");
    EXPECT_EQ(d.errors.str(), "");
}

TEST(ScriptRunnerTest, RestartRebuildsTheGameOverTheSameStore)
{
    Driver d;
    // The release is sent just before the restart with no frame between them, so it is still
    // queued when the game is rebuilt.
    d.Run({R"({"do":"set","key":"#SAVE_KEY#_Level","int":3})", R"({"do":"touch","phase":"down","x":1,"y":1})",
           R"({"do":"run","seconds":2})", R"({"do":"touch","phase":"up","x":1,"y":1})", R"({"do":"restart"})",
           R"({"do":"run","seconds":0.5})"});
    const std::string printed = d.Run({R"({"do":"state"})", R"({"do":"store"})"});
    const std::string stateLine = printed.substr(0, printed.find('\n'));
    // Time and frames go on from before the restart: 120 frames and then 30 make 150, or 2.5 s.
    // The level comes from the store, which the restart kept.
    EXPECT_EQ(stateLine.rfind(R"({"time":2.5,"frame":150,"level":3,"cash":10,"capacity":10)", 0), 0u) << stateLine;
    // The second reply begins one character after the state line, past its line end.
    const auto store = nlohmann::json::parse(printed.substr(stateLine.size() + 1));
    EXPECT_EQ(store.value("#SAVE_KEY#_Level", 0), 3);  // the scene's own saves may sit beside it
    EXPECT_EQ(d.host.input().ups, 0) << "a touch still queued at the restart is dropped";
    EXPECT_EQ(d.host.app().activeSceneIndex(), d.host.content().ranchScene);
}

TEST(ScriptRunnerTest, TeleportWithoutACharacterSaysSoWithoutRejecting)
{
    Driver d;
    // No frame has run, so there is no character to move. The line is well formed and therefore
    // accepted, with a note among the messages that leaves the rejected mark unset.
    EXPECT_TRUE(d.runner.RunLine(R"({"do":"teleport","x":1.5,"z":-2})", 4));
    EXPECT_EQ(d.errors.str(), "ranchsim: line 4: no active character yet\n");
    EXPECT_FALSE(d.runner.anyRejected());
}

// The farthest places a teleport takes, and the farthest touches, leave the character somewhere
// finite that the next frames can move on from.
TEST(ScriptRunnerTest, TheFarthestTeleportsAndTouchesKeepThePlayerFinite)
{
    // Besides two opposite corners of the allowed range, the last place tries a negative zero and
    // a number close to zero, where a division or a normalised direction could go wrong.
    for (const char* place : {R"("x":10000,"z":-10000)", R"("x":-10000,"z":10000)", R"("x":-0.0,"z":1e-30)"}) {
        Driver d;
        // The first second lets the game reach a scene with a character, without which the
        // teleport would just print a note. The drag leaves the pointer down, so the extreme touch
        // goes on acting during the next run, until the release.
        d.Run({R"({"do":"run","seconds":1})", std::string(R"({"do":"teleport",)") + place + "}",
               R"({"do":"drag","from":[-1000000,-1000000],"to":[1000000,1000000],"seconds":0.5})",
               R"({"do":"run","seconds":1})", R"({"do":"touch","phase":"up","x":1000000,"y":-1000000})",
               R"({"do":"run","seconds":0.5})"});
        // The parser takes a single JSON document, so earlier output is cleared before the state
        // is asked for.
        d.out.str("");
        d.Run({R"({"do":"state"})"});
        // `auto` makes a copy of the player entry. The parsed document is a temporary that is gone
        // after this statement, and a reference into it would dangle.
        const auto player = nlohmann::json::parse(d.out.str()).at("player");
        for (const char* axis : {"x", "y", "z", "speed"})
            EXPECT_TRUE(player.at(axis).is_number()) << place << ": " << player;  // not finite prints null
        EXPECT_EQ(d.errors.str(), "") << place;
    }
}

namespace {

// An output that takes nothing, as standard output on a full disk or a closed pipe.
class RefusingOutput : public std::streambuf {
protected:
    // No write area is set up, so the first character written comes here, and the end-of-file
    // result makes the stream set its error state.
    int_type overflow(int_type) override { return traits_type::eof(); }
};

}  // namespace

TEST(ScriptRunnerTest, AReplyThatCannotBeWrittenIsSaidOnceAndTheScriptGoesOn)
{
    RefusingOutput refusing;
    std::ostream out(&refusing);
    std::ostringstream errors;
    GameHost host(std::make_unique<engine::MemoryStore>(), 7, 1080, 1920);
    ScriptRunner runner(host, out, errors);
    std::istringstream script(R"({"do":"state"}
{"do":"set","key":"#SAVE_KEY#_Cash","int":42}
{"do":"run","seconds":1}
{"do":"store"})");
    runner.RunScript(script);
    EXPECT_TRUE(runner.outputFailed());
    EXPECT_FALSE(runner.anyRejected());
    EXPECT_EQ(errors.str(), "ranchsim: line 1: the reply could not be written (the output is closed or full)\n");
    EXPECT_EQ(host.app().time().frameCount(), 60) << "the lines after it ran";
    EXPECT_EQ(host.app().store().GetInt("#SAVE_KEY#_Cash"), 42);

    Driver fine;
    fine.Run({R"({"do":"state"})"});
    EXPECT_FALSE(fine.runner.outputFailed());
}

// Messages name lines past the range of a 32-bit count.
TEST(ScriptRunnerTest, LineNumbersBeyondTwoToTheThirtyOneAreNamedExactly)
{
    Driver d;
    EXPECT_FALSE(d.runner.RunLine("{", 4294967298LL));
    EXPECT_EQ(d.errors.str().rfind("ranchsim: line 4294967298: not valid JSON", 0), 0u) << d.errors.str();
}

// A harness's cap on game time: run and drag lines stop at it, the rest of each line skipped.
TEST(ScriptRunnerTest, AGameTimeLimitCutsRunAndDragLinesShort)
{
    struct Case {
        double limit;
        std::vector<std::string> lines;
        int frames;
        int moves;
    };
    const std::string run2 = R"({"do":"run","seconds":2})";
    const std::string drag1 = R"({"do":"drag","from":[0,0],"to":[10,10],"seconds":1})";
    // With a limit of 3 s, three runs of 2 s give 120, 60 and 0 frames, 180 in all. With 1.5 s,
    // the second drag stops after 30 of its 60 moves. A limit of 0 stops even a drag before its
    // first move, and a limit far above the script changes nothing.
    const std::vector<Case> cases = {
        {3.0, {run2, run2, run2}, 180, 0},
        {1.5, {drag1, drag1}, 90, 90},
        {0.0, {drag1, run2}, 0, 0},
        {86400.0 * 2, {run2}, 120, 0},
    };
    for (const Case& c : cases) {
        Driver d;
        d.runner.LimitGameTime(c.limit);
        d.Run(c.lines);
        EXPECT_EQ(d.frame(), c.frames) << c.limit;
        EXPECT_EQ(d.host.input().moves, c.moves) << c.limit;
        EXPECT_FALSE(d.runner.anyRejected()) << c.limit;
    }
}

TEST(ScriptRunnerTest, TheSameScriptGivesTheSameOutput)
{
    // Mixes inputs, a rejected line, a teleport and a restart, so that messages and game state are
    // compared as well as plain replies.
    const std::string script = R"({"do":"state"}
{"do":"set","key":"f","float":0.3}
{"do":"drag","from":[540,300],"to":[700,650.5],"seconds":0.75}
{"do":"touch","phase":"up","x":700,"y":650.5}
{"do":"run","seconds":3.3}
{"do":"bogus"}
{"do":"state"}
{"do":"teleport","x":0,"z":10}
{"do":"restart"}
{"do":"run","seconds":0.4}
{"do":"state"}
{"do":"store"}
{"do":"places"}
{"do":"animals"})";
    std::string outputs[2];
    for (std::string& output : outputs) {
        Driver d;
        std::istringstream in(script);
        d.runner.RunScript(in);
        // The separator keeps the two streams apart, so text that moved from one to the other
        // would make the outputs differ.
        output = d.out.str() + "--\n" + d.errors.str();
    }
    EXPECT_EQ(outputs[0], outputs[1]);
    // Guards against two outputs that are equal because little happened: the drag's 45 frames and
    // the run's 198 make 243 at the second state line.
    EXPECT_NE(outputs[0].find(R"("frame":243,)"), std::string::npos) << outputs[0];
}

namespace {

// The entry of the `ui` reply named `name`, or null.
const nlohmann::json* UiEntry(const nlohmann::json& ui, const std::string& name)
{
    // Returns the first match as a pointer into `ui`, valid until that value is changed or
    // assigned anew. Callers must finish with an entry before they ask for the next reply.
    for (const nlohmann::json& entry : ui.at("ui"))
        if (entry.at("name") == name) return &entry;
    return nullptr;
}

// Whether the middle of one entry's rectangle lies inside another's (a close button may overhang
// its panel's corner).
bool MiddleInside(const nlohmann::json& inner, const nlohmann::json& outer)
{
    // A rectangle is x, y, width and height, with x and y at its lower left corner. For [10, 20,
    // 40, 60] the middle is (30, 50). Points on the outer edge count as inside.
    const auto& a = inner.at("rect");
    const auto& b = outer.at("rect");
    const float x = a[0].get<float>() + a[2].get<float>() / 2.0f;
    const float y = a[1].get<float>() + a[3].get<float>() / 2.0f;
    return x >= b[0].get<float>() && y >= b[1].get<float>() && x <= b[0].get<float>() + b[2].get<float>() &&
           y <= b[1].get<float>() + b[3].get<float>();
}

// A tap at the middle of a `ui` entry's rectangle, as a script would send it.
std::vector<std::string> TapLines(const nlohmann::json& entry)
{
    const auto& r = entry.at("rect");
    const std::string x = std::to_string(r[0].get<float>() + r[2].get<float>() / 2.0f);
    const std::string y = std::to_string(r[1].get<float>() + r[3].get<float>() / 2.0f);
    // The 0.1 s between press and release puts them in different frames, as touches are delivered
    // with the next frame. The half second afterwards gives the page time to open or close.
    return {R"({"do":"touch","phase":"down","x":)" + x + R"(,"y":)" + y + "}", R"({"do":"run","seconds":0.1})",
            R"({"do":"touch","phase":"up","x":)" + x + R"(,"y":)" + y + "}", R"({"do":"run","seconds":0.5})"};
}

nlohmann::json AskUi(Driver& d)
{
    // Drops whatever was printed before, so that the parser sees this one reply.
    d.out.str("");
    d.Run({R"({"do":"ui"})"});
    return nlohmann::json::parse(d.out.str());
}

}  // namespace

// The rectangles are screen pixels whatever the screen's size (the HUD is scaled from its design
// size), so tapping one's middle presses what a player would press.
TEST(ScriptRunnerTest, TappingTheGearsRectOpensTheSettingsPageWhichUiThenLists)
{
    struct Screen {
        int width;
        int height;
    };
    for (const Screen screen : {Screen{1080, 1920}, Screen{390, 844}, Screen{1440, 2560}}) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        Driver d(screen.width, screen.height);
        // The first scene has no HUD, so the game needs this second before the gear can be listed.
        d.Run({R"({"do":"run","seconds":1})"});
        nlohmann::json ui = AskUi(d);
        const nlohmann::json* gear = UiEntry(ui, "SettingButton");
        ASSERT_NE(gear, nullptr) << ui;
        EXPECT_EQ(gear->at("kind"), "button");
        EXPECT_TRUE(gear->at("page").is_null());
        EXPECT_EQ(UiEntry(ui, "SettingPanel"), nullptr) << "the panel starts closed";
        // the gear sits in the top-right corner, counted from the bottom left
        const auto& r = gear->at("rect");
        EXPECT_GT(r[0].get<float>(), screen.width / 2.0f) << ui;
        EXPECT_GT(r[1].get<float>(), screen.height / 2.0f) << ui;
        EXPECT_LE(r[0].get<float>() + r[2].get<float>(), static_cast<float>(screen.width)) << ui;
        EXPECT_LE(r[1].get<float>() + r[3].get<float>(), static_cast<float>(screen.height)) << ui;

        d.Run(TapLines(*gear));
        // This replaces the value `gear` points into, so the tap lines had to be built before it.
        ui = AskUi(d);
        const nlohmann::json* panel = UiEntry(ui, "SettingPanel");
        ASSERT_NE(panel, nullptr) << ui;
        EXPECT_EQ(panel->at("kind"), "page");
        EXPECT_TRUE(panel->at("page").is_null());
        for (const char* name : {"VibrateButton", "SoundButton", "CloseButton"}) {
            const nlohmann::json* button = UiEntry(ui, name);
            ASSERT_NE(button, nullptr) << name << " in " << ui;
            EXPECT_EQ(button->at("kind"), "button");
            EXPECT_EQ(button->at("page"), "SettingPanel") << name;
            EXPECT_TRUE(MiddleInside(*button, *panel)) << name << " in " << ui;
        }
        // a page comes before what it holds: entries are in draw order
        const auto& entries = ui.at("ui");
        // Gives an entry's position in the list, or the list's length when the name is absent.
        // Both names used below have been asserted to exist.
        const auto index = [&](const std::string& name) {
            return std::find_if(entries.begin(), entries.end(), [&](const nlohmann::json& e) { return e.at("name") == name; }) -
                   entries.begin();
        };
        EXPECT_LT(index("SettingPanel"), index("CloseButton"));

        // The loop above has asserted that the close button exists, so the pointer can be followed
        // here. The lines are strings of their own and don't depend on `ui` afterwards.
        d.Run(TapLines(*UiEntry(ui, "CloseButton")));
        ui = AskUi(d);
        EXPECT_EQ(UiEntry(ui, "SettingPanel"), nullptr) << "closed again: " << ui;
        EXPECT_EQ(UiEntry(ui, "CloseButton"), nullptr) << ui;
        EXPECT_NE(UiEntry(ui, "SettingButton"), nullptr) << ui;
        EXPECT_EQ(d.errors.str(), "");
    }
}

// The pastures' store keys that `keys` names, written before a restart, come back through `state`
// as the pasture reads them; customers listed under a pasture are the ones its entry counts.
TEST(ScriptRunnerTest, PastureKeysWrittenBeforeARestartShowInTheState)
{
    Driver d;
    // In the first scene the keys reply has no pastures field, so the game has to get past it
    // first.
    d.Run({R"({"do":"run","seconds":1})"});
    d.out.str("");
    d.Run({R"({"do":"keys"})"});
    const auto keys = nlohmann::json::parse(d.out.str()).at("pastures");
    // The cases index up to pasture 3, so fewer than four entries must stop the test here.
    ASSERT_GE(keys.size(), 4u);
    struct Case {
        int index;
        std::vector<std::pair<std::string, int>> writes;  // key field, value
        bool unlocked;
        bool pad;
        int count;
    };
    // Pasture 2 is saved as unlocked with 4 animals and must report a count of 4. Pasture 3 has
    // both marks saved, and being unlocked wins over the pad.
    const std::vector<Case> cases = {
        {0, {}, false, true, 0},                          // a new game shows pasture 0's pad
        {1, {{"pad", 1}}, false, true, 0},                // a pad saved as showing shows again
        {2, {{"unlocked", 1}, {"count", 4}}, true, false, 4},  // its animals hop back in
        {3, {{"unlocked", 1}, {"pad", 1}}, true, false, 0},    // an unlocked pasture hides its pad
    };
    std::vector<std::string> lines;
    for (const Case& c : cases) {
        ASSERT_EQ(keys[c.index].at("index"), c.index);
        for (const auto& [field, value] : c.writes)
            lines.push_back(R"({"do":"set","key":")" + keys[c.index].at(field).get<std::string>() + R"(","int":)" +
                            std::to_string(value) + "}");
    }
    lines.push_back(R"({"do":"set","key":"#SAVE_KEY#_Level","int":2})");  // two pastures open: level 2
    lines.push_back(R"({"do":"restart"})");
    // Long enough for the four saved animals to hop back in one way or another and for customers
    // to set out, both of which are checked below.
    lines.push_back(R"({"do":"run","seconds":8})");
    d.Run(lines);
    d.out.str("");
    d.Run({R"({"do":"state"})"});
    const auto state = nlohmann::json::parse(d.out.str());
    const auto& pastures = state.at("pastures");
    for (const Case& c : cases) {
        const auto& p = pastures.at(c.index);
        EXPECT_EQ(p.at("index"), c.index);
        EXPECT_EQ(p.at("unlocked"), c.unlocked) << p;
        EXPECT_EQ(p.at("pad"), c.pad) << p;
        EXPECT_EQ(p.at("count"), c.count) << p;
        EXPECT_EQ(p.at("queued"), c.count) << "every saved animal has hopped back in: " << p;
    }
    int listed = 0;
    for (const auto& p : pastures) {
        // Counts this pasture's customers from the separate customer list, so the number in the
        // pasture's own entry is checked against an independent tally.
        const auto own = std::count_if(state.at("customers").begin(), state.at("customers").end(),
                                       [&](const nlohmann::json& customer) { return customer.at("pasture") == p.at("index"); });
        EXPECT_EQ(p.at("customers"), own) << p;
        if (own > 0) {
            EXPECT_TRUE(p.at("unlocked").get<bool>()) << "customers come to unlocked pastures only: " << p;
        }
        listed += static_cast<int>(own);
    }
    // Without this, the comparisons above would also hold if no customer had come at all.
    EXPECT_GT(listed, 0) << "the unlocked pastures' customers are on their way: " << state;
    for (const auto& customer : state.at("customers"))
        EXPECT_FALSE(customer.at("state").get<std::string>().empty()) << customer;
    EXPECT_EQ(d.errors.str(), "");
}
