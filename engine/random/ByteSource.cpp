/*
 * Supplies random bytes from the system, a generator or a repeating list.
 */
#include "engine/random/ByteSource.h"

#include <unistd.h>

#include <stdexcept>

#include "engine/random/Random.h"

namespace engine {

std::uint8_t OsByteSource::NextByte()
{
    if (next_ == sizeof(buffer_)) {
        // On failure next_ is unchanged, so a later call tries again.
        if (getentropy(buffer_, sizeof(buffer_)) != 0) throw std::runtime_error("the system's random source failed");
        next_ = 0;
    }
    return buffer_[next_++];
}

std::uint8_t SeededByteSource::NextByte() { return static_cast<std::uint8_t>(random_->NextUInt() >> 24u); }

std::uint8_t ScriptedByteSource::NextByte()
{
    // Avoids a modulo by zero.
    if (bytes_.empty()) return 0;
    return bytes_[drawn_++ % bytes_.size()];
}

}  // namespace engine
