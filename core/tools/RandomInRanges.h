#pragma once
// A designer value drawn from one of several ranges, each range equally likely whatever its width.
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {
class Random;
}

class RandomInRanges {
public:
    std::vector<engine::Vector2> ranges;  // each (minimum, maximum); at least one

    // Draws one value per range, then the index of the one to return: every call consumes one
    // draw per range plus one, so seeded runs stay in step whichever range wins. No ranges: 0.
    float GetValue(engine::Random& random) const;
};
