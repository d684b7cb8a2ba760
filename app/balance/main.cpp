// balance-report: reads the autopilot's telemetry files and writes the designer's report,
// report.html (charts) and report.json (the same figures), into the output folder.
//   balance-report [--out DIR] TELEMETRY.json...
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/balance/BalanceFigures.h"
#include "app/balance/BalanceReportPage.h"
#include "app/balance/TelemetryRun.h"

namespace {

// The exit codes follow the order of the stages in main: arguments, reading telemetry, writing the
// report. Help and a written report both exit with 0, and a missed target is only printed, so it
// does not change the code.
constexpr int kBadArguments = 2;
constexpr int kBadTelemetry = 3;
constexpr int kCannotWrite = 4;

void Usage(std::ostream& out)
{
    out << "usage: balance-report [--out DIR] TELEMETRY.json...\n"
           "  reads autopilot telemetry files (ranchsim --autopilot --telemetry FILE) and writes\n"
           "  DIR/report.html and DIR/report.json (DIR defaults to build/balance)\n";
}

// Returns false if opening, writing or closing fails: a stream that failed to open stays failed
// through the later steps. The folder must already exist.
bool WriteFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    // Closing flushes the buffered text, so a full disk shows in the result below instead of going
    // unnoticed in the destructor.
    file.close();
    return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv)
{
    std::filesystem::path out = "build/balance";
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            Usage(std::cout);
            return 0;
        }
        if (arg == "--out") {
            if (i + 1 >= argc) {
                std::cerr << "balance-report: --out needs a folder\n";
                return kBadArguments;
            }
            // Steps past the folder so the loop does not take it for a telemetry file. If --out is
            // repeated, the last one wins.
            out = argv[++i];
        } else if (arg.rfind("--", 0) == 0) {
            std::cerr << "balance-report: unknown option " << arg << "\n";
            Usage(std::cerr);
            return kBadArguments;
        } else {
            // Only a leading "--" marks an option, so "-x" lands here as a file name.
            files.push_back(arg);
        }
    }
    if (files.empty()) {
        std::cerr << "balance-report: no telemetry files given\n";
        Usage(std::cerr);
        return kBadArguments;
    }

    std::vector<TelemetryRun> runs;
    for (const std::string& file : files) {
        // One file that fails to read ends the run before anything is written, so the figures
        // never cover part of the input.
        try {
            runs.push_back(TelemetryRun::Read(file));
        } catch (const std::runtime_error& e) {
            std::cerr << "balance-report: " << e.what() << "\n";
            return kBadTelemetry;
        }
    }

    const BalanceFigures figures = BalanceFigures::Compute(runs);
    std::error_code error;
    // With an error code this reports failure without throwing, and a folder that already exists
    // is no error.
    std::filesystem::create_directories(out, error);
    const std::filesystem::path html = out / "report.html", json = out / "report.json";
    // Stops at the first failure: if only the JSON fails, the new HTML is already in place.
    if (error || !WriteFile(html, BalanceReportPage::Html(runs, figures)) ||
        !WriteFile(json, figures.ToJson().dump(1) + "\n")) {
        std::cerr << "balance-report: cannot write the report into " << out.string() << "\n";
        return kCannotWrite;
    }
    std::cout << "balance-report: " << runs.size() << " runs -> " << html.string() << " and " << json.string() << "\n";
    for (const BalanceFigures::Target& t : figures.targets)
        std::cout << "  " << (t.met ? "met     " : "MISSED  ") << t.name << ": " << t.got << " (want " << t.want
                  << ")\n";
    return 0;
}
