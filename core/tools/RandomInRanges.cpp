#include "core/tools/RandomInRanges.h"

#include "engine/random/Random.h"

float RandomInRanges::GetValue(engine::Random& random) const
{
    if (ranges.empty()) return 0.0f;  // a setup error; nothing to draw from
    // Small fixed buffer: designer lists hold a handful of ranges, and a draw must not allocate.
    constexpr std::size_t kInline = 8;
    float inlineValues[kInline];
    std::vector<float> heapValues;
    float* values = inlineValues;
    if (ranges.size() > kInline) {
        heapValues.resize(ranges.size());
        values = heapValues.data();
    }
    for (std::size_t i = 0; i < ranges.size(); ++i) values[i] = random.Range(ranges[i].x, ranges[i].y);
    const int index = random.Range(0, static_cast<int>(ranges.size()));
    return values[index];
}
