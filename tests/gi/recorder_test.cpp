/*
 * Exercises RecordingSink and CountingSink, which receive each primitive a scripted entity draws
 * during cadhostRegen. The recording sink keeps one RecordedCall per primitive, holding its
 * arguments together with the entity, layer, colour, marker and viewport current when it was
 * drawn; the counting sink only tallies kinds. Malformed primitives are filtered before they reach
 * a sink, and a sink whose aborted() answers true stops the regen from drawing later entities.
 * Tests with several cases run SetUp() again for each case and expect only that case's entity to
 * be drawn.
 */
#include <cmath>

#include "gi_fixture.h"
#include "host/gi/counting_sink.h"
#include "host/gi/recorder.h"
#include "host/gi/regen.h"
#include "host/gi/text_style.h"

using RecorderTest = GiTest;

namespace {
// A unit cube's top face and one side, with a colour per face and per edge.
const AcGePoint3d kBoxCorners[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
// Face list in count-then-indices form: the first 4 opens the top face 4, 5, 6, 7 and the second 4
// opens the side 0, 1, 5, 4, ten entries in all.
const int32_t kTwoFaces[] = {4, 4, 5, 6, 7, 4, 0, 1, 5, 4};
// One colour per face, so two entries for the two faces.
const short kFaceColors[] = {1, 3};
// Two quadrilaterals have eight edges, one colour each.
const short kEdgeColors[] = {1, 2, 3, 4, 5, 6, 7, 8};
}  // namespace

TEST_F(RecorderTest, KeepsEveryPrimitiveWithItsArgumentsAndTraits)
{
    AcDbObjectId layer = addLayer(L"PIPES", 5);
    // The entity sits on layer PIPES with colour 6. Traits set part way through the draw apply
    // only to primitives drawn after them.
    AcDbObjectId id = addScripted(
        [](AcGiWorldDraw* wd) {
            AcGePoint3d path[3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
            AcGeVector3d up(0, 0, 1);
            wd->geometry().polyline(3, path, &up, 42);
            // Set after the polyline, so the polyline keeps marker 0 and only the circle and later
            // primitives carry 9.
            wd->subEntityTraits().setSelectionMarker(9);
            wd->geometry().circle(AcGePoint3d(5, 5, 0), 2.5, AcGeVector3d(0, 1, 0));
            // Likewise colour 4 reaches the arc and later primitives, while the polyline keeps the
            // entity's colour 6.
            wd->subEntityTraits().setColor(4);
            wd->geometry().circularArc(AcGePoint3d(1, 2, 3), 1.5, AcGeVector3d::kZAxis, AcGeVector3d::kYAxis, 1.25,
                                       kAcGiArcChord);
            wd->geometry().text(AcGePoint3d(2, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, 0.5, 0.8, 0.1, L"DN 50");
            AcGiFaceData faces;
            faces.setColors(kFaceColors);
            AcGiEdgeData edges;
            edges.setColors(kEdgeColors);
            wd->geometry().shell(8, kBoxCorners, 10, kTwoFaces, &edges, &faces);
            return true;
        },
        layer, 6);
    RecordingSink sink;
    ASSERT_EQ(cadhostRegen(db.get(), {ViewSpec::plan()}, sink), Acad::eOk);
    const auto& calls = sink.calls();
    // One entry per primitive, in drawing order: polyline, circle, arc, text, shell.
    ASSERT_EQ(calls.size(), 5u);
    for (const RecordedCall& c : calls) {
        EXPECT_EQ(c.entityId, id);
        EXPECT_EQ(c.layerId, layer);
        EXPECT_EQ(c.viewportIndex, 0);
    }

    const RecordedCall& polyline = calls[0];
    EXPECT_EQ(polyline.kind, RecordedCall::kPolyline);
    ASSERT_EQ(polyline.points.size(), 3u);
    EXPECT_EQ(polyline.points[2], AcGePoint3d(1, 1, 0));
    EXPECT_TRUE(polyline.hasNormal);
    // The polyline's own marker argument is recorded apart from the traits' selection marker,
    // which is still 0 here.
    EXPECT_EQ(polyline.subEntityMarker, 42);
    EXPECT_EQ(polyline.color, 6);
    EXPECT_EQ(polyline.marker, 0);

    const RecordedCall& circle = calls[1];
    EXPECT_EQ(circle.kind, RecordedCall::kCircle);
    EXPECT_EQ(circle.center, AcGePoint3d(5, 5, 0));
    EXPECT_EQ(circle.radius, 2.5);
    EXPECT_EQ(circle.normal, AcGeVector3d(0, 1, 0));
    EXPECT_EQ(circle.marker, 9);

    const RecordedCall& arc = calls[2];
    EXPECT_EQ(arc.kind, RecordedCall::kArc);
    EXPECT_EQ(arc.center, AcGePoint3d(1, 2, 3));
    EXPECT_EQ(arc.radius, 1.5);
    EXPECT_EQ(arc.startVector, AcGeVector3d::kYAxis);
    EXPECT_EQ(arc.sweep, 1.25);
    EXPECT_EQ(arc.arcType, kAcGiArcChord);
    EXPECT_EQ(arc.color, 4);

    const RecordedCall& text = calls[3];
    EXPECT_EQ(text.kind, RecordedCall::kText);
    EXPECT_EQ(text.text, L"DN 50");
    EXPECT_EQ(text.position, AcGePoint3d(2, 0, 0));
    EXPECT_EQ(text.direction, AcGeVector3d::kXAxis);
    EXPECT_EQ(text.height, 0.5);
    EXPECT_EQ(text.width, 0.8);
    EXPECT_EQ(text.oblique, 0.1);
    EXPECT_FALSE(text.styled);

    const RecordedCall& shell = calls[4];
    EXPECT_EQ(shell.kind, RecordedCall::kShell);
    EXPECT_EQ(shell.points.size(), 8u);
    EXPECT_EQ(shell.faceList, std::vector<int32_t>(std::begin(kTwoFaces), std::end(kTwoFaces)));
    EXPECT_EQ(shell.faceColors, std::vector<short>({1, 3}));
    EXPECT_EQ(shell.edgeColors, std::vector<short>(std::begin(kEdgeColors), std::end(kEdgeColors)));
    EXPECT_EQ(sink.count(RecordedCall::kShell), 1u);
}

TEST_F(RecorderTest, StyledTextTakesSizeWidthAndSlantFromTheStyleAndStopsAtItsLength)
{
    struct Case {
        int32_t length;
        std::wstring expected;
    } cases[] = {{-1, L"DN 100"}, {2, L"DN"}, {0, L""}, {50, L"DN 100"}};
    // A length of -1 takes the whole string, 2 its first two characters, and 0 still records one
    // call with empty text. 50 is longer than the six characters and gives the whole string.
    for (const Case& c : cases) {
        // Each case needs a database holding only its own entity, since exactly one call is
        // expected.
        SetUp();
        addScripted([&](AcGiWorldDraw* wd) {
            AcGiTextStyle style(db.get());
            style.setTextSize(2.5);
            style.setXScale(0.7);
            style.setObliquingAngle(0.2);
            wd->geometry().text(AcGePoint3d(1, 1, 0), AcGeVector3d::kZAxis, AcGeVector3d::kYAxis, L"DN 100", c.length,
                                true, style);
            return true;
        });
        RecordingSink sink;
        ASSERT_EQ(cadhostRegen(db.get(), {ViewSpec::plan()}, sink), Acad::eOk);
        ASSERT_EQ(sink.calls().size(), 1u) << "length " << c.length;
        const RecordedCall& text = sink.calls()[0];
        EXPECT_EQ(text.text, c.expected) << "length " << c.length;
        // Height, width and slant come from the style's text size, x-scale and obliquing angle,
        // not from any direct argument.
        EXPECT_EQ(text.height, 2.5);
        EXPECT_EQ(text.width, 0.7);
        EXPECT_EQ(text.oblique, 0.2);
        EXPECT_EQ(text.direction, AcGeVector3d::kYAxis);
        EXPECT_TRUE(text.styled);
        EXPECT_TRUE(text.raw);
    }
}

TEST_F(RecorderTest, MalformedPrimitivesAreDroppedNotPassedOn)
{
    // Index 8 lies past the eight vertices 0 to 7. The overrun list asks for four indices with
    // only three left. zeroCount opens with an empty loop, holeFirst opens with a hole before any
    // face, and negativeIndex names vertex -1.
    static const int32_t outOfRange[] = {3, 0, 1, 8};
    static const int32_t overrun[] = {4, 0, 1, 2};
    static const int32_t zeroCount[] = {0, 4, 0, 1, 2, 3};
    static const int32_t holeFirst[] = {-3, 0, 1, 2};
    static const int32_t negativeIndex[] = {3, 0, -1, 2};
    struct Case {
        const char* what;
        std::function<void(AcGiWorldGeometry&)> draw;
    } cases[] = {
        {"shell index past the vertices", [](AcGiWorldGeometry& g) { g.shell(8, kBoxCorners, 4, outOfRange); }},
        {"shell loop past the face list", [](AcGiWorldGeometry& g) { g.shell(8, kBoxCorners, 4, overrun); }},
        {"shell loop of no vertices", [](AcGiWorldGeometry& g) { g.shell(8, kBoxCorners, 6, zeroCount); }},
        {"shell hole before any face", [](AcGiWorldGeometry& g) { g.shell(8, kBoxCorners, 4, holeFirst); }},
        {"shell negative index", [](AcGiWorldGeometry& g) { g.shell(8, kBoxCorners, 4, negativeIndex); }},
        {"shell without vertices", [](AcGiWorldGeometry& g) { g.shell(8, nullptr, 10, kTwoFaces); }},
        {"polyline without points", [](AcGiWorldGeometry& g) { g.polyline(0, kBoxCorners); }},
        {"polyline null list", [](AcGiWorldGeometry& g) { g.polyline(2, nullptr); }},
        {"circle of radius zero", [](AcGiWorldGeometry& g) { g.circle(AcGePoint3d(), 0, AcGeVector3d::kZAxis); }},
        {"circle of radius NaN", [](AcGiWorldGeometry& g) { g.circle(AcGePoint3d(), NAN, AcGeVector3d::kZAxis); }},
        {"arc of negative radius",
         [](AcGiWorldGeometry& g) { g.circularArc(AcGePoint3d(), -1, AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, 1); }},
        {"text without a message",
         [](AcGiWorldGeometry& g) { g.text(AcGePoint3d(), AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, 1, 1, 0, nullptr); }},
    };
    for (const Case& c : cases) {
        SetUp();
        addScripted([&](AcGiWorldDraw* wd) {
            c.draw(wd->geometry());
            return true;
        });
        RecordingSink sink;
        ASSERT_EQ(cadhostRegen(db.get(), {ViewSpec::plan()}, sink), Acad::eOk);
        // A rejected primitive is not recorded at all, not even with its bad arguments.
        EXPECT_TRUE(sink.calls().empty()) << c.what;
    }
}

TEST_F(RecorderTest, AShellWithAHoleCountsFacesWithoutTheHole)
{
    // An outer square with a square hole, then a second face: face colours are one per face.
    static const AcGePoint3d corners[] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0},
                                          {1, 1, 0}, {3, 1, 0}, {3, 3, 0}, {1, 3, 0}};
    // 4 opens the outer square, -4 a hole of four vertices inside it, and 3 a triangle. The hole
    // belongs to the face before it, so there are two faces and two colours.
    static const int32_t faces[] = {4, 0, 1, 2, 3, -4, 4, 5, 6, 7, 3, 4, 5, 6};
    static const short colors[] = {1, 2};
    addScripted([](AcGiWorldDraw* wd) {
        AcGiFaceData data;
        data.setColors(colors);
        wd->geometry().shell(8, corners, 14, faces, nullptr, &data);
        return true;
    });
    RecordingSink sink;
    ASSERT_EQ(cadhostRegen(db.get(), {ViewSpec::plan()}, sink), Acad::eOk);
    ASSERT_EQ(sink.calls().size(), 1u);
    EXPECT_EQ(sink.calls()[0].faceColors, std::vector<short>({1, 2}));
    // No edge data was passed, so no edge colours are recorded.
    EXPECT_TRUE(sink.calls()[0].edgeColors.empty());
}

TEST_F(RecorderTest, CountingSinkCountsEachKind)
{
    addScripted([](AcGiWorldDraw* wd) {
        AcGePoint3d segment[2] = {{0, 0, 0}, {1, 0, 0}};
        wd->geometry().polyline(2, segment);
        wd->geometry().polyline(2, segment);
        wd->geometry().circle(AcGePoint3d(), 1, AcGeVector3d::kZAxis);
        wd->geometry().text(AcGePoint3d(), AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, 1, 1, 0, L"x");
        return true;
    });
    CountingSink sink;
    // World draw answers true, so it runs once in each of the two views and every primitive is
    // counted twice: two polylines become four, and the four primitives give eight calls in total.
    ASSERT_EQ(cadhostRegen(db.get(), {ViewSpec::plan(), ViewSpec::front()}, sink), Acad::eOk);
    EXPECT_EQ(sink.polylines, 4u);
    EXPECT_EQ(sink.circles, 2u);
    EXPECT_EQ(sink.texts, 2u);
    EXPECT_EQ(sink.arcs + sink.shells, 0u);
    EXPECT_EQ(sink.total(), 8u);
}

TEST_F(RecorderTest, ASinkThatAbortsStopsTheRegen)
{
    // Stops after the first primitive: the drawable sees regenAbort and later entities are not drawn.
    struct StopAfterOne : RecordingSink {
        // Reports aborted as soon as one call has been recorded.
        bool aborted() const override { return !calls().empty(); }
    } sink;
    std::vector<bool> abortSeen;
    for (int i = 0; i < 3; ++i) {
        addScripted([&](AcGiWorldDraw* wd) {
            AcGePoint3d segment[2] = {{0, 0, 0}, {1, 0, 0}};
            // polyline answers true once the sink has aborted, and regenAbort must agree.
            const bool stop = wd->geometry().polyline(2, segment);
            abortSeen.push_back(stop && wd->regenAbort());
            return true;
        });
    }
    ASSERT_EQ(cadhostRegen(db.get(), {ViewSpec::plan()}, sink), Acad::eOk);
    EXPECT_EQ(sink.calls().size(), 1u);
    // Only the first entity ran at all, and the regen still ends with eOk.
    EXPECT_EQ(abortSeen, std::vector<bool>{true});
}
