/*
 * Checks the pipe's DXF part with a recording filer. dxfOutFields writes the subclass marker and
 * twenty-one groups in a fixed order, and dxfInFields reads the groups after the marker in any
 * order until the first code it does not know. Fields outside these groups, such as C_Factor and
 * Line_Main, are not carried, and nothing is derived on reading. The riser kind travels as a name
 * in group 2, written only for kinds that have one.
 */
#include "pipe_fixture.h"
#include "recording_dxf_filer.h"

using DxfFilingTest = PipeTest;
using G = RecordingDxfFiler;

TEST_F(DxfFilingTest, TheTwentyTwoGroupsInOrderAndBackIntoANewPipe)
{
    ziruzUvod source;
    source.set(AcGePoint3d(1, 2, 3), AcGePoint3d(40, 50, 60), 1.25, kLineKind1, L"");
    source.setIsRN(kUpNipple);
    source.setTextColor(static_cast<textColorE>(3));
    source.setRNTextRot(30);
    source.setC_Factor(120);  // not carried
    RecordingDxfFiler out;
    ASSERT_EQ(source.dxfOutFields(&out), Acad::eOk);
    // groupsAfter gives the pipe's groups starting with its own subclass marker, code 100.
    std::vector<RecordedGroup> part = out.groupsAfter(L"ziruzUvod");
    std::vector<int> codes;
    for (const RecordedGroup& g : part)
        codes.push_back(g.code);
    EXPECT_EQ(codes, (std::vector<int>{100, 10, 11, 13, 14, 15, 16, 40, 41, 42, 1, 3, 4, 43, 44, 45, 46, 72, 75, 76, 2, 54}));
    // Index 20 is group 2, the riser name, and index 10 is group 1, the diameter text.
    EXPECT_EQ(part[20].text, L"Ziruzuvod3");
    EXPECT_EQ(part[10].text, L" 1\u00bc") << "the diameter text keeps its leading space";

    RecordingDxfFiler in;
    in.groups = part;
    ziruzUvod back;
    ASSERT_EQ(back.dxfInFields(&in), Acad::eOk);
    EXPECT_TRUE(back.getStartPoint().isEqualTo(source.getStartPoint()));
    EXPECT_TRUE(back.getEndPoint().isEqualTo(source.getEndPoint()));
    EXPECT_TRUE(back.getStrDiamLoc().isEqualTo(source.getStrDiamLoc()));
    EXPECT_TRUE(back.getRNTextLoc().isEqualTo(source.getRNTextLoc()));
    EXPECT_EQ(back.getDiameter(), 1.25);
    EXPECT_EQ(back.getLength(), source.getLength());
    EXPECT_STREQ(back.getStrDiam(), source.getStrDiam());
    EXPECT_STREQ(back.getStrLength(), source.getStrLength());
    EXPECT_EQ(back.getTextColor(), 3);
    // The riser name written for kUpNipple reads back as kind 3.
    EXPECT_EQ(back.getIsRN(), 3);
    EXPECT_EQ(back.getRNTextRot(), 30.0);
    EXPECT_TRUE(back.getMidPoint().isEqualTo(AcGePoint3d::kOrigin)) << "nothing is derived on reading";
    EXPECT_EQ(back.getC_Factor(), 0);
    // Line_Main has no group, so the read pipe keeps a new pipe's 2 whatever kind the source had.
    EXPECT_EQ(back.getLine_Main(), 2);
}

TEST_F(DxfFilingTest, RiserNamesInBothSpellingsAndNothingElse)
{
    struct Case {
        const wchar_t* name;
        int32_t expected;
    } cases[] = {
        {L"Ziruzuvod3", 3}, {L"ZiruzUvod3", 3}, {L"ZIRUZUVOD3", 5}, {L"Ziruzuvod3 ", 5}, {L"Ziruzuvod", 5}, {L"x", 5},
    };
    for (const Case& c : cases) {
        ziruzUvod p;
        p.setIsRN(static_cast<isrnE>(5));
        RecordingDxfFiler in;
        in.groups = {G::textGroup(100, L"ziruzUvod"), G::textGroup(2, c.name)};
        EXPECT_EQ(p.dxfInFields(&in), Acad::eOk);
        EXPECT_EQ(p.getIsRN(), c.expected) << std::string(c.name, c.name + wcslen(c.name));
    }
}

TEST_F(DxfFilingTest, KindsWithoutANameWriteNoGroup2)
{
    // 70000, -1 and 10 have no name, so group 2 must not appear.
    for (int32_t kind : {70000, -1, 10}) {
        ziruzUvod p;
        p.setIsRN(static_cast<isrnE>(kind));
        RecordingDxfFiler out;
        p.dxfOutFields(&out);
        for (const RecordedGroup& g : out.groupsAfter(L"ziruzUvod"))
            EXPECT_NE(g.code, 2) << kind;
    }
}

TEST_F(DxfFilingTest, GroupsInAnyOrderAndTheFirstUnknownGroupEndsThePart)
{
    ziruzUvod p;
    RecordingDxfFiler in;
    // Group 5 is not one of the pipe's, so reading stops there and the 41 after it is left unread.
    in.groups = {G::textGroup(100, L"ziruzUvod"), G::realGroup(54, 10.0), G::pointGroup(10, 5, 6, 7),
                 G::intGroup(72, -1),            G::realGroup(40, 1.0),  G::realGroup(40, 2.0),
                 G::textGroup(5, L"2A"),          G::realGroup(41, 99.0)};
    EXPECT_EQ(p.dxfInFields(&in), Acad::eOk);
    EXPECT_EQ(p.getRNTextRot(), 10.0);
    EXPECT_TRUE(p.getStartPoint().isEqualTo(AcGePoint3d(5, 6, 7)));
    EXPECT_EQ(p.getTextColor(), -1) << "the reader does not apply the setter's limit";
    EXPECT_EQ(p.getDiameter(), 2.0) << "the last of a repeated group wins";
    EXPECT_EQ(p.getLength(), 0.0) << "groups after the unknown one are not the pipe's";
    EXPECT_EQ(in.next, 6u) << "the unknown group is given back to the filer";
}

TEST_F(DxfFilingTest, WithoutTheSubclassMarkerNothingOfThePipeIsRead)
{
    ziruzUvod p;
    RecordingDxfFiler in;
    // Without a group 100 naming the class first, the reader consumes nothing.
    in.groups = {G::realGroup(40, 9.0)};
    EXPECT_EQ(p.dxfInFields(&in), Acad::eOk);
    EXPECT_EQ(p.getDiameter(), 0.0);
    EXPECT_EQ(in.next, 0u);
}

TEST_F(DxfFilingTest, EmptyTextsAreWrittenAsEmpty)
{
    ziruzUvod p;
    p.setStrDiam(L"");
    RecordingDxfFiler out;
    p.dxfOutFields(&out);
    std::vector<RecordedGroup> part = out.groupsAfter(L"ziruzUvod");
    EXPECT_EQ(part[10].code, 1);
    // Group 1 still holds the leading space that the setter adds, even for an empty text.
    EXPECT_EQ(part[10].text, L" ");
}
