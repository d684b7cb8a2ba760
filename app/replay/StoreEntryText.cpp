/*
 * Builds entry text piece by piece at the end of the caller's string, with strings and finite
 * floats going through one JSON writer so that escaping and number format agree.
 */
#include "app/replay/StoreEntryText.h"

#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <type_traits>
#include <variant>

#include "engine/util/FloatText.h"

namespace store_entry_text {

namespace {

using Json = nlohmann::json;

std::string Dump(const Json& json, BadUtf8 badUtf8)
{
    return json.dump(-1, ' ', false, badUtf8 == BadUtf8::Fail ? Json::error_handler_t::strict : Json::error_handler_t::replace);
}

}  // namespace

void AppendFloat(std::string& out, float value)
{
    // Widening 0.1f straight to double would print 0.10000000149011612; the double nearest the
    // text "0.1" prints as 0.1.
    const std::string text = engine::ShortestFloatText(value);
    // Through the JSON writer: 540 is written 540.0, so it reads back as a number with a point.
    if (std::isfinite(value)) out += Dump(Json(std::strtod(text.c_str(), nullptr)), BadUtf8::Fail);
    else out.append(1, '"').append(text).append(1, '"');
}

void AppendEntry(std::string& out, const engine::StoreEntry& entry, BadUtf8 badUtf8)
{
    out += '[' + Dump(Json(entry.key), badUtf8) + ',';
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, int>) out += "\"int\"," + std::to_string(v);
            else if constexpr (std::is_same_v<V, float>) out += "\"float\",", AppendFloat(out, v);
            else out += "\"string\"," + Dump(Json(v), badUtf8);
        },
        entry.value);
    out += ']';
}

}  // namespace store_entry_text
