#pragma once
// Whom to chase and where to run: the nearest wild animal of a wanted kind, followed from reply to
// reply (matched by kind and nearness to where it should be now), its velocity taken from the
// last two sightings, and the hunter aimed where the two meet rather than straight behind it. A
// chase that has not caught its animal after a while is given up and the animal left alone for a
// time, as a player would.
#include <optional>
#include <string>
#include <vector>

#include "app/autopilot/AutopilotTelemetry.h"
#include "app/autopilot/AutopilotView.h"

class ChasePlanner {
public:
    static constexpr double kGiveUpSeconds = 12.0;
    static constexpr double kLeaveAloneSeconds = 20.0;
    static constexpr double kIntoBackpackSeconds = 3.0;  // a lassoed animal is counted within this

    // One look at the wild: updates the target and returns where to run, or nothing when no animal
    // of the wanted kinds is in sight. `caughtKinds` are the kinds whose carried count rose since
    // the last look. Chases that end are added to `chases`.
    std::optional<engine::Vector3> Look(const AutopilotView& view, const std::vector<std::string>& wanted,
                                        const std::vector<std::string>& caughtKinds, std::vector<AutopilotChase>& chases);
    // Ends a running chase unfinished (the hunter leaves the wild).
    void Drop(double time, std::vector<AutopilotChase>& chases);
    bool chasing() const { return target_.has_value(); }

private:
    struct Track {
        std::string kind;
        engine::Vector3 at, velocity;
        double seen = 0.0;
    };
    struct LeftAlone {
        std::string kind;
        engine::Vector3 at;
        double until = 0.0;
    };
    void End(double time, bool caught, std::vector<AutopilotChase>& chases);

    std::optional<Track> target_;
    double since_ = 0.0;
    int level_ = 0;
    std::vector<LeftAlone> leftAlone_;
    std::vector<LeftAlone> intoBackpack_;  // taken by the lasso, not counted by the backpack yet
};
