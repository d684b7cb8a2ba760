// The per-frame transfer to the browser: a float block in a fixed layout every frame, and a
// changes text that is empty unless the client has something new to learn.
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "web/bindings/SnapshotPacker.h"

using nlohmann::json;

namespace {

// Fills in identity, model and place; everything else keeps the snapshot's defaults, which some
// tests rely on to mean a plain object.
SnapshotObject Object(std::uint32_t id, const char* model, engine::Vector3 position = {})
{
    SnapshotObject o;
    o.id = id;
    o.model = model;
    o.position = position;
    return o;
}

struct PackerTest : testing::Test {
    SnapshotPacker packer;
    RenderSnapshot snapshot;

    // Packs one frame and returns its changes parsed, or a null value if the text was empty. A
    // null result therefore means the client had nothing new to learn. Each call counts as a
    // frame, so what it reports is not reported by the next.
    json Pack()
    {
        packer.Pack(snapshot);
        return packer.changes().empty() ? json() : json::parse(packer.changes());
    }
    // Points into the packer's own buffer, so the values have to be read before the next Pack. The
    // index is not checked.
    const float* ObjectFloats(std::size_t index) const
    {
        return packer.floats().data() + SnapshotPacker::kHeaderFloats + index * SnapshotPacker::kObjectFloats;
    }
};

TEST_F(PackerTest, FloatsFollowTheDocumentedLayout)
{
    snapshot.time = 2.5f;
    snapshot.screenWidth = 1170;
    snapshot.screenHeight = 2532;
    snapshot.camera.position = {1.0f, 2.0f, 3.0f};
    snapshot.camera.rotation = {0.0f, 0.6f, 0.0f, 0.8f};
    snapshot.camera.verticalFov = 40.0f;
    snapshot.camera.orthographic = true;
    snapshot.camera.orthographicSize = 7.0f;
    snapshot.objects = {Object(5, "Cow", {1.0f, 2.0f, 3.0f}), Object(9, "Rhino", {-4.0f, 0.0f, 8.0f})};
    snapshot.objects[1].rotation = {0.0f, 0.0f, 0.6f, 0.8f};
    snapshot.objects[1].scale = {2.0f, 3.0f, 4.0f};
    snapshot.objects[1].color = {0.1f, 0.2f, 0.3f, 0.4f};
    packer.Pack(snapshot);

    const std::vector<float>& f = packer.floats();
    // With 16 header floats and 14 per object, two objects make 44 floats.
    ASSERT_EQ(f.size(), std::size_t(SnapshotPacker::kHeaderFloats + 2 * SnapshotPacker::kObjectFloats));
    const std::vector<float> header(f.begin(), f.begin() + SnapshotPacker::kHeaderFloats);
    // In order: object count, time, screen size, camera position, rotation, field of view, the
    // orthographic flag as 1 and its size. The last two values are not set above and come from the
    // camera's defaults.
    EXPECT_EQ(header, (std::vector<float>{2, 2.5f, 1170, 2532, 1, 2, 3, 0, 0.6f, 0, 0.8f, 40, 1, 7, 0.3f, 500}));
    // The second object's block starts at float 30, after the header and one object: position,
    // rotation, scale, then colour.
    const float* rhino = ObjectFloats(1);
    EXPECT_EQ(std::vector<float>(rhino, rhino + SnapshotPacker::kObjectFloats),
              (std::vector<float>{-4, 0, 8, 0, 0, 0.6f, 0.8f, 2, 3, 4, 0.1f, 0.2f, 0.3f, 0.4f}));
    // Ids travel apart from the floats, as a 32-bit float cannot hold every 32-bit integer
    // exactly.
    EXPECT_EQ(packer.ids(), (std::vector<std::uint32_t>{5, 9}));
}

TEST_F(PackerTest, NamesTravelOnlyWhenNewOrChanged)
{
    snapshot.objects = {Object(1, "Cow"), Object(2, "Zebra")};
    json first = Pack();
    EXPECT_EQ(first["models"], json::parse(R"([[1,"Cow"],[2,"Zebra"]])"));
    EXPECT_EQ(first["ui"], json::array());  // the client learns the (empty) UI once

    // Moving is not a change: the floats carry it.
    snapshot.objects[0].position = {5.0f, 0.0f, 0.0f};
    EXPECT_TRUE(Pack().is_null());
    EXPECT_EQ(ObjectFloats(0)[0], 5.0f);

    // A new object, a renamed one, a vanished one.
    snapshot.objects = {Object(2, "Giraffe"), Object(3, "Hunter")};
    // Objects are matched by id and not by place in the list: 2 has a new name, 3 is new and 1 is
    // gone.
    json next = Pack();
    EXPECT_EQ(next["models"], json::parse(R"([[2,"Giraffe"],[3,"Hunter"]])"));
    EXPECT_EQ(next["removed"], json::parse("[1]"));
    EXPECT_FALSE(next.contains("ui"));

    // After a reset everything is told again.
    packer.Reset();
    // Neither object changed; both are listed because the packer forgot what it had told.
    EXPECT_EQ(Pack()["models"].size(), 2u);
}

TEST_F(PackerTest, UiTravelsWholeWhenAnyElementChanges)
{
    SnapshotUiElement cash;
    cash.id = 1;
    cash.kind = SnapshotUiKind::Text;
    cash.x = 10.0f;
    cash.y = 20.0f;
    cash.width = 300.0f;
    cash.height = 60.0f;
    cash.text = "$ 120";
    snapshot.ui = {cash};
    json first = Pack();
    ASSERT_EQ(first["ui"].size(), 1u);
    EXPECT_EQ(first["ui"][0]["kind"], "text");
    EXPECT_EQ(first["ui"][0]["text"], "$ 120");
    EXPECT_EQ(first["ui"][0]["h"], 60.0f);
    EXPECT_TRUE(Pack().is_null());

    snapshot.ui[0].text = "$ 125";
    // A change of one field sends the element list again, so the client can replace its UI instead
    // of merging.
    EXPECT_EQ(Pack()["ui"][0]["text"], "$ 125");
    snapshot.ui[0].fill = 0.5f;
    EXPECT_EQ(Pack()["ui"][0]["fill"], 0.5f);
    snapshot.ui.clear();
    // An empty array tells the client to clear its UI, whereas a missing key means that nothing
    // changed.
    EXPECT_EQ(Pack()["ui"], json::array());
}

TEST_F(PackerTest, ParametersClipsAndSoundsAreReportedTheFrameTheyHappen)
{
    snapshot.objects = {Object(4, "Cow")};
    snapshot.objects[0].parameters = {{"Speed", 1.5f}, {"Caught", 0.0f}};
    snapshot.clipsStarted = {{4, "Run", true}};
    engine::SoundRecord moo;
    moo.voice = 11;
    moo.clip = "Moo";
    moo.volume = 0.5f;
    snapshot.soundsStarted = {moo};
    snapshot.soundsStopped = {moo};
    json first = Pack();
    // Each entry pairs an object id with its parameters by name.
    EXPECT_EQ(first["parameters"], json::parse(R"([[4,{"Speed":1.5,"Caught":0.0}]])"));
    EXPECT_EQ(first["clips"], json::parse(R"([[4,"Run",true]])"));
    EXPECT_EQ(first["soundsStarted"][0]["clip"], "Moo");
    EXPECT_EQ(first["soundsStarted"][0]["volume"], 0.5f);
    // A stopped sound is named by its voice alone, the number the client got when it started.
    EXPECT_EQ(first["soundsStopped"], json::parse("[11]"));

    // Clips and sounds are events of a single frame, so they are cleared here as for a new frame.
    // Parameters are state: they stay in the snapshot and are compared with what was last sent.
    snapshot.clipsStarted.clear();
    snapshot.soundsStarted.clear();
    snapshot.soundsStopped.clear();
    EXPECT_TRUE(Pack().is_null());
    snapshot.objects[0].parameters[0].value = 2.0f;
    EXPECT_EQ(Pack()["parameters"][0][1]["Speed"], 2.0f);
}

TEST_F(PackerTest, BuiltMeshesTravelWhenNewOrReshapedAndAreDroppedWhenNoLongerDrawn)
{
    // One triangle, with version set by hand; the number goes up below together with the changed
    // vertices.
    SnapshotMesh cone{.id = 7, .version = 3, .vertices = {{0, 0, 0}, {-1, 0, 2}, {1, 0, 2}}, .triangles = {0, 1, 2}};
    snapshot.objects = {Object(1, ""), Object(2, "")};
    snapshot.objects[0].mesh = 7;
    snapshot.objects[1].mesh = 7;  // two objects, one shape
    snapshot.meshes = {cone};
    json first = Pack();
    EXPECT_EQ(first["objectMeshes"], json::parse("[[1,7],[2,7]]"));
    // Vertices are flattened to x, y, z in turn, and the shape is listed once although two objects
    // use it.
    EXPECT_EQ(first["meshes"], json::parse(R"([{"id":7,"vertices":[0,0,0,-1,0,2,1,0,2],"triangles":[0,1,2]}])"));

    EXPECT_TRUE(Pack().is_null());  // same version: nothing to say
    snapshot.meshes[0].version = 4;
    snapshot.meshes[0].vertices[1].x = -2.0f;
    json reshaped = Pack();
    // Vertex 1's x sits at flat index 3, after the three coordinates of vertex 0.
    EXPECT_EQ(reshaped["meshes"][0]["vertices"][3], -2.0f);
    // The objects still point at mesh 7, so only the shape itself is sent.
    EXPECT_FALSE(reshaped.contains("objectMeshes"));

    // The second object goes back to its model; then nobody draws the mesh.
    snapshot.objects[1].mesh = 0;
    // Mesh 0 means the object has no built mesh. Mesh 7 is still used by the first object and
    // stays.
    EXPECT_EQ(Pack()["objectMeshes"], json::parse("[[2,0]]"));
    snapshot.objects.pop_back();
    snapshot.objects[0].mesh = 0;
    // The mesh leaves the snapshot in the same frame as its last user, and the client is told to
    // drop both it and object 2.
    snapshot.meshes.clear();
    json gone = Pack();
    EXPECT_EQ(gone["meshesRemoved"], json::parse("[7]"));
    EXPECT_EQ(gone["removed"], json::parse("[2]"));

    // Told again after a reset.
    snapshot.objects[0].mesh = 7;
    snapshot.meshes = {cone};
    packer.Reset();
    EXPECT_EQ(Pack()["meshes"].size(), 1u);
}

TEST_F(PackerTest, TextThatIsNoValidUtf8StillPacks)
{
    SnapshotUiElement label;
    // The byte C3 opens a two-byte character whose second byte is absent.
    label.text = "caf\xC3";  // cut in the middle of a character
    snapshot.ui = {label};
    // Calls the packer directly. By default the JSON library throws when it writes invalid UTF-8,
    // so the packer has to replace such bytes.
    EXPECT_NO_THROW(packer.Pack(snapshot));
    EXPECT_FALSE(packer.changes().empty());
}

}  // namespace

TEST_F(PackerTest, TextureOffsetsTravelWhenNewOrMoved)
{
    snapshot.objects = {Object(1, "Waterfall"), Object(2, "Rock")};
    snapshot.objects[0].material = "WaterfallWater";
    json first = Pack();
    // The entry reads id, material, offset x and y, scale x and y. An object with no material,
    // zero offset and unit scale is left out.
    EXPECT_EQ(first["textures"], json::parse(R"([[1,"WaterfallWater",0,0,1,1]])")) << "a plain object tells nothing";
    EXPECT_TRUE(Pack().is_null());

    snapshot.objects[0].textureOffset = {0.0f, 0.5f};
    EXPECT_EQ(Pack()["textures"], json::parse(R"([[1,"WaterfallWater",0,0.5,1,1]])"));
    snapshot.objects[1].textureScale = {2.0f, 1.0f};
    // An empty material name does not keep an object out: a scale other than 1 is enough to list
    // it.
    EXPECT_EQ(Pack()["textures"], json::parse(R"([[2,"",0,0,2,1]])"));
    EXPECT_TRUE(Pack().is_null());

    packer.Reset();
    // Both objects now differ from a plain one, so both are told again.
    EXPECT_EQ(Pack()["textures"].size(), 2u);
}

// A frame where only textures moved is written without a JSON tree: its text must be the one a
// tree dumps, for every float and material name (escapes, UTF-8, bad UTF-8, numbers not finite).
TEST_F(PackerTest, AFrameOfMovedTexturesReadsAsTheTreeWouldWriteIt)
{
    struct Case {
        const char* material;
        engine::Vector2 offset, scale;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Covers the awkward outputs: negative zero, very small and very large magnitudes, names
    // needing escapes, and NaN and infinities, which JSON writes as null. The literal 16777217 has
    // no exact float and becomes 16777216.
    const Case cases[] = {
        {"WaterfallWater", {0.0f, 0.1f}, {1.0f, 1.0f}},
        {"", {-0.0f, 1e-7f}, {123456789.0f, 3.4e38f}},
        {"say \"hi\"\\ \t\n\x01", {0.333333343f, -2.5f}, {1e-45f, 16777217.0f}},
        {"caf\xC3\xA9", {nan, inf}, {-inf, 0.5f}},
        {"caf\xC3", {1e15f, 1e16f}, {1e-4f, 1e-5f}},  // cut in the middle of a character
    };
    // The second id is above the range of a signed 32-bit integer, so it has to be written as
    // unsigned.
    snapshot.objects = {Object(7, "Waterfall"), Object(4000000000u, "Stream")};
    // Tells the models and the empty UI first, leaving only textures to report in the loop.
    Pack();
    for (const Case& c : cases) {
        for (SnapshotObject& o : snapshot.objects) {
            o.material = c.material;
            o.textureOffset = c.offset;
            o.textureScale = c.scale;
        }
        packer.Pack(snapshot);
        json list = json::array();
        for (const SnapshotObject& o : snapshot.objects)
            list.push_back(json::array(
                {o.id, o.material, o.textureOffset.x, o.textureOffset.y, o.textureScale.x, o.textureScale.y}));
        const json tree = {{"textures", list}};
        // Compares the raw text and not parsed values, so number formatting and escapes have to
        // match too. The replace handler puts a replacement character where the UTF-8 is broken,
        // as the packer must.
        EXPECT_EQ(packer.changes(), tree.dump(-1, ' ', false, json::error_handler_t::replace)) << c.material;
    }
}

TEST_F(PackerTest, ViewsTravelWholeWhenACameraMovesAndAnEmptyListWhenTheLastGoes)
{
    snapshot.objects = {Object(1, "Cow")};
    // Unlike the UI, an empty list of views is not announced in the first frame.
    EXPECT_FALSE(Pack().contains("views")) << "no view: nothing to tell at first";
    SnapshotView view;
    view.target = "LevelUpModelView";
    view.camera.orthographic = true;
    view.camera.orthographicSize = 2.0f;
    view.camera.position = {0.0f, -200.0f, 4.0f};
    snapshot.views = {view};
    json shown = Pack();
    ASSERT_EQ(shown["views"].size(), 1u);
    EXPECT_EQ(shown["views"][0]["target"], "LevelUpModelView");
    EXPECT_EQ(shown["views"][0]["camera"]["size"], 2.0f);
    EXPECT_EQ(shown["views"][0]["camera"]["orthographic"], true);
    EXPECT_EQ(shown["views"][0]["camera"]["position"], json::parse("[0,-200,4]"));
    EXPECT_TRUE(Pack().is_null());

    snapshot.views[0].camera.rotation = {0.0f, 0.6f, 0.0f, 0.8f};
    // The floats widen to double before they are written, so 0.6f appears as 0.6000000238418579.
    EXPECT_EQ(Pack()["views"][0]["camera"]["rotation"], json::parse("[0,0.6000000238418579,0,0.800000011920929]"));
    snapshot.views.clear();
    EXPECT_EQ(Pack()["views"], json::array());
    // The empty list is sent once, when the last view goes, and then not repeated.
    EXPECT_TRUE(Pack().is_null());
}
