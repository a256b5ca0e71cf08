/*
 * Tests the diameter and length texts drawn beside a pipe. It checks their layer, colour,
 * orientation, size and markers, and how the pipe's own visibility values combine with the
 * case-sensitive settings. It also covers prefixes, suffixes and the length type, info mode,
 * vertical pipes, and refreshing of the cached texts at draw time.
 */
#include "display_fixture.h"

namespace {
class PipeLabelsTest : public DisplayTest {
protected:
    std::vector<RecordedCall> texts() { return ofKind(draw(), RecordedCall::kText); }
};
}  // namespace

TEST_F(PipeLabelsTest, DiameterAndLengthLabelsOnTheLabelLayerByLayerColour)
{
    // With a SPRKDATA layer present, both labels go on it with colour 256, which follows the
    // layer's colour 3.
    AcDbObjectId labelLayer = addLayer(L"SPRKDATA", 3);
    AcDbObjectId id = addPipe(AcGePoint3d(0, 0, 0), AcGePoint3d(120, 0, 0), 2.0);
    std::vector<RecordedCall> t = texts();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].text, L"2") << "trimmed; no suffix without an environment file";
    // A length of 120 reads as 10 feet 0 inches.
    EXPECT_EQ(t[1].text, L"10-0");
    for (const RecordedCall& c : t) {
        EXPECT_EQ(c.layerId, labelLayer);
        EXPECT_EQ(c.color, 256);
        EXPECT_TRUE(c.normal.isEqualTo(AcGeVector3d(0, 0, 1)));
        // The direction is end minus start as it stands.
        EXPECT_TRUE(c.direction.isEqualTo(AcGeVector3d(120, 0, 0))) << "the direction is passed unnormalised";
    }
    // Marker 2 comes before the diameter, which takes 3, and the length label takes 4.
    EXPECT_EQ(t[0].marker, 3) << "first marker 2, diameter 3";
    EXPECT_EQ(t[1].marker, 4);
    ScopedOpen<ziruzUvod> p(id, AcDb::kForRead);
    EXPECT_TRUE(t[0].position.isEqualTo(p->getStrDiamLoc()));
    EXPECT_TRUE(t[1].position.isEqualTo(p->getStrLengthLoc()));
    EXPECT_EQ(t[0].height, 8.0);
    EXPECT_EQ(t[0].width, 0.5);
}

TEST_F(PipeLabelsTest, VisibilityFollowsThePipeAndTheExactDrawingSwitches)
{
    AcDbObjectId id = addPipe(AcGePoint3d(0, 0, 0), AcGePoint3d(120, 0, 0), 2.0);
    struct Case {
        visibleE diameter, length;
        const wchar_t* diaVisible;
        const wchar_t* lenHide;
        size_t labels;
        int64_t lengthMarker;  // 0 when no length label
    } cases[] = {
        {kLabelFollowsDrawing, kLabelFollowsDrawing, L"True", L"False", 2, 4},
        {kLabelFollowsDrawing, kLabelFollowsDrawing, L"true", L"False", 1, 3},
        {kLabelFollowsDrawing, kLabelFollowsDrawing, L"True", L"false", 1, 0},
        {kLabelShown, kLabelShown, L"no", L"no", 2, 4},
        {kLabelHidden, kLabelFollowsDrawing, L"True", L"False", 1, 3},
        {static_cast<visibleE>(7), kLabelHidden, L"True", L"False", 0, 0},
    };
    for (const Case& c : cases) {
        change(id, [&](ziruzUvod& p) {
            p.setDiamVisible(c.diameter);
            p.setLenVisible(c.length);
        });
        pipeDisplaySettings().DiaVisible = c.diaVisible;
        pipeDisplaySettings().LenHide = c.lenHide;
        std::vector<RecordedCall> t = texts();
        EXPECT_EQ(t.size(), c.labels) << c.diameter << " " << c.length;
        if (c.lengthMarker) {
            EXPECT_EQ(t.back().marker, c.lengthMarker);
        }
    }
}

TEST_F(PipeLabelsTest, PrefixesSuffixesAndTheLengthType)
{
    AcDbObjectId id = addPipe(AcGePoint3d(0, 0, 0), AcGePoint3d(120, 0, 0), 2.0);
    PipeDisplaySettings& s = pipeDisplaySettings();
    // Prefixes of white space add nothing, but the suffix "D " is kept with its space.
    s.DiaPrefix = L" \t\r\n\v\f";  // blanks of every kind add nothing
    s.DiaSuffix = L"D ";
    s.LenPrefix = L"L=";
    s.LenSuffix = L"";
    // CC labels the full 120 as 10-0. Any other value labels the cut length: 120 − 12 takeout =
    // 108, giving 9-0.
    s.LenDimType = L"CC";
    std::vector<RecordedCall> t = texts();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].text, L"2D ");
    EXPECT_EQ(t[1].text, L"L=10-0");
    s.LenDimType = L"CL";
    change(id, [](ziruzUvod& p) { p.setSpTakeOut(12); });
    t = texts();
    EXPECT_EQ(t[1].text, L"L=9-0") << "any type but CC labels the cut length";
    s.LenDimType = L"False";  // what it holds when copied from LenHide
    EXPECT_EQ(texts()[1].text, L"L=9-0");
}

TEST_F(PipeLabelsTest, InfoModeShowsTheDisplayInformationInTheLengthLabelsPlace)
{
    AcDbObjectId id = addPipe(AcGePoint3d(0, 0, 0), AcGePoint3d(120, 0, 0), 2.0);
    // Lower case turns info mode on too.
    pipeDisplaySettings().showInfoMode = L"true";
    change(id, [](ziruzUvod& p) {
        p.setShowDispInfo(1);
        p.setDisplayInfo(L"  Q=25 gpm ");
    });
    std::vector<RecordedCall> t = texts();
    ASSERT_EQ(t.size(), 2u);
    // The display information replaces the length label and keeps its marker, 4.
    EXPECT_EQ(t[1].text, L"  Q=25 gpm ") << "drawn unchanged";
    EXPECT_EQ(t[1].marker, 4);
}

TEST_F(PipeLabelsTest, AVerticalPipeLabelsInAPlaneFacingMinusY)
{
    addPipe(AcGePoint3d(5, 5, 0), AcGePoint3d(5, 5, 100), 2.0);
    std::vector<RecordedCall> t = texts();
    ASSERT_FALSE(t.empty());
    // A vertical pipe is labelled in a plane whose normal is −y.
    EXPECT_TRUE(t[0].normal.isEqualTo(AcGeVector3d(0, -1, 0)));
    EXPECT_TRUE(t[0].direction.isEqualTo(AcGeVector3d(0, 0, -100))) << "from the end point toward the start";
}

TEST_F(PipeLabelsTest, TheLabelsRefreshTheCachedTextsWithoutDisturbingTheOpenState)
{
    AcDbObjectId id = addPipe(AcGePoint3d(0, 0, 0), AcGePoint3d(120, 0, 0), 2.0);
    // The stored texts are made to differ from what the draw writes, so the draw's refresh is
    // visible.
    change(id, [](ziruzUvod& p) { p.setStrDiam(L"stale"); });
    pipeDisplaySettings().rounding = L"1.00";
    change(id, [](ziruzUvod& p) { p.setOverride(kLengthByUser); });
    {
        ScopedOpen<ziruzUvod> p(id, AcDb::kForWrite);
        // Set while rounding is 1.00, so the cached length text is rounded to the inch.
        p->setLength(150.6);
    }
    pipeDisplaySettings().rounding = L"0.50";
    std::vector<RecordedCall> t = texts();
    // 150.6 is 12 feet 6.6 inches, which rounds to the nearest half inch as 6½.
    EXPECT_EQ(t[1].text, L"12-6\u00bd") << "the length text is renewed from Length at draw time";
    ScopedOpen<ziruzUvod> p(id, AcDb::kForRead);
    EXPECT_STREQ(p->getStrLength(), L"12-6\u00bd");
    // Only this scope's open remains, so the draw closed everything it opened.
    EXPECT_EQ(p->openReaders(), 1);
}
