/*
 * Keeps the layer name table and turns layer names into mask bits.
 */
#include "engine/physics/LayerMask.h"

#include <array>

namespace engine {

namespace {
std::array<std::string, LayerMask::kLayerCount>& Names()
{
    // Built on first use, so it is ready even for calls made during static initialisation.
    static std::array<std::string, LayerMask::kLayerCount> names{"Default"};
    return names;
}
}  // namespace

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names)
{
    LayerMask m;
    for (std::string_view name : names) m.value |= Layer(NameToLayer(name)).value;
    return m;
}

void LayerMask::SetLayerName(int layer, std::string name)
{
    if (layer >= 0 && layer < kLayerCount) Names()[static_cast<std::size_t>(layer)] = std::move(name);
}

int LayerMask::NameToLayer(std::string_view name)
{
    // Layers without a name hold empty strings, so an empty name would otherwise match the first
    // of them.
    if (name.empty()) return -1;
    const auto& names = Names();
    // The lowest layer wins when two share a name.
    for (int i = 0; i < kLayerCount; ++i)
        if (names[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer)
{
    return layer >= 0 && layer < kLayerCount ? Names()[static_cast<std::size_t>(layer)] : std::string();
}

}  // namespace engine
