/*
 * Finds checkpoints by binary search and computes the checkpoint hashes and their fixed-width hex
 * text.
 */
#include "app/replay/SessionRecording.h"

#include <algorithm>

const ReplayCheckpoint* SessionRecording::CheckpointAt(std::uint32_t frame) const
{
    // Relies on ascending frames, which AddCheckpoint does not enforce. With checkpoints at 60 and
    // 120, asking for 61 lands on 120 and gives null.
    const auto it = std::lower_bound(checkpoints_.begin(), checkpoints_.end(), frame,
                                     [](const ReplayCheckpoint& c, std::uint32_t f) { return c.frame < f; });
    return it != checkpoints_.end() && it->frame == frame ? &*it : nullptr;
}

std::uint64_t SessionRecording::Hash(std::string_view text)
{
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : text) {
        // Without the cast a signed char from 0x80 up would sign-extend and flip the upper bits
        // too.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

std::string SessionRecording::HashText(std::uint64_t hash)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i, hash >>= 4) text[static_cast<std::size_t>(i)] = kDigits[hash & 0xf];
    return text;
}
