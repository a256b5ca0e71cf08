/*
 * Checks MemoryDwgFiler, written and read back through the same object after rewind. It covers
 * typed items in order, reads that run past the end, and a string length that claims more than the
 * data holds. Other tests cover ids stored as handles by file filers and resolved through stubs in
 * another database, result-buffer chains in an undo filer, and reuse after clear. The last test
 * takes the bytes away with takeBytes.
 */
#include <cstring>

#include "host/filer/memory_dwg_filer.h"
#include "host_fixture.h"

using MemoryFilerTest = HostTest;

TEST_F(MemoryFilerTest, TypedItemsComeBackInOrder)
{
    MemoryDwgFiler out(AcDb::kFileFiler, db.get());
    out.writeInt16(-2);
    out.writeInt32(70000);
    out.writeBool(true);
    out.writeDouble(0.1);
    out.writePoint3d(AcGePoint3d(1, -2, 3.5));
    out.writeVector3d(AcGeVector3d(0, 0, 1));
    out.writeString(L"\u00bd\u00bc x");
    // A null string reads back below as an empty string, not as null.
    out.writeString(nullptr);
    out.rewind();
    int16_t s;
    int32_t l;
    bool b;
    double d;
    AcGePoint3d p;
    AcGeVector3d v;
    wchar_t* text = nullptr;
    wchar_t* empty = nullptr;
    out.readInt16(&s);
    out.readInt32(&l);
    out.readBool(&b);
    out.readDouble(&d);
    out.readPoint3d(&p);
    out.readVector3d(&v);
    out.readString(&text);
    out.readString(&empty);
    EXPECT_EQ(out.filerStatus(), Acad::eOk);
    EXPECT_EQ(s, -2);
    EXPECT_EQ(l, 70000);
    EXPECT_TRUE(b);
    // Exact comparison: the double's bytes come back unchanged.
    EXPECT_EQ(d, 0.1);
    EXPECT_EQ(p.y, -2);
    EXPECT_EQ(v.z, 1);
    EXPECT_STREQ(text, L"\u00bd\u00bc x");
    EXPECT_STREQ(empty, L"");
    acutDelBuffer(text);
    acutDelBuffer(empty);
    EXPECT_TRUE(out.atEnd());
}

TEST_F(MemoryFilerTest, ReadingPastTheEndSetsTheStatusAndYieldsZero)
{
    MemoryDwgFiler out(AcDb::kCopyFiler, db.get());
    out.writeInt16(5);
    out.rewind();
    int16_t first = 0;
    double second = 9.0;
    wchar_t* text = nullptr;
    EXPECT_EQ(out.readInt16(&first), Acad::eOk);
    // Only the Int16 was written, so nothing is left for a double: the read fails and zeroes the
    // output, which was 9.0.
    EXPECT_EQ(out.readDouble(&second), Acad::eEndOfFile);
    EXPECT_EQ(second, 0.0);
    // Even at the end, a string read still yields an allocated empty string, and the end-of-file
    // status stays set.
    out.readString(&text);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, L"");
    acutDelBuffer(text);
    EXPECT_EQ(out.filerStatus(), Acad::eEndOfFile);
}

TEST_F(MemoryFilerTest, AStringLongerThanTheDataIsRefused)
{
    MemoryDwgFiler out(AcDb::kFileFiler, db.get());
    // A length prefix with no characters after it; the reader must refuse it rather than read past
    // the data.
    out.writeUInt32(0x7FFFFFFF);  // a damaged length
    out.rewind();
    wchar_t* text = nullptr;
    EXPECT_EQ(out.readString(&text), Acad::eEndOfFile);
    EXPECT_STREQ(text, L"");
    acutDelBuffer(text);
}

TEST_F(MemoryFilerTest, FileFilersCarryHandlesAndResolveForwardReferences)
{
    AcDbObjectId id = addSample();
    MemoryDwgFiler out(AcDb::kFileFiler, db.get());
    out.writeSoftPointerId(id);
    out.writeHardPointerId(AcDbObjectId());
    uint64_t raw = 0;
    // The first eight bytes written are the soft pointer's handle value.
    std::memcpy(&raw, out.bytes().data(), sizeof raw);
    EXPECT_EQ(raw, id.handle().value()) << "a file carries the handle, not the address";

    // A second drawing, with no object of that handle yet.
    AcDbDatabase other(false);
    MemoryDwgFiler in(AcDb::kFileFiler, &other, out.bytes().data(), out.bytes().size());
    AcDbSoftPointerId forward;
    AcDbHardPointerId none;
    in.readSoftPointerId(&forward);
    in.readHardPointerId(&none);
    EXPECT_TRUE(none.isNull());
    ASSERT_FALSE(forward.isNull());
    EXPECT_EQ(forward.handle(), id.handle());
    EXPECT_EQ(forward.database(), &other);
    // The id has a stub with the handle but no object behind it until one is added.
    EXPECT_FALSE(forward.isValid()) << "not read yet";
    auto* later = new SampleEntity;
    AcDbObjectId placed;
    // Adding an object with the same handle fills that stub, so the earlier id now equals the new
    // one.
    ASSERT_EQ(other.addAcDbObjectWithHandle(placed, later, id.handle(), AcDbObjectId()), Acad::eOk);
    later->close();
    EXPECT_EQ(placed, forward) << "the record read later fills the same stub";
}

TEST_F(MemoryFilerTest, ResultBufferChainsRoundTrip)
{
    // A chain of strings, integers of two sizes, a point and a real, each with its group code;
    // every item must come back with its type and value.
    resbuf* chain = cadhostRbString(1001, L"APP");
    resbuf* tail = chain->rbnext = cadhostRbString(1000, L"text");
    tail = tail->rbnext = cadhostRbInt16(1070, -3);
    tail = tail->rbnext = cadhostRbInt32(1071, 123456);
    tail = tail->rbnext = cadhostRbPoint(1010, 1, 2, 3);
    tail->rbnext = cadhostRbReal(1040, 2.5);
    MemoryDwgFiler f(AcDb::kUndoFiler, db.get());
    f.writeResBufChain(chain);
    f.rewind();
    resbuf* back = nullptr;
    EXPECT_EQ(f.readResBufChain(&back), Acad::eOk);
    EXPECT_TRUE(cadhostRbChainsEqual(chain, back));
    acutRelRb(chain);
    acutRelRb(back);
}

// A filer written, cleared and written again (as a writer of many records uses one) holds the
// second writing only, byte for byte, however the two compare in size.
TEST_F(MemoryFilerTest, AClearedFilerHoldsOnlyWhatWasWrittenSince)
{
    struct Case {
        const char* name;
        size_t firstDoubles, secondDoubles;
    };
    const Case cases[] = {{"shorter", 500, 3}, {"longer", 3, 5000}, {"none", 40, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryDwgFiler f(AcDb::kFileFiler, db.get());
        for (size_t i = 0; i < c.firstDoubles; ++i)
            f.writeDouble(-1.0);
        // Clearing after 500 doubles, or after only 3, must leave no old bytes behind the new
        // ones.
        f.clear();
        EXPECT_EQ(f.size(), 0u);
        for (size_t i = 0; i < c.secondDoubles; ++i)
            f.writeDouble(static_cast<double>(i));
        f.writeString(L"end");
        // Eight bytes a double, and the string as a 4-byte length plus 4 bytes per character: for
        // "longer", 5000 × 8 + 4 + 12 = 40016.
        ASSERT_EQ(f.bytes().size(), c.secondDoubles * 8 + 4 + 3 * 4);
        f.rewind();
        for (size_t i = 0; i < c.secondDoubles; ++i) {
            double d = -2;
            f.readDouble(&d);
            ASSERT_EQ(d, static_cast<double>(i));
        }
        wchar_t* text = nullptr;
        f.readString(&text);
        EXPECT_STREQ(text, L"end");
        acutDelBuffer(text);
        EXPECT_TRUE(f.atEnd());
        // takeBytes moves the buffer to the caller and leaves the filer empty.
        std::vector<uint8_t> taken = f.takeBytes();
        EXPECT_EQ(taken.size(), c.secondDoubles * 8 + 16);
        EXPECT_EQ(f.size(), 0u) << "the bytes went to the caller";
    }
}
