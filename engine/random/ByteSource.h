#pragma once
// A cryptographically strong random byte source, and the replaceable stand-ins tests and
// reproducible runs use instead.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Random;

class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint8_t NextByte() = 0;
};

// Bytes from the operating system (getentropy; the browser's crypto.getRandomValues under wasm).
class OsByteSource : public ByteSource {
public:
    std::uint8_t NextByte() override;

private:
    std::uint8_t buffer_[64] = {};
    std::size_t next_ = sizeof(buffer_);
};

// Bytes drawn from a seeded generator: for reproducible runs.
class SeededByteSource : public ByteSource {
public:
    explicit SeededByteSource(Random& random) : random_(&random) {}
    std::uint8_t NextByte() override;

private:
    Random* random_;
};

// A fixed list of bytes, repeated: for tests.
class ScriptedByteSource : public ByteSource {
public:
    explicit ScriptedByteSource(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    std::uint8_t NextByte() override;
    std::size_t drawn() const { return drawn_; }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t drawn_ = 0;
};

using ByteSourceFactory = std::function<std::unique_ptr<ByteSource>()>;

}  // namespace engine
