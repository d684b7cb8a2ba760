#pragma once
// Dictionary and list helpers.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/app/Application.h"
#include "engine/random/ByteSource.h"

class GenericTools {
public:
    // Adds the pair only when the key is absent; an existing value is left alone.
    template <class Dictionary, class Key, class Value>
    static Dictionary& AddIfNotExist(Dictionary& dictionary, const Key& key, Value&& value)
    {
        dictionary.try_emplace(key, std::forward<Value>(value));
        return dictionary;
    }

    template <class Dictionary, class Key, class Value>
    static void AddOrUpdate(Dictionary& dictionary, const Key& key, Value&& value)
    {
        dictionary.insert_or_assign(key, std::forward<Value>(value));
    }

    // Shuffles in place with a fresh cryptographically strong byte source from the application.
    template <class List>
    static void Shuffle(List& list, const engine::Application& app)
    {
        const std::unique_ptr<engine::ByteSource> source = app.CreateByteSource();
        Shuffle(list, *source);
    }

    // Fisher-Yates from the back, each index drawn from whole random bytes with rejection against
    // modulo bias: with n items left, a draw b is kept only when b < n * floor(255 / n).
    // Lists of more than 255 items draw two bytes (big-endian) per index against 65535 in place of
    // 255, and so on, until n items fit; so every list size shuffles without bias. A list of 0 or 1
    // item draws nothing.
    template <class List>
    static void Shuffle(List& list, engine::ByteSource& source)
    {
        using std::swap;
        for (std::size_t n = list.size(); n > 1;) {
            const std::size_t k = static_cast<std::size_t>(UnbiasedIndex(static_cast<std::uint64_t>(n), source));
            --n;
            swap(list[k], list[n]);
        }
    }

    // A fixed permutation: for each i, swaps the item at i with the one at indices[i].
    template <class List>
    static void Shuffle(List& list, const std::vector<int>& indices)
    {
        using std::swap;
        for (std::size_t i = 0; i < indices.size(); ++i) swap(list[i], list[static_cast<std::size_t>(indices[i])]);
    }

private:
    // A uniform index in [0, n) for n >= 2.
    static std::uint64_t UnbiasedIndex(std::uint64_t n, engine::ByteSource& source)
    {
        std::uint64_t largest = 255;  // the largest value the drawn bytes can hold
        int bytes = 1;
        while (largest < n && bytes < 8) {
            largest = (largest << 8u) | 0xFFu;
            ++bytes;
        }
        const std::uint64_t limit = n * (largest / n);
        for (;;) {
            std::uint64_t b = 0;
            for (int i = 0; i < bytes; ++i) b = (b << 8u) | source.NextByte();
            if (b < limit) return b % n;
        }
    }
};
