/*
 * Plays a recorded session against its own checkpoints, and writes a host's session out as a
 * replay. Play parses the whole file before it builds a player, then steps until the recording
 * ends or a check differs, printing a line for each check it meets. The summary follows in both
 * cases, so a reader of the output gets the final state after a mismatch too.
 */
#include "app/ranchsim/ReplayRun.h"

#include <fstream>
#include <ostream>

#include "app/host/GameHost.h"
#include "app/replay/ReplayFile.h"
#include "app/replay/ReplayPlayer.h"

namespace {

std::string CheckLine(const ReplayPlayer::Check& check)
{
    std::string line = std::string("{\"") + (check.end ? "end" : "frame") + "\":" + std::to_string(check.reached.frame) +
                       ",\"state\":\"" + SessionRecording::HashText(check.reached.state) + "\",\"store\":\"" +
                       SessionRecording::HashText(check.reached.store) + "\",\"match\":" + (check.matches() ? "true" : "false");
    // The top-level hashes are the ones this playback reached; the recorded pair is added only
    // when they differ, so both sides can be compared from the one line.
    if (!check.matches())
        line += ",\"recorded\":{\"state\":\"" + SessionRecording::HashText(check.recorded.state) + "\",\"store\":\"" +
                SessionRecording::HashText(check.recorded.store) + "\"}";
    return line + "}";
}

}  // namespace

int ReplayRun::Play(const std::string& path, std::ostream& out, std::ostream& errors)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        errors << "ranchsim: cannot read the replay " << path << "\n";
        return kBadFile;
    }
    SessionRecording replay;
    try {
        replay = ReplayFile::Parse(file);
    } catch (const ReplayFileError& e) {
        errors << "ranchsim: " << path << ": line " << e.line() << ": " << e.problem() << "\n";
        return kBadFile;
    }
    ReplayPlayer player(std::move(replay));
    bool match = true;
    // One step may return several checks. The break below leaves the inner loop and the cleared
    // match ends the outer one, so no check after the first mismatch is printed.
    while (match && !player.finished()) {
        for (const ReplayPlayer::Check& check : player.Step()) {
            out << CheckLine(check) << '\n';
            if (check.matches()) continue;
            match = false;
            // The scene state is compared first: when both hashes differ the message names the
            // scene state, and "saved values" means that the store alone differs.
            errors << "ranchsim: the replay went another way: " << (check.end ? "its end" : "the checkpoint") << " after frame "
                   << check.reached.frame << " has other " << (check.recorded.state != check.reached.state ? "scene state" : "saved values")
                   << " than recorded\n";
            break;
        }
    }
    const GameHost& host = player.host();
    out << "{\"summary\":{\"frames\":" << player.frame() << ",\"match\":" << (match ? "true" : "false") << ",\"state\":\""
        << SessionRecording::HashText(host.StateHash()) << "\",\"store\":\"" << SessionRecording::HashText(host.StoreHash())
        << "\",\"final\":" << host.StateJson() << "}}\n";
    out.flush();
    return match ? 0 : kMismatch;
}

bool ReplayRun::Write(GameHost& host, const std::string& path, std::ostream& errors)
{
    const std::string text = host.ReplayText();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    // Closing flushes what is still buffered, so a disk that fills up at the end shows in the test
    // below. A file that never opened fails the same test.
    file.close();
    if (file) return true;
    errors << "ranchsim: cannot write the replay " << path << "\n";
    return false;
}

const char* ReplayRun::Help()
{
    return R"(  --record FILE  also write the session this run plays as a replay file at exit (every frame's
                 time step and inputs, and the state's hashes every 60 frames). A script's "set"
                 lines write the store outside the game's inputs and are not in the file: a
                 replay goes another way from there
  --replay FILE  play a replay file (recorded by --record or exported by the browser) in memory,
                 frame by frame from its seed, screen and save, and check its checkpoints: one line
                 {"frame":N,"state":HEX,"store":HEX,"match":true} each ("end" for the last), then
                 {"summary":{"frames","match","state","store","final":<state>}}. Exit status 0
                 when all matched, 7 at the first that did not, 2 when the file cannot be read.
                 Takes no other option
)";
}
