#pragma once
// A set of layers (0..31) as a bit mask: bit n stands for layer n, the layer of a game object
// (GameObject::layer). Queries only see shapes whose object's layer is in the mask; an object
// on a layer outside 0..31 is in no mask.
//
// Layer names are an optional table that content fills once (SetLayerName); layer 0 is "Default".
// The table is shared by every scene of the process.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
    static constexpr int kLayerCount = 32;

    std::uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(std::uint32_t bits) : value(bits) {}  // NOLINT: a mask reads as its bits

    static constexpr LayerMask Everything() { return LayerMask(0xFFFFFFFFu); }
    static constexpr LayerMask Nothing() { return LayerMask(0u); }
    // The mask of a single layer; empty for a layer outside 0..31.
    static constexpr LayerMask Layer(int layer) {
        return layer >= 0 && layer < kLayerCount ? LayerMask(1u << layer) : LayerMask();
    }
    // Masks by layer number or by layer name (unknown names and numbers add nothing).
    static constexpr LayerMask GetMask(std::initializer_list<int> layers) {
        LayerMask m;
        for (int layer : layers) m.value |= Layer(layer).value;
        return m;
    }
    static LayerMask GetMask(std::initializer_list<std::string_view> names);

    constexpr bool Contains(int layer) const { return (value & Layer(layer).value) != 0; }
    constexpr LayerMask With(int layer) const { return LayerMask(value | Layer(layer).value); }
    constexpr LayerMask Without(int layer) const { return LayerMask(value & ~Layer(layer).value); }

    // The name table. NameToLayer gives -1 for an unknown name; LayerToName "" for an unnamed layer.
    static void SetLayerName(int layer, std::string name);
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
};

constexpr bool operator==(LayerMask a, LayerMask b) { return a.value == b.value; }
constexpr bool operator!=(LayerMask a, LayerMask b) { return a.value != b.value; }
constexpr LayerMask operator|(LayerMask a, LayerMask b) { return LayerMask(a.value | b.value); }
constexpr LayerMask operator&(LayerMask a, LayerMask b) { return LayerMask(a.value & b.value); }
constexpr LayerMask operator~(LayerMask a) { return LayerMask(~a.value); }

}  // namespace engine
