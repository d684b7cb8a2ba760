#pragma once
// The range the game can reach for each saved number it reads. Checked once before a scene reads
// the store: a value outside its range (a damaged or edited save) is clamped into it and written
// back, with one line on the error stream per value, so no saved count can drive unbounded work
// or index outside a list.
//
// Booleans are not listed: any stored integer has a meaning for them (1 is true, anything else false).
#include <iosfwd>
#include <string>
#include <vector>

namespace engine {
class KeyValueStore;
}

class SaveBounds {
public:
    struct IntBound {
        std::string key;  // the full store key
        int min;
        int max;
    };
    struct FloatBound {
        std::string key;
        float min;  // also what a stored NaN becomes
        float max;
    };

    // Bounds with min > max are kept as [min, min].
    void AddInt(std::string key, int min, int max);
    void AddFloat(std::string key, float min, float max);

    const std::vector<IntBound>& intBounds() const { return ints_; }
    const std::vector<FloatBound>& floatBounds() const { return floats_; }
    const IntBound* FindInt(const std::string& key) const;
    const FloatBound* FindFloat(const std::string& key) const;

    // Clamps every listed value the store holds into its range, writing each clamped value back and
    // reporting it as "lasso: saved <key> = <value> is out of range [<min>, <max>]; using <clamped>".
    // Absent keys and values of another type are left alone (the game reads its default for them).
    // Returns how many values were clamped.
    int Clamp(engine::KeyValueStore& store, std::ostream& report) const;

private:
    std::vector<IntBound> ints_;
    std::vector<FloatBound> floats_;
};
