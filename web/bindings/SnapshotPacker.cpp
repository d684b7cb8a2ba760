/*
 * Packs one render snapshot per call into a float array, a parallel id array and a JSON text of
 * what differs from the previous pack. Pack fills the numeric arrays afresh each time, and
 * compares everything else with copies kept from earlier packs, updating a copy whenever it lists
 * the change. Since each text builds on the ones before it, the receiver has to apply them in
 * order; Reset drops the copies so that the next pack describes the scene from nothing. The
 * helpers at the top compare snapshot parts field by field and turn them into JSON, with a direct
 * text writer for packs in which only texture rows changed.
 */
#include "web/bindings/SnapshotPacker.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// The texts json::dump writes for a float, an id and a string, without building a value: the
// common frame changes only the scrolling textures' placements, and a tree for that one list cost
// more than the rest of the pack.
void AppendNumber(std::string& out, float value)
{
    const double v = value;  // a json number holds the float as a double, and prints that
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    // to_chars gives back the end of the text and writes no terminating zero, so the length comes
    // from the pointer difference. Whole numbers keep a decimal part: 1.0f is written as 1.0, and
    // 0.1f as 0.10000000149011612 because the widened double is what gets printed.
    char buffer[64];
    const char* end = nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, v);
    out.append(buffer, static_cast<std::size_t>(end - buffer));
}

void AppendNumber(std::string& out, std::uint32_t value)
{
    // The largest 32-bit value, 4294967295, has ten digits, so 16 chars always suffice and the
    // result's error code needs no check.
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, static_cast<std::size_t>(result.ptr - buffer));
}

// Scans first and appends only afterwards, so when a byte needs care nothing has been written yet
// and the json dump can supply the whole string, quotes included. Plain ASCII names take the cheap
// path of a straight copy between quotes.
void AppendString(std::string& out, const std::string& text)
{
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x80 || c == '"' || c == '\\') {  // escapes or UTF-8 to check
            out += json(text).dump(-1, ' ', false, json::error_handler_t::replace);
            return;
        }
    }
    out += '"';
    out += text;
    out += '"';
}

bool SameColor(const engine::Color& a, const engine::Color& b) { return a == b; }

// Compares position by position, so the same parameters in another order count as a change and are
// sent again.
bool SameParameters(const std::vector<SnapshotParameter>& a, const std::vector<SnapshotParameter>& b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].value != b[i].value) return false;
    return true;
}

// Every field that Pack writes for a UI element has to be compared here; one left out would change
// on screen only when some other field changed too.
bool SameElement(const SnapshotUiElement& a, const SnapshotUiElement& b)
{
    return a.id == b.id && a.kind == b.kind && a.x == b.x && a.y == b.y && a.width == b.width &&
           a.height == b.height && a.sprite == b.sprite && a.text == b.text && a.fontSize == b.fontSize && a.align == b.align &&
           a.fill == b.fill && SameColor(a.color, b.color) && a.interactable == b.interactable;
}

bool SameUi(const std::vector<SnapshotUiElement>& a, const std::vector<SnapshotUiElement>& b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!SameElement(a[i], b[i])) return false;
    return true;
}

bool SameVector(const engine::Vector3& a, const engine::Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool SameRotation(const engine::Quaternion& a, const engine::Quaternion& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

bool SameLine(const SnapshotLine& a, const SnapshotLine& b)
{
    if (a.id != b.id || a.startWidth != b.startWidth || a.endWidth != b.endWidth || !SameColor(a.color, b.color) ||
        a.points.size() != b.points.size())
        return false;
    for (std::size_t i = 0; i < a.points.size(); ++i)
        if (!SameVector(a.points[i], b.points[i])) return false;
    return true;
}

bool SameSprite(const SnapshotSprite& a, const SnapshotSprite& b)
{
    return a.id == b.id && a.sprite == b.sprite && SameVector(a.position, b.position) &&
           SameRotation(a.rotation, b.rotation) && a.width == b.width && a.height == b.height &&
           SameColor(a.color, b.color) && a.flipX == b.flipX && a.flipY == b.flipY;
}

// Particle counts change every frame; the client only needs where effects play.
bool SameEffect(const SnapshotEffect& a, const SnapshotEffect& b)
{
    return a.id == b.id && a.playing == b.playing && SameVector(a.position, b.position);
}

bool SameCamera(const SnapshotCamera& a, const SnapshotCamera& b)
{
    return SameVector(a.position, b.position) && SameRotation(a.rotation, b.rotation) && a.verticalFov == b.verticalFov &&
           a.orthographic == b.orthographic && a.orthographicSize == b.orthographicSize && a.nearClip == b.nearClip &&
           a.farClip == b.farClip;
}

bool SameView(const SnapshotView& a, const SnapshotView& b) { return a.target == b.target && SameCamera(a.camera, b.camera); }

// Exact float comparison, so the smallest scroll step counts as a move. A NaN never equals itself
// and therefore counts as moved at each pack.
bool SameTexture(const engine::Vector2& offset, const engine::Vector2& scale, const engine::Vector2& knownOffset,
                 const engine::Vector2& knownScale)
{
    return offset.x == knownOffset.x && offset.y == knownOffset.y && scale.x == knownScale.x && scale.y == knownScale.y;
}

// Order matters: two lists with the same items in a different order are unequal, and the caller
// then sends the whole list again.
template <class T, class Same>
bool SameList(const std::vector<T>& a, const std::vector<T>& b, Same same)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!same(a[i], b[i])) return false;
    return true;
}

json Xyz(const engine::Vector3& v) { return json::array({v.x, v.y, v.z}); }

const char* KindName(SnapshotUiKind kind)
{
    switch (kind) {
        case SnapshotUiKind::Panel: return "panel";
        case SnapshotUiKind::Image: return "image";
        case SnapshotUiKind::Text: return "text";
        case SnapshotUiKind::Button: return "button";
        case SnapshotUiKind::Fill: return "fill";
    }
    // Reached only for a value outside the enumerators; the cases above have no default.
    return "panel";
}

// Used for the cameras in the views list only; the main camera travels in the float header
// instead.
json Camera(const SnapshotCamera& c)
{
    return {{"position", Xyz(c.position)},
            {"rotation", json::array({c.rotation.x, c.rotation.y, c.rotation.z, c.rotation.w})},
            {"fov", c.verticalFov},
            {"orthographic", c.orthographic},
            {"size", c.orthographicSize},
            {"near", c.nearClip},
            {"far", c.farClip}};
}

json Rgba(const engine::Color& c) { return json::array({c.r, c.g, c.b, c.a}); }

json Sound(const engine::SoundRecord& s)
{
    return {{"voice", s.voice}, {"source", s.source}, {"clip", s.clip}, {"volume", s.volume},
            {"loop", s.loop},   {"muted", s.muted}};
}

}  // namespace

// The ids forgotten here will not show up under "removed" later, so the receiver has to start from
// an empty scene as well. lastMuted_ needs no clearing because uiSent_ = false forces the mute
// state out, and generation_ can run on because no entry is left to compare with it.
void SnapshotPacker::Reset()
{
    known_.clear();
    knownMeshes_.clear();
    lastUi_.clear();
    lastLines_.clear();
    lastSprites_.clear();
    lastEffects_.clear();
    lastViews_.clear();
    uiSent_ = false;
}

void SnapshotPacker::Pack(const RenderSnapshot& snapshot)
{
    const std::size_t count = snapshot.objects.size();
    // Sized before the data pointer is taken, since resize may move the storage; pointers into
    // floats_ or ids_ from an earlier pack may be stale after this. Two objects need 16 + 2 * 14 =
    // 44 floats, and the writes below must add up to exactly that, in the order the header
    // documents.
    floats_.resize(kHeaderFloats + count * kObjectFloats);
    ids_.resize(count);

    float* f = floats_.data();
    const SnapshotCamera& camera = snapshot.camera;
    *f++ = static_cast<float>(count);
    *f++ = snapshot.time;
    *f++ = static_cast<float>(snapshot.screenWidth);
    *f++ = static_cast<float>(snapshot.screenHeight);
    *f++ = camera.position.x;
    *f++ = camera.position.y;
    *f++ = camera.position.z;
    *f++ = camera.rotation.x;
    *f++ = camera.rotation.y;
    *f++ = camera.rotation.z;
    *f++ = camera.rotation.w;
    *f++ = camera.verticalFov;
    *f++ = camera.orthographic ? 1.0f : 0.0f;
    *f++ = camera.orthographicSize;
    *f++ = camera.nearClip;
    *f++ = camera.farClip;

    // Indexing a null json makes it an object, and push_back on a null entry makes that an array,
    // so a key exists only once something is written to it. Reading a key with [] just to look
    // would create it and defeat the is_null tests at the end.
    json changes;  // stays null unless something changed
    textureChanges_.clear();  // listed in "textures" at the end
    // Each entry met in this pack is stamped with the new number; those still carrying an older
    // one are gone from the snapshot. Only equality is tested, and survivors always carry the
    // previous number, so wrapping round does no harm.
    ++generation_;
    for (std::size_t i = 0; i < count; ++i) {
        const SnapshotObject& o = snapshot.objects[i];
        // Index i ties the arrays together: ids_[i] belongs to the 14 floats starting at 16 + 14 *
        // i, so object 2 starts at float 44.
        ids_[i] = o.id;
        *f++ = o.position.x;
        *f++ = o.position.y;
        *f++ = o.position.z;
        *f++ = o.rotation.x;
        *f++ = o.rotation.y;
        *f++ = o.rotation.z;
        *f++ = o.rotation.w;
        *f++ = o.scale.x;
        *f++ = o.scale.y;
        *f++ = o.scale.z;
        *f++ = o.color.r;
        *f++ = o.color.g;
        *f++ = o.color.b;
        *f++ = o.color.a;

        auto [it, added] = known_.try_emplace(o.id);
        Known& known = it->second;
        known.seen = generation_;
        // The added test makes a new object appear under "models" even when its model name is
        // empty and equals the default in Known.
        if (added || known.model != o.model) {
            known.model = o.model;
            changes["models"].push_back(json::array({o.id, o.model}));
        }
        // A new object with mesh 0 is not listed, as 0 is the default; a known one going from 5
        // back to 0 is listed with 0.
        if (added ? o.mesh != 0 : known.mesh != o.mesh) {
            known.mesh = o.mesh;
            changes["objectMeshes"].push_back(json::array({o.id, o.mesh}));
        }
        // A new entry starts with no parameters, so an object without them stays silent. Otherwise
        // the full set is sent, not just the values that differ, and losing the last parameter
        // sends an empty object.
        if (!SameParameters(known.parameters, o.parameters)) {
            known.parameters = o.parameters;
            json values = json::object();
            for (const SnapshotParameter& p : o.parameters) values[p.name] = p.value;
            changes["parameters"].push_back(json::array({o.id, std::move(values)}));
        }
        // A new object tells its material when it has one; a known one when the material or
        // its texture's placement changed (scrolling water: every frame).
        const bool textureKnown = added ? o.material.empty() && SameTexture(o.textureOffset, o.textureScale, {}, {1.0f, 1.0f})
                                        : known.material == o.material &&
                                              SameTexture(o.textureOffset, o.textureScale, known.textureOffset, known.textureScale);
        if (!textureKnown) {
            known.material = o.material;
            known.textureOffset = o.textureOffset;
            known.textureScale = o.textureScale;
            // Only the index is kept, because whether the rows go into the tree or straight into
            // text is known only after all other changes are collected.
            textureChanges_.push_back(i);
        }
    }
    for (auto it = known_.begin(); it != known_.end();) {
        if (it->second.seen == generation_) {
            ++it;
            continue;
        }
        // The id has to be read before erase destroys the entry; erase then returns the next
        // iterator. After the loop known_ holds just the ids of this snapshot.
        changes["removed"].push_back(it->first);
        it = known_.erase(it);
    }

    // Shapes travel when a mesh is new to the client or its version moved; a mesh no object draws
    // any more is dropped so the client can free it.
    for (const SnapshotMesh& m : snapshot.meshes) {
        auto [it, added] = knownMeshes_.try_emplace(m.id);
        KnownMesh& known = it->second;
        known.seen = generation_;
        // The added test matters for a new mesh whose version is 0, which equals the default.
        // Vertices that change without a new version are not noticed.
        if (!added && known.version == m.version) continue;
        known.version = m.version;
        json vertices = json::array();
        // Flattened to x, y, z in a row: 4 vertices give 12 numbers.
        for (const engine::Vector3& v : m.vertices) {
            vertices.push_back(v.x);
            vertices.push_back(v.y);
            vertices.push_back(v.z);
        }
        changes["meshes"].push_back({{"id", m.id}, {"vertices", std::move(vertices)}, {"triangles", m.triangles}});
    }
    for (auto it = knownMeshes_.begin(); it != knownMeshes_.end();) {
        if (it->second.seen == generation_) {
            ++it;
            continue;
        }
        changes["meshesRemoved"].push_back(it->first);
        it = knownMeshes_.erase(it);
    }

    // Read before the UI block sets uiSent_, because the lines, sprites, effects, views and mute
    // checks below still need to know that this is the first pack.
    const bool first = !uiSent_;
    if (first || !SameUi(lastUi_, snapshot.ui)) {
        uiSent_ = true;
        lastUi_ = snapshot.ui;
        // Assigning an empty array creates the key even with no elements, which is how the
        // receiver learns that the list became empty.
        json& ui = changes["ui"] = json::array();
        for (const SnapshotUiElement& e : snapshot.ui)
            ui.push_back({{"id", e.id},
                          {"kind", KindName(e.kind)},
                          {"x", e.x},
                          {"y", e.y},
                          {"w", e.width},
                          {"h", e.height},
                          {"sprite", e.sprite},
                          {"text", e.text},
                          {"fontSize", e.fontSize},
                          {"align", e.align},
                          {"fill", e.fill},
                          {"color", Rgba(e.color)},
                          {"interactable", e.interactable}});
    }
    if (first || !SameList(lastLines_, snapshot.lines, SameLine)) {
        lastLines_ = snapshot.lines;
        json& lines = changes["lines"] = json::array();
        for (const SnapshotLine& l : snapshot.lines) {
            json points = json::array();
            for (const engine::Vector3& p : l.points) {
                points.push_back(p.x);
                points.push_back(p.y);
                points.push_back(p.z);
            }
            lines.push_back({{"id", l.id}, {"points", std::move(points)}, {"startWidth", l.startWidth},
                             {"endWidth", l.endWidth}, {"color", Rgba(l.color)}});
        }
    }
    if (first || !SameList(lastSprites_, snapshot.sprites, SameSprite)) {
        lastSprites_ = snapshot.sprites;
        json& sprites = changes["sprites"] = json::array();
        for (const SnapshotSprite& s : snapshot.sprites)
            sprites.push_back({{"id", s.id},
                               {"sprite", s.sprite},
                               {"position", Xyz(s.position)},
                               {"rotation", json::array({s.rotation.x, s.rotation.y, s.rotation.z, s.rotation.w})},
                               {"w", s.width},
                               {"h", s.height},
                               {"color", Rgba(s.color)},
                               {"flipX", s.flipX},
                               {"flipY", s.flipY}});
    }
    if (first || !SameList(lastEffects_, snapshot.effects, SameEffect)) {
        lastEffects_ = snapshot.effects;
        json& effects = changes["effects"] = json::array();
        for (const SnapshotEffect& e : snapshot.effects)
            effects.push_back({{"id", e.id}, {"position", Xyz(e.position)}, {"playing", e.playing}});
    }
    // Views are sent whole when a camera moved or one came or went; none left sends an empty list once.
    if (first ? !snapshot.views.empty() : !SameList(lastViews_, snapshot.views, SameView)) {
        // Unlike the other lists, an empty one is not sent on the first pack.
        lastViews_ = snapshot.views;
        json& views = changes["views"] = json::array();
        for (const SnapshotView& v : snapshot.views) views.push_back({{"target", v.target}, {"camera", Camera(v.camera)}});
    }
    // Sent on the first pack even when false, so the receiver never has to assume a starting
    // state.
    if (first || lastMuted_ != snapshot.muted) {
        lastMuted_ = snapshot.muted;
        changes["muted"] = snapshot.muted;
    }
    // Vibrations, clips and sounds are events, not state: they are passed on without comparison,
    // so packing the same snapshot twice would report them twice.
    for (int ms : snapshot.vibrations) changes["vibrations"].push_back(ms);
    for (const SnapshotClip& c : snapshot.clipsStarted)
        changes["clips"].push_back(json::array({c.object, c.clip, c.loop}));
    for (const engine::SoundRecord& s : snapshot.soundsStarted) changes["soundsStarted"].push_back(Sound(s));
    for (const engine::SoundRecord& s : snapshot.soundsStopped) changes["soundsStopped"].push_back(s.voice);

    changes_.clear();
    // Valid only after every other section has had its chance to write to changes. One object
    // gives, for example, {"textures":[[7,"water",0.5,0.0,1.0,1.0]]}.
    if (changes.is_null() && !textureChanges_.empty()) {
        // Only textures moved: the same text as the tree below would dump, written straight out.
        changes_ += "{\"textures\":[";
        for (const std::size_t i : textureChanges_) {
            const SnapshotObject& o = snapshot.objects[i];
            // The last character is '[' only before the first row; after a row it is ']', so a
            // comma is due.
            if (changes_.back() != '[') changes_ += ',';
            changes_ += '[';
            AppendNumber(changes_, o.id);
            changes_ += ',';
            AppendString(changes_, o.material);
            for (const float v : {o.textureOffset.x, o.textureOffset.y, o.textureScale.x, o.textureScale.y}) {
                changes_ += ',';
                AppendNumber(changes_, v);
            }
            changes_ += ']';
        }
        changes_ += "]}";
        return;
    }
    // Same row layout as the direct path above: id, material, offset x and y, scale x and y. The
    // two must be changed together.
    for (const std::size_t i : textureChanges_) {
        const SnapshotObject& o = snapshot.objects[i];
        changes["textures"].push_back(
            json::array({o.id, o.material, o.textureOffset.x, o.textureOffset.y, o.textureScale.x, o.textureScale.y}));
    }
    // NaN and infinities dump as null (the client reads null as 0); bad UTF-8 in a text is replaced.
    if (!changes.is_null()) changes_ = changes.dump(-1, ' ', false, json::error_handler_t::replace);
}
