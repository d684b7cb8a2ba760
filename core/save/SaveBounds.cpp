/*
 * Holds the permitted range of each key in two lists, one for ints and one for floats, and applies
 * them to a store. The ranges have to be added before Clamp is called, as it sees only what is
 * listed by then. Clamp goes through the ints and then the floats, rewrites just the values that
 * lie outside, and passes each rewrite to Report.
 */
#include "core/save/SaveBounds.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "engine/store/KeyValueStore.h"
#include "engine/util/FloatText.h"

namespace {

void Report(std::ostream& report, const std::string& key, const std::string& value, const std::string& min,
            const std::string& max, const std::string& clamped)
{
    report << "lasso: saved " << key << " = " << value << " is out of range [" << min << ", " << max << "]; using "
           << clamped << '\n';
}

}  // namespace

// Raising max to min keeps the bounds in order for std::clamp, whose result is undefined when the
// low bound is above the high one. Adding (5, 2) stores [5, 5].
void SaveBounds::AddInt(std::string key, int min, int max) { ints_.push_back({std::move(key), min, std::max(min, max)}); }

void SaveBounds::AddFloat(std::string key, float min, float max)
{
    floats_.push_back({std::move(key), min, std::max(min, max)});
}

// The first entry wins when a key was added twice. The pointer leads into ints_, so a later AddInt
// may leave it dangling.
const SaveBounds::IntBound* SaveBounds::FindInt(const std::string& key) const
{
    for (const IntBound& bound : ints_)
        if (bound.key == key) return &bound;
    return nullptr;
}

const SaveBounds::FloatBound* SaveBounds::FindFloat(const std::string& key) const
{
    for (const FloatBound& bound : floats_)
        if (bound.key == key) return &bound;
    return nullptr;
}

int SaveBounds::Clamp(engine::KeyValueStore& store, std::ostream& report) const
{
    int clamped = 0;
    for (const IntBound& bound : ints_) {
        if (!store.HasKey(bound.key)) continue;
        const int value = store.GetInt(bound.key, bound.min);  // another type reads as min: in range
        if (value >= bound.min && value <= bound.max) continue;
        const int inRange = std::clamp(value, bound.min, bound.max);
        store.SetInt(bound.key, inRange);
        Report(report, bound.key, std::to_string(value), std::to_string(bound.min), std::to_string(bound.max),
               std::to_string(inRange));
        ++clamped;
    }
    for (const FloatBound& bound : floats_) {
        if (!store.HasKey(bound.key)) continue;
        const float value = store.GetFloat(bound.key, bound.min);
        if (value >= bound.min && value <= bound.max) continue;  // false for NaN
        // std::clamp would hand a NaN straight back, since comparisons with it are false. With [0,
        // 1], a stored 1.5 becomes 1 and NaN becomes 0.
        const float inRange = std::isnan(value) ? bound.min : std::clamp(value, bound.min, bound.max);
        store.SetFloat(bound.key, inRange);
        Report(report, bound.key, engine::ShortestFloatText(value), engine::ShortestFloatText(bound.min), engine::ShortestFloatText(bound.max), engine::ShortestFloatText(inRange));
        ++clamped;
    }
    if (clamped > 0) report.flush();
    return clamped;
}
