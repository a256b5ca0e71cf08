/*
 * Checks how the pipe derives its dependent fields. set() computes the mid point, lengths, texts,
 * riser text offset and layer from two points, a diameter and a kind, and each setter renews only
 * what depends on it. Override decides whether Length follows the geometry or keeps a value the
 * user set. CutLength is Length less both take-outs, floored at zero unless it is set directly.
 */
#include <cstdio>

#include "host/db/layer_table.h"
#include "pipe_fixture.h"
#include "sizes/length_texts.h"

using DerivedUpdatesTest = PipeTest;

namespace {
// Expected length texts come from the module's own converter, so these tests pin which value is
// formatted rather than the text format.
std::wstring lengthText(double v) { return convertDoubleLengthToCString(v); }
}  // namespace

TEST_F(DerivedUpdatesTest, SetDerivesEveryFieldFromTwoPointsADiameterAndAKind)
{
    auto* p = new ziruzUvod;
    // A run of 120 along x gives mid point (60,0,0), length 120 and, with no take-outs, a cut
    // length of 120.
    EXPECT_EQ(p->set(AcGePoint3d(0, 0, 0), AcGePoint3d(120, 0, 0), 2.0, kLineKind2, L"ignored"), Acad::eOk);
    EXPECT_TRUE(p->getMidPoint().isEqualTo(AcGePoint3d(60, 0, 0)));
    EXPECT_EQ(p->getLength(), 120.0);
    EXPECT_EQ(p->getCutLength(), 120.0);
    EXPECT_EQ(std::wstring(p->getStrLength()), lengthText(120.0));
    EXPECT_STREQ(p->getStrLength(), L"10-0");
    EXPECT_STREQ(p->getStrDiam(), L" 2");
    EXPECT_STREQ(p->getPipeType(), L"") << "the pipe type argument is not used";
    // The riser text offset turns by the ten-digit pi, so the two coordinates differ slightly.
    char text[64];
    // Both coordinates are printed to ten places so that their tiny difference is compared
    // exactly; a tolerant isEqualTo would hide it.
    std::snprintf(text, sizeof text, "%.10f %.10f", p->getRNTextLoc().x, p->getRNTextLoc().y);
    EXPECT_STREQ(text, "16.9705627467 16.9705627502");
    // layer() hands back a buffer that the caller owns and frees with acutDelBuffer.
    wchar_t* layer = p->layer();
    EXPECT_STREQ(layer, L"ZUZAREVOVA");
    acutDelBuffer(layer);
    // The pipe is appended to the fixture's database and reopened, to show that the kind survives
    // storage.
    AcDbObjectId id = append(p);
    ScopedOpen<ziruzUvod> back(id, AcDb::kForRead);
    EXPECT_EQ(back->getLine_Main(), 2);
}

TEST_F(DerivedUpdatesTest, ADiameterAbove30IsRefusedBeforeAnyChange)
{
    ziruzUvod p;
    // 30.000001 is just over the limit of 30, and the check comes before any field is written, so
    // the default end point (0,100,0), diameter 0 and text origin remain; exactly 30 is accepted.
    EXPECT_EQ(p.set(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), 30.000001, kLineKind2, L""), Acad::eInvalidInput);
    EXPECT_TRUE(p.getEndPoint().isEqualTo(AcGePoint3d(0, 100, 0)));
    EXPECT_EQ(p.getDiameter(), 0.0);
    EXPECT_TRUE(p.getRNTextLoc().isEqualTo(AcGePoint3d::kOrigin));
    EXPECT_EQ(p.set(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), 30.0, kLineKind2, L""), Acad::eOk);
    EXPECT_EQ(p.getDiameter(), 30.0);
}

TEST_F(DerivedUpdatesTest, TheOverrideKeepsALengthTheUserGave)
{
    ziruzUvod p;
    p.set(AcGePoint3d(0, 0, 0), AcGePoint3d(120, 0, 0), 2.0, kLineKind2, L"");
    // With Override still 0, a set length is replaced at once by the geometric 120.
    p.setLength(50);
    EXPECT_EQ(p.getLength(), 120.0) << "with Override 0 the geometry wins";
    p.setOverride(kLengthByUser);
    p.setLength(50);
    // Take-outs of 10 and 5 give a cut length of 50 - 10 - 5 = 35.
    p.setSpTakeOut(10);
    p.setEpTakeOut(5);
    EXPECT_EQ(p.getLength(), 50.0);
    EXPECT_EQ(p.getCutLength(), 35.0);
    EXPECT_EQ(std::wstring(p.getStrCutLength()), lengthText(35.0));
    // A new end point renews the length text from the kept length, not from the geometry.
    p.setEndPoint(AcGePoint3d(200, 0, 0));
    EXPECT_EQ(p.getLength(), 50.0);
    EXPECT_EQ(std::wstring(p.getStrLength()), lengthText(50.0));
    EXPECT_TRUE(p.getMidPoint().isEqualTo(AcGePoint3d(100, 0, 0)));
    // set on an overridden pipe keeps Length too.
    p.set(AcGePoint3d(0, 0, 0), AcGePoint3d(300, 0, 0), 2.0, kLineKind2, L"");
    EXPECT_EQ(p.getLength(), 50.0);
    // Returning Override to geometry recomputes Length from the current points at once: 300.
    p.setOverride(kLengthFromGeometry);
    EXPECT_EQ(p.getLength(), 300.0);
    EXPECT_EQ(p.getOverride(), 0);
}

TEST_F(DerivedUpdatesTest, TheCutLengthNeverGoesBelowZeroButASetValueIsKept)
{
    ziruzUvod p;
    p.set(AcGePoint3d(0, 0, 0), AcGePoint3d(120, 0, 0), 2.0, kLineKind2, L"");
    // 120 - 70 - 60 = -10, which is floored to 0.
    p.setSpTakeOut(70);
    p.setEpTakeOut(60);
    EXPECT_EQ(p.getCutLength(), 0.0);
    // A directly set value is kept even when negative, until a take-out change recomputes it: 120
    // - 10 - 60 = 50.
    p.setCutLength(-3);
    EXPECT_EQ(p.getCutLength(), -3.0);
    p.setSpTakeOut(10);
    EXPECT_EQ(p.getCutLength(), 50.0);
    p.setSpCutBack(5);  // cut-backs do not enter the formula
    EXPECT_EQ(p.getCutLength(), 50.0);
}

TEST_F(DerivedUpdatesTest, TextSettersDeriveTheirTexts)
{
    ziruzUvod p;
    p.set(AcGePoint3d(0, 0, 0), AcGePoint3d(120, 0, 0), 2.0, kLineKind2, L"");
    p.setStrDiam(L"custom");
    p.setDiameter(2.0);
    EXPECT_STREQ(p.getStrDiam(), L" custom") << "an unchanged diameter does not renew the text";
    p.setDiameter(1.25);
    // A diameter of 1.25 is written as the whole number followed by a fraction character, behind
    // the leading space.
    EXPECT_STREQ(p.getStrDiam(), L" 1\u00bc");
    // The text passed is not kept; the length text is rebuilt from the length, 120.
    p.setStrLength(L"abc");
    EXPECT_EQ(std::wstring(p.getStrLength()), lengthText(120.0));
    // 40 characters are cut to 28, so the leading space, the 28 characters and the terminator fill
    // exactly 30.
    p.setStrDiam(std::wstring(40, L'x').c_str());
    EXPECT_EQ(std::wstring(p.getStrDiam()), L" " + std::wstring(28, L'x')) << "cut to its 30-character buffer";
    // A null text leaves the diameter text at 29 characters rather than emptying it.
    p.setStrDiam(nullptr);
    EXPECT_EQ(std::wstring(p.getStrDiam()).size(), 29u);
}

TEST_F(DerivedUpdatesTest, ChangingTheKindRecolours)
{
    ziruzUvod p;
    // Kind 3 colours the pipe 5 and kind 5 colours it 3.
    p.set(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), 2.0, kLineKind3, L"");
    EXPECT_EQ(p.colorIndex(), 5);
    p.setLine_Main(kLineKind5);
    EXPECT_EQ(p.colorIndex(), 3);
    // Once the pipe is a riser nipple, a change of kind no longer recolours it.
    p.setIsRN(kRiserNipple);
    p.setLine_Main(kLineKind6);
    EXPECT_EQ(p.colorIndex(), 3) << "riser nipples keep their colour";
}
