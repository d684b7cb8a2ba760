#pragma once
// ranchsim's replays: --replay FILE plays a recorded session in memory and checks it, --record
// FILE writes the session a run played as a replay file.
#include <iosfwd>
#include <string>

class GameHost;

class ReplayRun {
public:
    static constexpr int kMismatch = 7;  // exit status: the game reached another state than recorded
    static constexpr int kBadFile = 2;   // exit status: the replay file cannot be read

    // Plays the file: one line per checkpoint, {"frame":N,"state":HEX,"store":HEX,"match":true}
    // ("end" instead of "frame" for the end; with "recorded":{"state","store"} on a mismatch, where
    // it stops), then {"summary":{"frames","match","state","store","final":<the state line>}}.
    // Returns 0 when every checkpoint matched, kMismatch on the first that did not, kBadFile
    // (with the line and what is wrong on `errors`) for a file that cannot be read.
    static int Play(const std::string& path, std::ostream& out, std::ostream& errors);

    // Writes the host's recording to `path`; false (said on `errors`) when it cannot.
    static bool Write(GameHost& host, const std::string& path, std::ostream& errors);

    // The options' part of --help.
    static const char* Help();
};
