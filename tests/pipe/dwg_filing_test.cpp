/*
 * Checks the pipe's binary record against a layout spelled out here: a version item, then the
 * items of kStoredItems in order, each read only when the stored version is at least the version
 * that first had it. storeRecord builds the expected field values and the matching bytes for one
 * version. readInto and recordOf drive the module's dwgInFields and dwgOutFields through an
 * in-memory filer, and expectSameFiledFields compares every listed item. The tests cover a round
 * trip, each version from 1 to 7, cut-down older records, an out-of-range version, narrowed
 * enumerations and a truncated record.
 */
#include <array>
#include <cstring>
#include <cwchar>
#include <deque>
#include <string>

#include "host/filer/memory_dwg_filer.h"
#include "pipe/pipe_fields.h"
#include "pipe_fixture.h"

namespace {
// The pipe's part of the record after the version item, in filing order, with the version that
// first had each item. Kept here apart from the module's own table, so that a slip in either
// shows.
struct StoredItem {
    // Pointer to the PipeRecord member that this item files, held as a variant over member
    // pointers of each filed type and dispatched with FieldVisitor.
    PipeFieldRef field;
    // Lowest record version that carries the item; older records skip it.
    int16_t firstVersion;
    // Member name, used only to label failures.
    const char* name;
};
// #name turns the member into its text for SCOPED_TRACE.
#define STORED(name, first) StoredItem{&PipeRecord::name, first, #name}
// Order matters: items are filed one after another, so a swapped pair of same-typed items shows
// only through the distinct values storeRecord gives each of them.
const StoredItem kStoredItems[] = {
    STORED(StartPoint, 1),    STORED(EndPoint, 1),       STORED(MidPoint, 1),       STORED(TextLoc, 1),
    STORED(StrLengthLoc, 1),  STORED(StrDiamLoc, 1),     STORED(RNTextLoc, 1),      STORED(Diameter, 1),
    STORED(Length, 1),        STORED(CutLength, 1),      STORED(Line_Main, 1),      STORED(StrDiam, 1),
    STORED(StrLength, 1),     STORED(StrCutLength, 1),   STORED(StrDiamHeight, 1),  STORED(StrDiamWidth, 1),
    STORED(StrLenHeight, 1),  STORED(StrLenWidth, 1),    STORED(TextStyle, 1),      STORED(TextColor, 1),
    STORED(SpIsTBM, 1),       STORED(EpIsTBM, 1),        STORED(DiamVisible, 1),    STORED(LenVisible, 1),
    STORED(IsRN, 1),          STORED(ElevationDetMethod, 1), STORED(PipeType, 1),   STORED(Override, 1),
    STORED(SpCutBack, 1),     STORED(EpCutBack, 1),      STORED(SpTakeOut, 1),      STORED(EpTakeOut, 1),
    STORED(C_Factor, 1),      STORED(IPValue, 1),        STORED(HeadsFed, 1),       STORED(SpFit, 1),
    STORED(EpFit, 1),         STORED(Rise, 1),           STORED(Run, 1),            STORED(SpVect, 1),
    STORED(EpVect, 1),        STORED(ReadyToElevate, 1), STORED(SectionId, 1),      STORED(RNTextRot, 1),
    STORED(RNSymbol, 1),      STORED(RNSymbolRot, 1),    STORED(HydErr, 1),         STORED(IsCompGEN, 1),
    STORED(DisplayInfo, 1),   STORED(ShowDispInfo, 1),   STORED(AdditionalCalcReference, 1),
    STORED(ShowACR, 1),       STORED(AdditionalListReference, 1), STORED(ShowALR, 1),
    STORED(SpEndPrep, 2),     STORED(EpEndPrep, 2),      STORED(TwinID, 2),
    STORED(SwapEnds, 3),
    STORED(DefLineId, 4),
    STORED(hColor, 5),        STORED(GolfScore, 5),
    STORED(AllowSlope, 6),
};
#undef STORED

// Little-endian bytes as a file filer lays them out, spelled out here rather than taken from it.
struct ByteLayout {
    std::vector<uint8_t> bytes;
    void add(const void* value, size_t size)
    {
        // Appends the value's raw bytes, so the size passed must match the value's type.
        const auto* p = static_cast<const uint8_t*>(value);
        bytes.insert(bytes.end(), p, p + size);
    }
    void int16(int16_t v) { add(&v, 2); }
    void real(double v) { add(&v, 8); }
    // A point or vector is three doubles, x then y then z, 24 bytes in all.
    void xyz(double x, double y, double z)
    {
        real(x);
        real(y);
        real(z);
    }
    void text(const std::wstring& t)  // a 32-bit count, then one 32-bit unit per character
    {
        // For L"groove" this gives 4 + 6 * 4 = 28 bytes.
        uint32_t count = static_cast<uint32_t>(t.size());
        add(&count, 4);
        for (wchar_t c : t) {
            // Each character is widened to 32 bits, whatever the size of wchar_t.
            uint32_t unit = static_cast<uint32_t>(c);
            add(&unit, 4);
        }
    }
    // Object ids are filed as their 64-bit handles.
    void handle(uint64_t h) { add(&h, 8); }
};

// The record of one version as the test spells it: item n of the table holds a value made from
// n, unlike its neighbours of the same type and unlike the defaults.
struct StoredRecord {
    PipeRecord fields;  // what each item holds; the rest as a new pipe has them
    ByteLayout layout;  // the pipe's part, from the version item on
    // Owns the texts that the fields point into; a deque keeps earlier strings in place as later
    // ones are pushed, so those pointers stay valid.
    std::deque<std::wstring> texts;
};

// Appends the version, then each item that version has. Item n, counted from 1 over the whole
// table with skipped items included, gets a value built from n, while skipped items keep the blank
// pipe's values already in out.fields.
void storeRecord(StoredRecord& out, int16_t version, AcDbDatabase* db)
{
    out.layout.int16(version);
    PipeRecord& r = out.fields;
    // Resolves the handle to an id in db, with the true argument asking for an id even if no
    // object has that handle yet, and files the handle.
    auto id = [&](uint64_t h) {
        AcDbObjectId named;
        db->getAcDbObjectId(named, true, AcDbHandle(h));
        out.layout.handle(h);
        return named;
    };
    // For StartPoint n is 1, so it holds (1, 1.5, -1); for Diameter, item 8, it is 8.25.
    int n = 0;
    for (const StoredItem& item : kStoredItems) {
        ++n;
        if (version < item.firstVersion)
            continue;
        std::visit(FieldVisitor{
                       [&](int16_t PipeRecord::*f) { out.layout.int16(r.*f = static_cast<int16_t>(1000 + n)); },
                       [&](int32_t PipeRecord::*f) { out.layout.int16(static_cast<int16_t>(r.*f = 100 + n)); },
                       [&](double PipeRecord::*f) { out.layout.real(r.*f = n + 0.25); },
                       [&](bool PipeRecord::*f) {
                           r.*f = false;  // the one bool defaults to true
                           // A bool is filed as one zero byte.
                           out.layout.add("\0", 1);
                       },
                       [&](AcGePoint3d PipeRecord::*f) {
                           r.*f = AcGePoint3d(n, n + 0.5, -n);
                           out.layout.xyz(n, n + 0.5, -n);
                       },
                       [&](AcGeVector3d PipeRecord::*f) {
                           r.*f = AcGeVector3d(-n, 0.5, n);
                           out.layout.xyz(-n, 0.5, n);
                       },
                       [&](wchar_t* PipeRecord::*f) {
                           // The ½ checks that characters outside ASCII survive the round trip.
                           out.texts.push_back(L"text " + std::to_wstring(n) + L" \u00bd");
                           r.*f = out.texts.back().data();
                           out.layout.text(out.texts.back());
                       },
                       [&](AcDbHardPointerId PipeRecord::*f) { r.*f = id(0x100 + n); },
                       [&](AcDbSoftPointerId PipeRecord::*f) { r.*f = id(0x100 + n); },
                   },
                   item.field);
    }
}

std::array<double, 3> coordinates(const AcGePoint3d& p) { return {p.x, p.y, p.z}; }
std::array<double, 3> coordinates(const AcGeVector3d& v) { return {v.x, v.y, v.z}; }
// A null text and an empty one compare equal.
std::wstring textOf(const wchar_t* t) { return t ? t : L""; }

// Every item of the table holds the same in both records: numbers exactly, texts by content,
// ids by the object they name.
void expectSameFiledFields(const PipeRecord& got, const PipeRecord& want)
{
    for (const StoredItem& item : kStoredItems) {
        SCOPED_TRACE(item.name);
        // The generic lambda takes every member type that the three exact overloads do not, since
        // overload resolution prefers an exact match.
        std::visit(FieldVisitor{
                       [&](AcGePoint3d PipeRecord::*f) { EXPECT_EQ(coordinates(got.*f), coordinates(want.*f)); },
                       [&](AcGeVector3d PipeRecord::*f) { EXPECT_EQ(coordinates(got.*f), coordinates(want.*f)); },
                       [&](wchar_t* PipeRecord::*f) { EXPECT_EQ(textOf(got.*f), textOf(want.*f)); },
                       [&](auto f) { EXPECT_EQ(got.*f, want.*f); },
                   },
                   item.field);
    }
}

// A pipe with a value in every filed field, so that a field filed in the wrong place shows.
void fillEveryField(ziruzUvod& p, AcDbObjectId someId)
{
    // set supplies the points, a 2.5 diameter and kind 3, and the calls after it give every other
    // filed field a value unlike its default.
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

// Runs the full dwgOutFields, entity part included, into memory and returns the bytes.
std::vector<uint8_t> recordOf(const ziruzUvod& p)
{
    MemoryDwgFiler filer(AcDb::kCopyFiler);
    EXPECT_EQ(p.dwgOutFields(&filer), Acad::eOk);
    return filer.takeBytes();
}

// The size of the entity part alone is the byte offset of the pipe's version item in a full
// record.
size_t entityPartSize(const ziruzUvod& p)
{
    MemoryDwgFiler filer(AcDb::kCopyFiler);
    p.AcDbCurve::dwgOutFields(&filer);
    return filer.size();
}

Acad::ErrorStatus readInto(ziruzUvod& p, const std::vector<uint8_t>& bytes, size_t* consumed = nullptr)
{
    // The filer reads from the given bytes; consumed reports how far it got, even when the status
    // is an error.
    MemoryDwgFiler filer(AcDb::kCopyFiler, nullptr, bytes.data(), bytes.size());
    Acad::ErrorStatus es = p.dwgInFields(&filer);
    if (consumed)
        *consumed = filer.position();
    return es;
}

// Overwrites the two-byte version item in place and leaves the items after it as they were.
void setVersion(std::vector<uint8_t>& bytes, size_t at, int16_t version) { std::memcpy(&bytes[at], &version, 2); }
}  // namespace

using DwgFilingTest = PipeTest;

TEST_F(DwgFilingTest, ARecordReadIntoANewPipeGivesTheSameFieldsButTheUnfiledOnes)
{
    // An id from a real pipe in the fixture's database gives the id fields something to name.
    AcDbObjectId someId = addPipe(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    ziruzUvod source;
    fillEveryField(source, someId);
    std::vector<uint8_t> bytes = recordOf(source);
    ziruzUvod copy;
    ASSERT_EQ(readInto(copy, bytes), Acad::eOk);
    expectSameFiledFields(copy.record(), source.record());
    // Writing the copy again gives the same bytes, so the round trip loses or alters no filed
    // item.
    EXPECT_EQ(recordOf(copy), bytes);
    EXPECT_EQ(copy.getVersion(), 7);
    EXPECT_STREQ(copy.getDisplayInfo(), L"info \u00bd");
    EXPECT_EQ(copy.getSpFit(), someId);
    // Unfiled fields keep a new pipe's values: pipe number 99, both flags false and an empty
    // colour.
    EXPECT_EQ(copy.getPipeNumber(), 99);
    EXPECT_FALSE(copy.getIsCoupling());
    EXPECT_FALSE(copy.getIsNonFlowing());
    EXPECT_EQ(copy.getPipeColor(), L"");
    EXPECT_TRUE(copy.getMidPoint().isEqualTo(source.getMidPoint())) << "taken as stored, not derived";
}

TEST_F(DwgFilingTest, EveryVersionIsReadFromItsLayoutAndTheLatestIsWrittenAsLaidOut)
{
    for (int16_t version = 1; version <= 7; ++version) {
        SCOPED_TRACE(testing::Message() << "version " << version);
        ziruzUvod blank;  // gives the entity part, and the values of the items a version lacks
        // The base class writes the entity part with a file filer on the fixture's database, and
        // the spelled-out pipe part is appended, so only the pipe's own reading is under test.
        MemoryDwgFiler entityPart(AcDb::kFileFiler, db.get());
        ASSERT_EQ(blank.AcDbCurve::dwgOutFields(&entityPart), Acad::eOk);
        std::vector<uint8_t> bytes = entityPart.takeBytes();
        StoredRecord stored;
        stored.fields = blank.record();
        storeRecord(stored, version, db.get());
        bytes.insert(bytes.end(), stored.layout.bytes.begin(), stored.layout.bytes.end());

        ziruzUvod read;
        MemoryDwgFiler reader(AcDb::kFileFiler, db.get(), bytes.data(), bytes.size());
        ASSERT_EQ(read.dwgInFields(&reader), Acad::eOk);
        // Reading exactly to the end shows that no later version's item was read and none was
        // skipped.
        EXPECT_EQ(reader.position(), bytes.size()) << "every item of the version read, and no more";
        EXPECT_EQ(read.getVersion(), version);
        expectSameFiledFields(read.record(), stored.fields);
        // Only version 7 holds every item, so only its record can equal what the module writes.
        if (version == 7) {
            MemoryDwgFiler writer(AcDb::kFileFiler, db.get());
            ASSERT_EQ(read.dwgOutFields(&writer), Acad::eOk);
            EXPECT_EQ(writer.takeBytes(), bytes);
        }
    }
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
    // Items 61 to 63 are a short (2), a double (8) and a bool (1): 11 bytes.
    size_t items61to63 = 2 + 8 + 1;
    // 28 + 28 + three 8-byte items + 11 = 91 bytes.
    size_t items56to63 = textBytes(L"groove") + textBytes(L"thread") + 8 + 8 + 8 + items61to63;

    // Dropping the last 91 bytes leaves exactly a version-1 record, whose last item is ShowALR.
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
    // Items the version lacks keep a new pipe's defaults: empty end preps, null ids, swap 0,
    // colour 256, golf score 99 and slope allowed.
    EXPECT_EQ(one.gethColor(), 256);
    EXPECT_EQ(one.getGolfScore(), 99.0);
    EXPECT_TRUE(one.getAllowSlope());

    // Dropping the last 11 bytes leaves a version-4 record ending with DefLineId.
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
    // Version 8 is above 7, the newest one the reader knows.
    setVersion(bytes, versionAt, 8);
    ziruzUvod newer;
    size_t consumed = 0;
    // The reader answers eMakeMeProxy, keeps the version it read and stops right after the version
    // item, so C_Factor stays 0.
    EXPECT_EQ(readInto(newer, bytes, &consumed), Acad::eMakeMeProxy);
    EXPECT_EQ(static_cast<int>(Acad::eMakeMeProxy), 301);
    EXPECT_EQ(newer.getVersion(), 8);
    EXPECT_EQ(newer.getC_Factor(), 0);
    // versionAt + 2 is the entity part plus the two version bytes, nothing more.
    EXPECT_EQ(consumed, versionAt + 2);
    setVersion(bytes, versionAt, 0);
    ziruzUvod zero;
    // Version 0 also reads no items, but answers eOk.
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
    // Cutting 5 bytes breaks the last items, GolfScore and AllowSlope; SectionId comes earlier and
    // is still read.
    bytes.resize(bytes.size() - 5);
    ziruzUvod back;
    // The filer's end-of-file status is returned in place of eOk.
    EXPECT_EQ(readInto(back, bytes), Acad::eEndOfFile);
    EXPECT_STREQ(back.getSectionId(), L"S");
}
