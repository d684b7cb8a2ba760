#pragma once
// The UI's component kinds, as Component::kindBits: the walk that draws and hit-tests the UI each
// frame looks at every component of every UI object, and reads these bits instead of trying a
// dynamic_cast per kind.
#include <cstdint>

namespace engine {

namespace UiKind {
inline constexpr std::uint8_t kRectTransform = 1u << 0;
inline constexpr std::uint8_t kGraphic = 1u << 1;
inline constexpr std::uint8_t kImage = 1u << 2;
inline constexpr std::uint8_t kText = 1u << 3;
inline constexpr std::uint8_t kButton = 1u << 4;
inline constexpr std::uint8_t kCanvasGroup = 1u << 5;
inline constexpr std::uint8_t kCanvas = 1u << 6;
}  // namespace UiKind

}  // namespace engine
