/*
 * Tests the plan symbol of vertical risers. A riser draws symbol circles or arcs and two text
 * lines instead of a tube and centre line. Radii come from the riser settings, invalid symbols
 * draw as red circles, and symbols 1 to 3 draw arcs with gaps. The generated component ring
 * depends on its layer, and a dashed twin line joins paired risers once.
 */
#include <cmath>

#include "display_fixture.h"
#include "host/db/linetype_table.h"

namespace {
class RiserSymbolTest : public DisplayTest {
protected:
    // A vertical riser seen from above.
    AcDbObjectId addRiser(isrnE kind, short symbol, Line_MainE line = kLineKind2, double diameter = 2.0)
    {
        // A pipe of height 30 at (10, 20), seen from above as a point.
        AcDbObjectId id = addPipe(AcGePoint3d(10, 20, 0), AcGePoint3d(10, 20, 30), diameter, line);
        change(id, [&](ziruzUvod& p) {
            p.setIsRN(kind);
            p.setRNSymbol(symbol);
        });
        return id;
    }
    std::vector<RecordedCall> plan()
    {
        // Draws in plan, where risers show their symbols.
        CommandLineCapture quiet;  // missing reference layers are reported on every draw
        return draw(ViewSpec::plan());
    }
    // Collects circle and arc radii in call order, so index 0 is the outer symbol radius.
    static std::vector<double> radii(const std::vector<RecordedCall>& calls)
    {
        std::vector<double> out;
        for (const RecordedCall& c : calls)
            if (c.kind == RecordedCall::kCircle || c.kind == RecordedCall::kArc)
                out.push_back(c.radius);
        return out;
    }
};
}  // namespace

TEST_F(RiserSymbolTest, ARiserSeenFromAboveDrawsOnlyItsSymbol)
{
    addRiser(kRiserNipple, 0);
    std::vector<RecordedCall> calls = plan();
    EXPECT_TRUE(ofKind(calls, RecordedCall::kShell).empty());
    EXPECT_TRUE(ofKind(calls, RecordedCall::kPolyline).empty());
    // Default settings: GlobalRnLines "10", both ends TBM: radii 10 and 10/1.5, the point circle.
    std::vector<double> r = radii(calls);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_DOUBLE_EQ(r[0], 10.0);
    EXPECT_DOUBLE_EQ(r[1], 10.0 / 1.5);
    // The third radius, 9e-12, is the tiny circle drawn at the riser point.
    EXPECT_DOUBLE_EQ(r[2], 9e-12);
    std::vector<RecordedCall> t = ofKind(calls, RecordedCall::kText);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].text, L"RN 2 x 2-6");
    EXPECT_EQ(t[1].text, L"RN 2 x 2-6");
    // The second text is the first moved by (1, 1, 0).
    EXPECT_TRUE(t[1].position.isEqualTo(t[0].position + AcGeVector3d(1, 1, 0)));
    std::vector<int64_t> markers;
    for (const RecordedCall& c : calls)
        markers.push_back(c.marker);
    // Markers number every call in order, starting at 1.
    EXPECT_EQ(markers, (std::vector<int64_t>{1, 2, 3, 4, 5}));
}

TEST_F(RiserSymbolTest, SymbolRadiiFromTheSettings)
{
    struct Case {
        const wchar_t* realDia;
        const wchar_t* rnLines;
        const wchar_t* rnMains;
        Line_MainE line;
        istbmE endTbm;
        double radius;
    } cases[] = {
        {L"True", L"10", L"9.4", kLineKind2, kTbm, 20.0},  {L"True", L"10", L"9.4", kLineKind2, kNotTbm, 8.0},
        {L"False", L"10", L"9.4", kLineKind1, kTbm, 9.4}, {L"False", L"10", L"9.4", kLineKind1, kNotTbm, 4.7},
        {L"False", L"10", L"0", kLineKind1, kTbm, 20.0},  {L"False", L"0", L"9.4", kLineKind2, kTbm, 8.0},
        {L"False", L"12", L"9.4", kLineKind2, kNotTbm, 6.0},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh database and settings.
        SetUp();
        AcDbObjectId id = addRiser(kRiserNipple, 0, c.line);
        change(id, [&](ziruzUvod& p) { p.setEpIsTBM(c.endTbm); });
        PipeDisplaySettings& s = pipeDisplaySettings();
        s.DisplayRealRiserDia = c.realDia;
        s.GlobalRnLines = c.rnLines;
        s.GlobalRnMains = c.rnMains;
        std::vector<double> r = radii(plan());
        ASSERT_GE(r.size(), 2u);
        EXPECT_DOUBLE_EQ(r[0], c.radius) << c.realDia << " " << c.line << " " << c.endTbm;
        TearDown();
    }
}

TEST_F(RiserSymbolTest, AnInvalidSymbolIsTwoRedCircles)
{
    // Symbol 5 is invalid, and with a zero diameter and real riser diameters on, the radii are 4
    // and 4/1.5.
    AcDbObjectId id = addRiser(kRiserNipple, 5, kLineKind2, 0.0);
    pipeDisplaySettings().DisplayRealRiserDia = L"True";
    std::vector<RecordedCall> circles = ofKind(plan(), RecordedCall::kCircle);
    ASSERT_EQ(circles.size(), 3u);
    EXPECT_EQ(circles[0].radius, 4.0);
    EXPECT_EQ(circles[1].radius, 4.0 / 1.5);
    // Drawn in colour 1 without an error.
    EXPECT_EQ(circles[0].color, 1);
    change(id, [&](ziruzUvod& p) { p.setHydErr(id); });
    circles = ofKind(plan(), RecordedCall::kCircle);
    // With a hydraulic error the invalid symbol switches to colour 7.
    EXPECT_EQ(circles[0].color, 7) << "an error shows in white";
}

TEST_F(RiserSymbolTest, SymbolsOneToThreeAreArcsWithTheirGaps)
{
    struct Case {
        short symbol;
        std::vector<double> sweeps;
    } cases[] = {{1, {4.712387, 4.712387}},
                 {2, {1.570796, 1.570796, 1.570796, 1.570796}},
                 {3, {1.0472, 1.0472, 2.6179938783333334, 2.6179938783333334, 1.0472, 1.0472}}};
    for (const Case& c : cases) {
        SetUp();
        addRiser(kRiserNipple, c.symbol);
        std::vector<RecordedCall> arcs = ofKind(plan(), RecordedCall::kArc);
        ASSERT_EQ(arcs.size(), c.sweeps.size()) << c.symbol;
        for (size_t i = 0; i < arcs.size(); ++i)
            EXPECT_DOUBLE_EQ(arcs[i].sweep, c.sweeps[i]) << c.symbol << " arc " << i;
        // The first arc starts 45 degrees (15 for symbol 3) past the symbol rotation.
        double expected = c.symbol == 3 ? 0.26179938783333334 : 0.7853979;
        // The start angle is measured from the first arc's start vector.
        EXPECT_NEAR(std::atan2(arcs[0].startVector.y, arcs[0].startVector.x), expected, 1e-12);
        TearDown();
    }
}

TEST_F(RiserSymbolTest, TextLinesByWhatIsShown)
{
    AcDbObjectId id = addRiser(kTwinDropNipple, 0);
    struct Case {
        visibleE diameter, length;
        const wchar_t* line1;
    } cases[] = {{kLabelShown, kLabelShown, L"TWIN_DN 2 x 2-6"},
                 {kLabelHidden, kLabelShown, L"TWIN_DN 2-6"},
                 {kLabelShown, kLabelHidden, L"TWIN_DN 2"},
                 {kLabelHidden, kLabelHidden, L""}};
    for (const Case& c : cases) {
        change(id, [&](ziruzUvod& p) {
            p.setDiamVisible(c.diameter);
            p.setLenVisible(c.length);
        });
        std::vector<RecordedCall> t = ofKind(plan(), RecordedCall::kText);
        ASSERT_EQ(t.size(), 2u);
        EXPECT_EQ(t[0].text, c.line1);
    }
}

TEST_F(RiserSymbolTest, TheGeneratedComponentRingNeedsItsLayerOn)
{
    AcDbObjectId ringLayer = addLayer(L"WPIPESCGEN", 4);
    AcDbObjectId id = addRiser(kRiserNipple, 0);
    change(id, [](ziruzUvod& p) { p.setIsCompGEN(1); });
    std::vector<RecordedCall> circles = ofKind(plan(), RecordedCall::kCircle);
    ASSERT_EQ(circles.size(), 4u);
    // The ring's colour 6 is its own, not the layer's colour 4.
    EXPECT_DOUBLE_EQ(circles[0].radius, 12.0) << "symbol radius + 2 in an imperial drawing";
    EXPECT_EQ(circles[0].layerId, ringLayer);
    EXPECT_EQ(circles[0].color, 6);
    {
        ScopedOpen<AcDbLayerTableRecord> layer(ringLayer, AcDb::kForWrite);
        layer->setIsOff(true);
    }
    // With its layer off the ring is left out, and the three symbol circles remain.
    EXPECT_EQ(ofKind(plan(), RecordedCall::kCircle).size(), 3u);
}

TEST_F(RiserSymbolTest, TheTwinLineIsDrawnOncePerPairDashed)
{
    AcDbObjectId dashedId;
    {
        ScopedOpen<AcDbLinetypeTable> table(db->linetypeTableId(), AcDb::kForWrite);
        auto* dashed = new AcDbLinetypeTableRecord;
        dashed->setName(L"DASHED");
        // A DASHED linetype must exist for the twin line to use it.
        dashed->setDashes({0.5, -0.25});
        table->add(dashedId, dashed);
        dashed->close();
    }
    AcDbObjectId a = addRiser(kTwinRiserNipple, 0);
    AcDbObjectId b = addPipe(AcGePoint3d(50, 20, 0), AcGePoint3d(50, 20, 30));
    change(b, [&](ziruzUvod& p) { p.setIsRN(kTwinRiserNipple); });
    // Twin ids arrive only through filing; the test sets them in the records directly.
    for (auto [self, twin] : {std::pair{a, b}, std::pair{b, a}}) {
        ScopedOpen<ziruzUvod> p(self, AcDb::kForWrite);
        // The record is reached through const_cast to set TwinID directly.
        PipeRecord& r = const_cast<PipeRecord&>(p->record());
        r.TwinID = twin;
    }
    pipeDisplaySettings().showTwinMatch = L"True";
    std::vector<RecordedCall> lines = ofKind(plan(), RecordedCall::kPolyline);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].linetypeId, dashedId);
    EXPECT_EQ(lines[0].color, 6);
    // Of the pair, only the pipe with the larger id draws the line.
    EXPECT_EQ(lines[0].entityId, b) << "the larger id draws";
    pipeDisplaySettings().showTwinMatch = L"False";
    // With showTwinMatch off, no twin line is drawn.
    EXPECT_TRUE(ofKind(plan(), RecordedCall::kPolyline).empty());
}
