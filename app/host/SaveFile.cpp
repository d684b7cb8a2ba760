/*
 * Turns a list of store entries into JSON text, reads such text back, and loads a list into a
 * key-value store. Writing sorts by key and puts one entry on a line, so the order of the input's
 * distinct keys does not change the text. Reading checks the whole text before returning and
 * throws SaveFileError at the first rule broken. It never touches a store, so a caller that parses
 * first and replaces second keeps its old data when the text is refused.
 */
#include "app/host/SaveFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <type_traits>
#include <variant>

#include "app/replay/ReplayFile.h"
#include "app/replay/StoreEntryText.h"

namespace {

using Json = nlohmann::json;

std::string Dump(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::strict); }

// Marked noreturn because FloatOf ends in this call with no return value after it.
[[noreturn]] void Fail(const std::string& what) { throw SaveFileError("this is not a save Lasso Ranch can read: " + what); }

std::string KeyProblem(const std::string& key)
{
    if (key.empty()) return "a key is empty";
    if (key.size() > SaveFile::kMaxKeyBytes)
        return "the key \"" + key.substr(0, 40) + "...\" is longer than " + std::to_string(SaveFile::kMaxKeyBytes) + " bytes";
    // The cast matters where char is signed: the bytes of a non-ASCII UTF-8 letter would be
    // negative there, and so count as below 0x20.
    for (const char c : key)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return "the key " + Dump(Json(key)) + " holds a control character";
    return {};
}

float FloatOf(const Json& value, const std::string& what)
{
    if (value.is_number()) {
        const float f = ReplayFile::FloatFromText(value.get<double>());
        if (!std::isfinite(f)) Fail(what + " is beyond a float's range");  // the file's own text gives "inf"
        return f;
    }
    // JSON has no literal for these three values, so they travel as strings. Other strings fall
    // through to the failure below.
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        if (text == "nan") return std::numeric_limits<float>::quiet_NaN();
        if (text == "inf") return std::numeric_limits<float>::infinity();
        if (text == "-inf") return -std::numeric_limits<float>::infinity();
    }
    Fail(what + " must be a number (or \"nan\", \"inf\", \"-inf\")");
}

}  // namespace

std::string SaveFile::Write(const std::vector<engine::StoreEntry>& entries)
{
    std::vector<engine::StoreEntry> sorted;
    sorted.reserve(entries.size());
    for (const engine::StoreEntry& entry : entries) sorted.push_back(entry);
    // Stable: of a key listed twice the later entry stays last, and the last one holds.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.key < b.key; });

    std::string text = "{\"format\":\"" + std::string(kFormat) + "\",\"version\":" + std::to_string(kVersion) + ",\"entries\":[";
    bool first = true;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const engine::StoreEntry& entry = sorted[i];
        // Equal keys are neighbours after the sort, and all but the last are skipped: a=1, a=2,
        // b=3 writes a=2 and b=3.
        if (i + 1 < sorted.size() && sorted[i + 1].key == entry.key) continue;
        // A flag rather than i == 0, since the entry at index 0 may itself be skipped as a
        // duplicate.
        text += first ? "\n" : ",\n";
        first = false;
        store_entry_text::AppendEntry(text, entry, store_entry_text::BadUtf8::Fail);
    }
    return text + (first ? "]}\n" : "\n]}\n");
}

std::vector<engine::StoreEntry> SaveFile::Parse(const std::string& text)
{
    if (text.size() > kMaxFileBytes) Fail("the file is larger than " + std::to_string(kMaxFileBytes >> 20) + " MB");
    // With exceptions off, bad JSON comes back as a discarded value, so the caller gets
    // SaveFileError and not the library's own exception.
    const Json file = Json::parse(text, nullptr, false);
    if (file.is_discarded()) Fail("the file is not JSON");
    // The object test must come first, because value() throws on other types. A missing field
    // reads as null, which fails the comparison.
    if (!file.is_object() || file.value("format", Json()) != Json(kFormat))
        Fail("the file has no \"format\":\"" + std::string(kFormat) + "\"");
    const Json version = file.value("version", Json());
    if (version != Json(kVersion))
        Fail("version " + Dump(version) + " is not one this game reads (it reads " + std::to_string(kVersion) + ")");
    // Runs after the version check, so a file of another version is refused for its version and
    // not for a field unknown here.
    for (const auto& [name, value] : file.items())
        if (name != "format" && name != "version" && name != "entries") Fail("unknown field " + Dump(Json(name)));
    const Json entries = file.value("entries", Json());
    if (!entries.is_array()) Fail("\"entries\" must be a list of [key, type, value]");
    if (entries.size() > kMaxEntries) Fail("more than " + std::to_string(kMaxEntries) + " entries");

    std::vector<engine::StoreEntry> out;
    out.reserve(entries.size());
    for (const Json& entry : entries) {
        if (!entry.is_array() || entry.size() != 3 || !entry[0].is_string() || !entry[1].is_string())
            Fail("each entry must be [key, \"int\"|\"float\"|\"string\", value]");
        const std::string key = entry[0].get<std::string>();
        if (const std::string problem = KeyProblem(key); !problem.empty()) Fail(problem);
        const std::string type = entry[1].get<std::string>();
        const Json& value = entry[2];
        const std::string what = "the value of " + Dump(Json(key));
        if (type == "int") {
            // The unsigned test catches what the signed range misses: 18446744073709551615 read as
            // int64 becomes -1, which would pass. 3.0 is refused too, being stored as a
            // floating-point number.
            if (!value.is_number_integer() || value.get<std::int64_t>() < std::numeric_limits<std::int32_t>::min() ||
                value.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max() ||
                (value.is_number_unsigned() && value.get<std::uint64_t>() > std::numeric_limits<std::int32_t>::max()))
                Fail(what + " must be a whole number that fits 32 bits");
            out.push_back({key, static_cast<int>(value.get<std::int64_t>())});
        } else if (type == "float") {
            out.push_back({key, FloatOf(value, what)});
        } else if (type == "string") {
            if (!value.is_string()) Fail(what + " must be a string");
            if (value.get_ref<const std::string&>().size() > kMaxStringBytes)
                Fail(what + " is longer than " + std::to_string(kMaxStringBytes) + " bytes");
            out.push_back({key, value.get<std::string>()});
        } else {
            Fail("the type of " + Dump(Json(key)) + " must be \"int\", \"float\" or \"string\", not " + Dump(Json(type)));
        }
    }
    // Sorting brings equal keys together for the check below. Unlike Write, which keeps the last
    // of them, a repeated key is refused here; the result is in key order, not file order.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    for (std::size_t i = 1; i < out.size(); ++i)
        if (out[i].key == out[i - 1].key) Fail("the key " + Dump(Json(out[i].key)) + " is listed twice");
    return out;
}

void SaveFile::Replace(engine::KeyValueStore& store, const std::vector<engine::StoreEntry>& entries)
{
    // Clearing first means keys absent from the list do not survive.
    store.DeleteAll();
    for (const engine::StoreEntry& entry : entries) {
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                // The type held in the variant picks the setter; whatever is neither int nor float
                // goes to SetString, so a new alternative needs its own branch.
                if constexpr (std::is_same_v<V, int>) store.SetInt(entry.key, v);
                else if constexpr (std::is_same_v<V, float>) store.SetFloat(entry.key, v);
                else store.SetString(entry.key, v);
            },
            entry.value);
    }
    store.EndFrame();
}
