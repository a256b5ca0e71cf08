#include <cstring>
#include <cwchar>

#include "host/filer/memory_dwg_filer.h"
#include "pipe_fixture.h"

namespace {
// A pipe with a value in every filed field, so that a field filed in the wrong place shows.
void fillEveryField(ziruzUvod& p, AcDbObjectId someId)
{
    p.set(AcGePoint3d(1, 2, 3), AcGePoint3d(40, 50, 60), 2.5, kLineKind3, L"");
    p.setTextLoc(AcGePoint3d(7, 8, 9));
    p.setStrLengthLoc(AcGePoint3d(10, 11, 12));
    p.setStrDiamLoc(AcGePoint3d(13, 14, 15));
    p.setStrDiamHeight(3.5);
    p.setStrDiamWidth(0.75);
    p.setStrLenHeight(4.5);
    p.setStrLenWidth(0.8);
    p.setTextStyle(someId);
    p.setTextColor(static_cast<textColorE>(42));
    p.setSpIsTBM(kNotTbm);
    p.setDiamVisible(kLabelShown);
    p.setLenVisible(kLabelHidden);
    p.setIsRN(kUpNipple);
    p.setElevationDetMethod(static_cast<elDetMethE>(3));
    p.setPipeType(L"Sch40");
    p.setOverride(kLengthByUser);
    p.setSpCutBack(1.25);
    p.setEpCutBack(1.5);
    p.setSpTakeOut(2.25);
    p.setEpTakeOut(2.5);
    p.setC_Factor(120);
    p.setIPValue(0.25);
    p.setHeadsFed(4);
    p.setSpFit(someId);
    p.setRise(6.5);
    p.setRun(7.5);
    p.setSpVect(AcGeVector3d(1, 0, 0));
    p.setEpVect(AcGeVector3d(0, 1, 0));
    p.setReadyToElevate(1);
    p.setSectionId(L"SEC-9");
    p.setRNTextRot(30.0);
    p.setRNSymbol(2);
    p.setRNSymbolRot(0.5);
    p.setHydErr(someId);
    p.setIsCompGEN(1);
    p.setDisplayInfo(L"info \u00bd");
    p.setShowDispInfo(1);
    p.setAdditionalCalcReference(L"PERMANENT;1;");
    p.setShowACR(1);
    p.setAdditionalListReference(L"list");
    p.setShowALR(1);
    p.setSpEndPrep(L"groove");
    p.setEpEndPrep(L"thread");
    p.setSwapEnds(0.125);
    p.setDefLineId(someId);
    p.sethColor(5);
    p.setGolfScore(72.0);
    p.setAllowSlope(false);
    // Never filed: these must keep the reader's own values.
    p.setPipeNumber(7);
    p.setIsCoupling(true);
    p.setIsNonFlowing(true);
    p.setPipeColor(CString(L"Green"));
}

std::vector<uint8_t> recordOf(const ziruzUvod& p)
{
    MemoryDwgFiler filer(AcDb::kCopyFiler);
    EXPECT_EQ(p.dwgOutFields(&filer), Acad::eOk);
    return filer.takeBytes();
}

size_t entityPartSize(const ziruzUvod& p)
{
    MemoryDwgFiler filer(AcDb::kCopyFiler);
    p.AcDbCurve::dwgOutFields(&filer);
    return filer.size();
}

Acad::ErrorStatus readInto(ziruzUvod& p, const std::vector<uint8_t>& bytes, size_t* consumed = nullptr)
{
    MemoryDwgFiler filer(AcDb::kCopyFiler, nullptr, bytes.data(), bytes.size());
    Acad::ErrorStatus es = p.dwgInFields(&filer);
    if (consumed)
        *consumed = filer.position();
    return es;
}

void setVersion(std::vector<uint8_t>& bytes, size_t at, int16_t version) { std::memcpy(&bytes[at], &version, 2); }
}  // namespace

using DwgFilingTest = PipeTest;

TEST_F(DwgFilingTest, ARecordReadIntoANewPipeGivesTheSameFieldsButTheUnfiledOnes)
{
    AcDbObjectId someId = addPipe(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    ziruzUvod source;
    fillEveryField(source, someId);
    std::vector<uint8_t> bytes = recordOf(source);
    ziruzUvod copy;
    ASSERT_EQ(readInto(copy, bytes), Acad::eOk);
    // A second write of the copy gives the same bytes: every filed field came back.
    EXPECT_EQ(recordOf(copy), bytes);
    EXPECT_EQ(copy.getVersion(), 7);
    EXPECT_STREQ(copy.getDisplayInfo(), L"info \u00bd");
    EXPECT_EQ(copy.getSpFit(), someId);
    EXPECT_EQ(copy.getPipeNumber(), 99);
    EXPECT_FALSE(copy.getIsCoupling());
    EXPECT_FALSE(copy.getIsNonFlowing());
    EXPECT_EQ(copy.getPipeColor(), L"");
    EXPECT_TRUE(copy.getMidPoint().isEqualTo(source.getMidPoint())) << "taken as stored, not derived";
}

TEST_F(DwgFilingTest, OlderVersionsReadOnlyTheItemsTheyHad)
{
    AcDbObjectId someId = addPipe(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    ziruzUvod source;
    fillEveryField(source, someId);
    std::vector<uint8_t> full = recordOf(source);
    size_t versionAt = entityPartSize(source);
    // Items 56 to 63 hold: two texts, a soft id, a double, a soft id, a short, a double, a bool.
    auto textBytes = [](const wchar_t* t) { return 4 + 4 * std::wcslen(t); };
    size_t items61to63 = 2 + 8 + 1;
    size_t items56to63 = textBytes(L"groove") + textBytes(L"thread") + 8 + 8 + 8 + items61to63;

    std::vector<uint8_t> v1(full.begin(), full.end() - static_cast<long>(items56to63));
    setVersion(v1, versionAt, 1);
    ziruzUvod one;
    size_t consumed = 0;
    ASSERT_EQ(readInto(one, v1, &consumed), Acad::eOk);
    EXPECT_EQ(consumed, v1.size());
    EXPECT_EQ(one.getVersion(), 1);
    EXPECT_STREQ(one.getAdditionalListReference(), L"list");
    EXPECT_EQ(one.getShowALR(), 1);
    EXPECT_STREQ(one.getSpEndPrep(), L"");
    EXPECT_STREQ(one.getEpEndPrep(), L"");
    EXPECT_TRUE(one.getTwinID().isNull());
    EXPECT_EQ(one.getSwapEnds(), 0.0);
    EXPECT_TRUE(one.getDefLineId().isNull());
    EXPECT_EQ(one.gethColor(), 256);
    EXPECT_EQ(one.getGolfScore(), 99.0);
    EXPECT_TRUE(one.getAllowSlope());

    std::vector<uint8_t> v4(full.begin(), full.end() - static_cast<long>(items61to63));
    setVersion(v4, versionAt, 4);
    ziruzUvod four;
    ASSERT_EQ(readInto(four, v4, &consumed), Acad::eOk);
    EXPECT_EQ(consumed, v4.size());
    EXPECT_EQ(four.getDefLineId(), someId);
    EXPECT_EQ(four.getSwapEnds(), 0.125);
    EXPECT_EQ(four.gethColor(), 256);
    EXPECT_EQ(four.getGolfScore(), 99.0);
    EXPECT_TRUE(four.getAllowSlope());
}

TEST_F(DwgFilingTest, ANewerOrAZeroVersionStopsAfterTheVersionItem)
{
    ziruzUvod source;
    source.setC_Factor(77);
    std::vector<uint8_t> bytes = recordOf(source);
    size_t versionAt = entityPartSize(source);
    setVersion(bytes, versionAt, 8);
    ziruzUvod newer;
    size_t consumed = 0;
    EXPECT_EQ(readInto(newer, bytes, &consumed), Acad::eMakeMeProxy);
    EXPECT_EQ(static_cast<int>(Acad::eMakeMeProxy), 301);
    EXPECT_EQ(newer.getVersion(), 8);
    EXPECT_EQ(newer.getC_Factor(), 0);
    EXPECT_EQ(consumed, versionAt + 2);
    setVersion(bytes, versionAt, 0);
    ziruzUvod zero;
    EXPECT_EQ(readInto(zero, bytes, &consumed), Acad::eOk);
    EXPECT_EQ(zero.getVersion(), 0);
    EXPECT_EQ(zero.getC_Factor(), 0);
    EXPECT_EQ(consumed, versionAt + 2);
}

TEST_F(DwgFilingTest, EnumerationsTravelAsTheirLow16BitsSignExtended)
{
    struct Case {
        int32_t stored, readBack;
    } cases[] = {{70000, 4464}, {-1, -1}, {9, 9}, {32768, -32768}};
    for (const Case& c : cases) {
        ziruzUvod source;
        source.setIsRN(static_cast<isrnE>(c.stored));
        ziruzUvod back;
        ASSERT_EQ(readInto(back, recordOf(source)), Acad::eOk);
        EXPECT_EQ(back.getIsRN(), c.readBack) << c.stored;
    }
}

TEST_F(DwgFilingTest, ATruncatedRecordReportsTheFilerStatusAndReadsEverythingItCan)
{
    ziruzUvod source;
    source.setSectionId(L"S");
    std::vector<uint8_t> bytes = recordOf(source);
    bytes.resize(bytes.size() - 5);
    ziruzUvod back;
    EXPECT_EQ(readInto(back, bytes), Acad::eEndOfFile);
    EXPECT_STREQ(back.getSectionId(), L"S");
}
