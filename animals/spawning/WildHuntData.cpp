/*
 * Turns a player level into a position in the level table, held within its ends, with a shared
 * empty entry for an empty table.
 */
#include "animals/spawning/WildHuntData.h"

#include <algorithm>

namespace {

int EntryIndex(int level, std::size_t entries)
{
    // With 5 entries, level 3 gives index 2 and level 9 gives 4. Callers rule out 0 entries first.
    const int last = static_cast<int>(entries) - 1;
    return level <= 1 ? 0 : std::min(level - 1, last);  // no level − 1 below 1: no overflow
}

}  // namespace

const WildHuntData::WildHuntAnimals& WildHuntData::GetnimalsInfo(int level) const
{
    static const WildHuntAnimals kNone;
    if (LevelAnimalsData.empty()) return kNone;
    return LevelAnimalsData[static_cast<std::size_t>(EntryIndex(level, LevelAnimalsData.size()))];
}

WildHuntData::WildHuntAnimals& WildHuntData::GetnimalsInfo(int level)
{
    if (LevelAnimalsData.empty()) {
        static WildHuntAnimals none;
        none.AnimalsData.clear();  // whatever a caller did with it last time
        return none;
    }
    return LevelAnimalsData[static_cast<std::size_t>(EntryIndex(level, LevelAnimalsData.size()))];
}
