/*
 * Tests ziruzUvod on its own: the values a new pipe starts with, setters that clamp, truncate or
 * ignore their input, the indexed point getters, and the open-state checks that report through
 * gtest.
 */
#include <gtest/gtest-spi.h>

#include "pipe_fixture.h"

using PipeRecordTest = PipeTest;

TEST_F(PipeRecordTest, ANewPipeHasEveryDefault)
{
    // A pipe constructed on the stack, outside any database.
    ziruzUvod p;
    EXPECT_EQ(p.getVersion(), 7);
    EXPECT_TRUE(p.getStartPoint().isEqualTo(AcGePoint3d(0, 0, 0)));
    EXPECT_TRUE(p.getEndPoint().isEqualTo(AcGePoint3d(0, 100, 0)));
    // The start point is (0,0,0) and the end (0,100,0), yet the midpoint stays at the origin.
    EXPECT_TRUE(p.getMidPoint().isEqualTo(AcGePoint3d(0, 0, 0))) << "the constructor does not derive it";
    EXPECT_EQ(p.getLine_Main(), 2);
    EXPECT_EQ(p.getTextColor(), 7);
    EXPECT_EQ(p.getDiamVisible(), 2);
    EXPECT_EQ(p.getLenVisible(), 2);
    EXPECT_EQ(p.getSpIsTBM(), 1);
    EXPECT_EQ(p.getEpIsTBM(), 1);
    EXPECT_EQ(p.getIsRN(), 0);
    EXPECT_EQ(p.getOverride(), 0);
    EXPECT_EQ(p.getPipeNumber(), 99);
    EXPECT_EQ(p.gethColor(), 256);
    EXPECT_EQ(p.getGolfScore(), 99.0);
    EXPECT_EQ(p.getRNTextRot(), 45.0);
    EXPECT_EQ(p.getStrDiamHeight(), 8.0);
    EXPECT_EQ(p.getStrDiamWidth(), 0.5);
    EXPECT_EQ(p.getStrLenHeight(), 8.0);
    EXPECT_EQ(p.getStrLenWidth(), 0.5);
    EXPECT_TRUE(p.getAllowSlope());
    EXPECT_FALSE(p.getIsCoupling());
    EXPECT_FALSE(p.getIsNonFlowing());
    EXPECT_FALSE(p.getHadXdata());
    EXPECT_STREQ(p.getStrDiam(), L" ?");
    // A length of 0 is already formatted as text by the constructor.
    EXPECT_STREQ(p.getStrLength(), L"0-0") << "the length text of 0";
    EXPECT_STREQ(p.getStrCutLength(), L"0-0");
    for (const wchar_t* text : {p.getPipeType(), p.getSectionId(), p.getDisplayInfo(), p.getAdditionalCalcReference(),
                                p.getAdditionalListReference(), static_cast<const wchar_t*>(p.getSpEndPrep()),
                                static_cast<const wchar_t*>(p.getEpEndPrep())})
        EXPECT_STREQ(text, L"");
    EXPECT_TRUE(p.getTextStyle().isNull());
    EXPECT_TRUE(p.getTwinID().isNull());
    EXPECT_EQ(p.getPipeColor(), L"");
    EXPECT_EQ(p.hasAnError(), 0);
    // The reactor is attached by the constructor, so a new pipe has exactly one.
    EXPECT_NE(p.reactor(), nullptr);
    EXPECT_EQ(p.reactors().size(), 1u) << "the constructor attaches its reactor";
}

TEST_F(PipeRecordTest, IndexedPointGettersGiveOneCoordinateOrComplainAndGiveX)
{
    ziruzUvod p;
    p.setMidPoint(AcGePoint3d(1, 2, 3));
    // Index 0, 1 and 2 give x, y and z.
    EXPECT_EQ(p.getMidPoint(short(0)), 1);
    EXPECT_EQ(p.getMidPoint(short(1)), 2);
    EXPECT_EQ(p.getMidPoint(short(2)), 3);
    EXPECT_EQ(p.getEndPoint(short(1)), 100);
    for (short bad : {short(3), short(-1)}) {
        CommandLineCapture capture;
        // An index outside 0..2 prints a message to the command line and returns x, here 1.
        EXPECT_EQ(p.getMidPoint(bad), 1);
        EXPECT_EQ(capture.text(), L"Attempt to get a fourth dimention on a point is futile.\n");
    }
}

TEST_F(PipeRecordTest, TheTextColourRefusesValuesAbove256TakenAsUnsigned)
{
    ziruzUvod p;
    // 256 is the highest colour accepted.
    EXPECT_EQ(p.setTextColor(static_cast<textColorE>(256)), Acad::eOk);
    EXPECT_EQ(p.getTextColor(), 256);
    EXPECT_EQ(p.setTextColor(static_cast<textColorE>(257)), Acad::eInvalidColorIndex);
    // Pins the error's numeric value, 151.
    EXPECT_EQ(static_cast<int>(Acad::eInvalidColorIndex), 151);
    // -1 read as unsigned is far above 256, so it is refused like 257; a refusal leaves 256 in
    // place.
    EXPECT_EQ(p.setTextColor(static_cast<textColorE>(-1)), Acad::eInvalidColorIndex);
    EXPECT_EQ(p.getTextColor(), 256);
}

TEST_F(PipeRecordTest, SettersThatChangeNothingAndNullTexts)
{
    ziruzUvod p;
    // Both setters report success but store nothing.
    EXPECT_EQ(p.setHadXdata(true), Acad::eOk);
    EXPECT_FALSE(p.getHadXdata());
    EXPECT_EQ(p.setTwinID(5), Acad::eOk);
    EXPECT_TRUE(p.getTwinID().isNull());
    p.setSectionId(L"S1");
    // A null section id keeps the previous text, while a null pipe type below clears it to empty.
    EXPECT_EQ(p.setSectionId(nullptr), Acad::eOk);
    EXPECT_STREQ(p.getSectionId(), L"S1");
    p.setPipeType(nullptr);
    EXPECT_STREQ(p.getPipeType(), L"");
}

TEST_F(PipeRecordTest, HasAnErrorFollowsTheErrorMarker)
{
    // The marker has to be a pipe in the database; hasAnError then gives 2.
    AcDbObjectId marker = addPipe(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
    ziruzUvod p;
    EXPECT_EQ(p.hasAnError(), 0);
    p.setHydErr(marker);
    EXPECT_EQ(p.hasAnError(), 2);
}

TEST_F(PipeRecordTest, PlainSettersStoreTheirValues)
{
    ziruzUvod p;
    p.setC_Factor(120);
    // 70000 does not fit 16 bits: 70000 - 65536 = 4464 is what comes back.
    p.sethColor(70000);  // stored as 16 bits
    p.setPipeNumber(123456);
    p.setSwapEnds(1.5);
    p.setPipeColor(CString(L"Red"));
    double xyz[3] = {4, 5, 6};
    p.setRNTextLoc(xyz);
    p.setIsRN(kTwinDropNipple);
    EXPECT_EQ(p.getC_Factor(), 120);
    EXPECT_EQ(p.gethColor(), static_cast<int16_t>(70000));
    EXPECT_EQ(p.getPipeNumber(), 123456);
    EXPECT_EQ(p.getSwapEnds(), 1.5);
    EXPECT_EQ(p.getPipeColor(), L"Red");
    EXPECT_TRUE(p.getRNTextLoc().isEqualTo(AcGePoint3d(4, 5, 6)));
    // kTwinDropNipple reads back as 8.
    EXPECT_EQ(p.getIsRN(), 8);
}

TEST_F(PipeRecordTest, AccessorsCheckTheOpenState)
{
    AcDbObjectId id = addPipe(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
    ScopedOpen<ziruzUvod> pipe(id, AcDb::kForRead);
    ASSERT_TRUE(pipe);
    // The setter on a pipe opened for read reports an assertWriteEnabled failure, which gtest's
    // spi macro catches as the expected failure.
    EXPECT_NONFATAL_FAILURE(pipe->setC_Factor(1), "assertWriteEnabled");
    pipe.close();
    ziruzUvod* closed = nullptr;
    ASSERT_EQ(acdbOpenObject(closed, id, AcDb::kForRead), Acad::eOk);
    closed->close();
    // After close the getter reports assertReadEnabled.
    EXPECT_NONFATAL_FAILURE(closed->getDiameter(), "assertReadEnabled");
}
