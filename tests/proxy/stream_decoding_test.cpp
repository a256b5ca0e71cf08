// Our own decoder reads back what the encoder wrote, and refuses streams that do not add up.
#include <cmath>
#include <cstring>
#include <limits>

#include "host/db/proxy_entity.h"
#include "host/gi/proxy_graphics_format.h"
#include "host/gi/proxy_graphics_reader.h"
#include "host/gi/proxy_graphics_writer.h"
#include "proxy_fixture.h"

namespace {
// Opens the entity for read only while encoding, and holds a CommandLineCapture for the call; both
// are released when the function returns.
std::vector<uint8_t> encode(AcDbDatabase* db, AcDbObjectId id)
{
    CommandLineCapture quiet;
    ScopedOpen<AcDbEntity> entity(id, AcDb::kForRead);
    return cadhostEncodeSaveAsGraphics(entity.get(), ProxyGraphicsTables::of(db));
}

// memcpy copies the four bytes in host order without breaking alignment or aliasing rules, so the
// decoder under test reads the same order back.
void putInt32(std::vector<uint8_t>& out, int32_t v)
{
    uint8_t b[4];
    std::memcpy(b, &v, 4);
    out.insert(out.end(), b, b + 4);
}

// Same for a double: its eight bytes go unchanged, so a value written here decodes bit for bit.
void putDouble(std::vector<uint8_t>& out, double v)
{
    uint8_t b[8];
    std::memcpy(b, &v, 8);
    out.insert(out.end(), b, b + 8);
}

// A stream of the given commands (each: type and payload), with its head.
std::vector<uint8_t> streamOf(const std::vector<std::pair<int32_t, std::vector<uint8_t>>>& commands)
{
    // Each command's size counts its own eight-byte head (size and type) plus its payload; a
    // 56-byte circle payload gives 64.
    std::vector<uint8_t> body;
    for (const auto& [type, payload] : commands) {
        putInt32(body, static_cast<int32_t>(8 + payload.size()));
        putInt32(body, type);
        body.insert(body.end(), payload.begin(), payload.end());
    }
    // The stream head's total also counts its own eight bytes, then the command count follows; one
    // circle command gives total 8 + 64 = 72 and count 1.
    std::vector<uint8_t> out;
    putInt32(out, static_cast<int32_t>(8 + body.size()));
    putInt32(out, static_cast<int32_t>(commands.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// Seven doubles, 56 bytes: 1, 2, 3, the radius, then 0, 0, 1; only the radius varies, so the
// radius cases spoil nothing else.
std::vector<uint8_t> circlePayload(double radius)
{
    std::vector<uint8_t> p;
    for (double v : {1.0, 2.0, 3.0, radius, 0.0, 0.0, 1.0})
        putDouble(p, v);
    return p;
}
}  // namespace

// For a pipe and two risers, the encoded stream must decode into the same calls saveAs records,
// compared field by field.
TEST_F(ProxyGraphicsTest, DecodingGivesBackEverySaveAsCall)
{
    AcDbObjectId tube = addPipe(AcGePoint3d(0, 0, 120), AcGePoint3d(240, 30, 100), 2.0, kLineKind2);
    AcDbObjectId arcs = addRiser(AcGePoint3d(100, 200, 0), kRiserNipple, 2);
    AcDbObjectId rings = addRiser(AcGePoint3d(-40, 20, 0), kRiserNipple, 7);
    ProxyGraphicsTables tables = ProxyGraphicsTables::of(db.get());
    for (AcDbObjectId id : {tube, arcs, rings}) {
        std::vector<RecordedCall> want = saveAs(id);
        std::vector<uint8_t> stream = encode(db.get(), id);
        std::vector<RecordedCall> got;
        // ASSERT stops this entity on a failed decode, so no partial output is compared.
        ASSERT_TRUE(cadhostDecodeProxyGraphics(stream.data(), stream.size(), tables, GiTraits{}, got));
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            SCOPED_TRACE(i);
            const RecordedCall &g = got[i], &w = want[i];
            EXPECT_EQ(g.kind, w.kind);
            EXPECT_EQ(g.color, w.color);
            EXPECT_EQ(g.layerId, w.layerId);
            EXPECT_EQ(g.linetypeId, w.linetypeId);
            EXPECT_EQ(g.marker, w.marker);
            ASSERT_EQ(g.points.size(), w.points.size());
            // EXPECT_EQ compares the doubles exactly, so any rounding in encode or decode fails
            // here.
            for (size_t k = 0; k < w.points.size(); ++k)
                EXPECT_EQ(g.points[k], w.points[k]);  // doubles travel bit for bit
            EXPECT_EQ(g.center, w.center);
            EXPECT_EQ(g.radius, w.radius);
            EXPECT_EQ(g.normal, w.normal);
            EXPECT_EQ(g.startVector, w.startVector);
            EXPECT_EQ(g.sweep, w.sweep);
            EXPECT_EQ(g.text, w.text);
            EXPECT_EQ(g.position, w.position);
            EXPECT_EQ(g.direction, w.direction);
            EXPECT_EQ(g.height, w.height);
            EXPECT_EQ(g.width, w.width);
            EXPECT_EQ(g.faceList, w.faceList);
            EXPECT_EQ(g.edgeColors, w.edgeColors);
            EXPECT_EQ(g.faceColors, w.faceColors);
        }
    }
}

TEST_F(ProxyGraphicsTest, MalformedStreamsDecodeToNothing)
{
    // The 72-byte single-circle stream that the four header cases copy and spoil in one field
    // each.
    const std::vector<uint8_t> good = streamOf({{proxy_graphics::kCircle, circlePayload(5.0)}});
    std::vector<uint8_t> polylineTooLong;
    // A count of one million points backed by only eight bytes of data.
    putInt32(polylineTooLong, 1000000);
    putDouble(polylineTooLong, 1.0);
    std::vector<uint8_t> shellOutOfRange;
    // A shell with one vertex at the origin, followed by a face list that names a vertex that does
    // not exist.
    putInt32(shellOutOfRange, 1);
    for (double v : {0.0, 0.0, 0.0})
        putDouble(shellOutOfRange, v);
    for (int32_t v : {4, 1, 0, 0, 5, 0})  // list size, then a triangle naming vertex 5 of 1
        putInt32(shellOutOfRange, v);
    // 72 zero bytes, then "abcd" with no zero byte after it, so the text never ends inside its
    // payload.
    std::vector<uint8_t> textWithoutEnd(72, 0);
    textWithoutEnd.insert(textWithoutEnd.end(), {'a', 'b', 'c', 'd'});

    struct Case {
        const char* name;
        std::vector<uint8_t> stream;
    };
    // "head only, cut" keeps 6 bytes, fewer than the 8-byte head; "last command cut" drops 8 of
    // the 72 bytes while the head still claims 72; "circle payload short" holds five doubles where
    // seven are read.
    std::vector<Case> cases = {
        {"empty", {}},
        {"head only, cut", {good.begin(), good.begin() + 6}},
        {"last command cut", {good.begin(), good.end() - 8}},
        {"total too large", good},
        {"command count wrong", good},
        {"command size past the end", good},
        {"command size below its head", good},
        {"circle of radius zero", streamOf({{proxy_graphics::kCircle, circlePayload(0.0)}})},
        {"circle of radius NaN", streamOf({{proxy_graphics::kCircle, circlePayload(std::numeric_limits<double>::quiet_NaN())}})},
        {"circle payload short", streamOf({{proxy_graphics::kCircle, std::vector<uint8_t>(40, 0)}})},
        {"polyline count past its payload", streamOf({{proxy_graphics::kPolyline, polylineTooLong}})},
        {"shell index out of range", streamOf({{proxy_graphics::kShell, shellOutOfRange}})},
        {"text without terminator", streamOf({{proxy_graphics::kText, textWithoutEnd}})},
    };
    // Offsets 0 and 4 are the stream's total and count; offset 8 is the first command's size.
    auto setInt = [](std::vector<uint8_t>& s, size_t at, int32_t v) { std::memcpy(s.data() + at, &v, 4); };
    for (Case& c : cases) {
        std::string name = c.name;
        // The head claims 76 bytes for a 72-byte stream.
        if (name == "total too large")
            setInt(c.stream, 0, static_cast<int32_t>(c.stream.size() + 4));
        if (name == "command count wrong")
            setInt(c.stream, 4, 2);
        // 4096 reaches far past the stream's 72 bytes.
        if (name == "command size past the end")
            setInt(c.stream, 8, 4096);
        // 4 is smaller than the command's own eight-byte head.
        if (name == "command size below its head")
            setInt(c.stream, 8, 4);
    }
    ProxyGraphicsTables tables = ProxyGraphicsTables::of(db.get());
    std::vector<RecordedCall> calls;
    // The unspoiled stream decodes to one call, so each failure below comes from its single
    // spoiled field.
    ASSERT_TRUE(cadhostDecodeProxyGraphics(good.data(), good.size(), tables, GiTraits{}, calls));
    ASSERT_EQ(calls.size(), 1u) << "the well-formed stream the cases spoil";
    for (const Case& c : cases) {
        // Seeding one entry lets the emptiness check prove that a failed decode clears its output.
        calls.assign(1, RecordedCall{});
        EXPECT_FALSE(cadhostDecodeProxyGraphics(c.stream.data(), c.stream.size(), tables, GiTraits{}, calls))
            << c.name;
        EXPECT_TRUE(calls.empty()) << c.name;
    }
}

TEST_F(ProxyGraphicsTest, AProxyDrawsItsStoredGraphicsOrNothingWhenTheyAreDamaged)
{
    AcDbObjectId pipe = addPipe(AcGePoint3d(0, 0, 0), AcGePoint3d(100, 0, 0));
    std::vector<uint8_t> stream = encode(db.get(), pipe);
    // With more than 100 bytes, the midpoint falls well past the stream and command heads.
    ASSERT_GT(stream.size(), 100u);
    std::vector<uint8_t> damaged = stream;
    damaged[damaged.size() / 2] ^= 0x7F;  // somewhere in the tube's payload
    // Dropping three bytes leaves the head's total larger than the data, whatever the flipped byte
    // did.
    damaged.resize(damaged.size() - 3);

    struct Case {
        const char* name;
        std::vector<uint8_t> graphics;
        size_t calls;
    } cases[] = {
        {"whole", stream, saveAs(pipe).size()},
        {"cut short", damaged, 0},
        {"none", {}, 0},
    };
    // Each case appends a fresh proxy with the given graphics, regenerates in plan view, and
    // counts only the calls tagged with that proxy's id.
    for (const Case& c : cases) {
        auto* proxy = new AcDbProxyEntity;
        proxy->cadhostSetGraphicsData(c.graphics);
        AcDbObjectId id = append(proxy);
        RecordingSink sink;
        ASSERT_EQ(cadhostRegen(db.get(), {ViewSpec::plan()}, sink), Acad::eOk);
        size_t fromProxy = 0;
        for (const RecordedCall& call : sink.calls())
            fromProxy += call.entityId == id;
        EXPECT_EQ(fromProxy, c.calls) << c.name;
        // Erasing the proxy before the next case keeps a single live proxy in each regen.
        ScopedOpen<AcDbEntity> erase(id, AcDb::kForWrite);
        erase->erase();
    }
}
