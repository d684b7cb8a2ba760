#pragma once
// The replay file: a recorded session as JSON lines, the same whoever recorded it (the browser
// client or ranchsim) and whoever plays it back.
//
//   {"replay":"lasso-ranch","version":1,"source":"browser","seed":"7","screen":[1170,2532],
//    "seededBytes":true,"save":[["lasso/Cash","int",40],["lasso/Speed","float",6.5],["k","string","x"]]}
//   [0.016666666666666666]
//   [0.0167,["down",0,540,400.5],["move",0,541,402]]
//   ...
//   {"frame":60,"state":"9f2c4e1a0b3d5f68","store":"03a1b2c3d4e5f607"}
//   ...
//   [null,["teleport",1.5,-3]]
//   {"end":3601,"state":"...","store":"..."}
//
// The first line is the header: the seed as a decimal string (it may exceed what a JSON reader
// holds exactly), the screen in pixels, whether shuffles drew from the seed, and the whole store
// at the start as typed entries in key order. Then one line per frame: the time step exactly as
// the game was given it (the shortest text that reads back as the same double) followed by the
// inputs given before that frame, in order: ["down"|"move"|"up", pointer id, x, y] (screen pixels
// from the bottom left), ["resize", width, height], ["safearea", left, top, right, bottom] (the
// insets in whole screen pixels; a file without one has none), ["restart"], ["teleport", x, z]. Floats are
// written in their shortest text; one that is not finite as "nan", "inf" or "-inf". After every
// 60th frame a checkpoint line gives the frame count since the start and the hashes
// (SessionRecording::Hash, 16 hex digits) of the scene state (the host's StateJson and AnimalsJson
// lines joined by a newline) and of the store (StoreJson). A line [null, inputs...] holds what was
// given after the last frame; the last line says how many frames there were and the hashes at the
// end.
#include <cstdint>
#include <iosfwd>
#include <stdexcept>
#include <string>

#include "app/replay/SessionRecording.h"

// A replay file that cannot be read: which line (from 1) and what is wrong with it.
class ReplayFileError : public std::runtime_error {
public:
    ReplayFileError(std::int64_t line, const std::string& problem);
    std::int64_t line() const { return line_; }
    const std::string& problem() const { return problem_; }

private:
    std::int64_t line_;
    std::string problem_;
};

class ReplayFile {
public:
    static constexpr const char* kFormat = "lasso-ranch";
    static constexpr int kVersion = 1;

    // The whole file, each line ended by a newline.
    static std::string Write(const SessionRecording& recording);
    static void Write(const SessionRecording& recording, std::ostream& out);
    // Reads a file written by Write (or by hand in the same form). Throws ReplayFileError.
    static SessionRecording Parse(std::istream& in);
    static SessionRecording Parse(const std::string& text);

    // The float a number in the file stands for when the file was written from a float: the
    // reader sees the number as the double nearest its text, which for a rare text lies on the
    // boundary between two floats; this finds the float whose shortest text reads as that double.
    static float FloatFromText(double value);
};
