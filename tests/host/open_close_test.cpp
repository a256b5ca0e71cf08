/*
 * Tests the host's open and close rules for database objects: read, write and notify opens,
 * counted readers and their cap, upgrade and downgrade, objects outside a database, failed opens,
 * access violations, and how handles are given out and parsed. Most tests add an object through
 * the fixture's addSample and then open it by id with acdbOpenObject or ScopedOpen, checking each
 * returned Acad::ErrorStatus. An object's open state is shared by every pointer to it, so a test
 * that leaves an open behind affects later opens of the same id.
 */
#include "host/db/line.h"
#include "host_fixture.h"

using OpenCloseTest = HostTest;

// Checks that a reader blocks a writer, that closing the reader lets the writer in, that a writer
// blocks a reader, and that a notify open still succeeds on top of the write open.
TEST_F(OpenCloseTest, WriteIsRefusedWhileAReaderHoldsTheObject)
{
    AcDbObjectId id = addSample();
    SampleEntity* reader = nullptr;
    ASSERT_EQ(acdbOpenObject(reader, id, AcDb::kForRead), Acad::eOk);
    SampleEntity* writer = nullptr;
    EXPECT_EQ(acdbOpenObject(writer, id, AcDb::kForWrite), Acad::eWasOpenForRead);
    // A refused open leaves the out pointer null, so callers can test the pointer as well as the
    // status.
    EXPECT_EQ(writer, nullptr);
    EXPECT_EQ(reader->close(), Acad::eOk);
    ASSERT_EQ(acdbOpenObject(writer, id, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(acdbOpenObject(reader, id, AcDb::kForRead), Acad::eWasOpenForWrite);
    AcDbObject* notifier = nullptr;
    EXPECT_EQ(acdbOpenObject(notifier, id, AcDb::kForNotify), Acad::eOk) << "notify is always allowed";
    // The notify open is seen through the writer's pointer too, because both pointers address the
    // same object.
    EXPECT_TRUE(writer->isNotifyEnabled());
    EXPECT_EQ(notifier->close(), Acad::eOk);  // closes the write open first
    EXPECT_EQ(writer->close(), Acad::eOk);
    // The pointer still addresses the resident object after its last close, so the state queries
    // can be asked of it.
    EXPECT_FALSE(writer->isReadEnabled());
}

// Reads are counted: three opens need three closes, and the object stays read-enabled until the
// third one, for example still read-enabled after 2 closes.
TEST_F(OpenCloseTest, ThreeReadsNeedThreeCloses)
{
    AcDbObjectId id = addSample();
    AcDbObject* o = nullptr;
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(acdbOpenObject(o, id, AcDb::kForRead), Acad::eOk);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(o->isReadEnabled()) << "after " << i << " closes";
        EXPECT_EQ(o->close(), Acad::eOk);
    }
    EXPECT_FALSE(o->isReadEnabled());
    // A close with no open left fails rather than letting the count go below zero.
    EXPECT_EQ(o->close(), Acad::eNotOpen);
}

// The 257th concurrent read is refused with eAtMaxReaders, and the loop below closes all 256 so
// the object ends closed.
TEST_F(OpenCloseTest, ReadersAreCappedAt256)
{
    AcDbObjectId id = addSample();
    AcDbObject* o = nullptr;
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(acdbOpenObject(o, id, AcDb::kForRead), Acad::eOk);
    AcDbObject* extra = nullptr;
    EXPECT_EQ(acdbOpenObject(extra, id, AcDb::kForRead), Acad::eAtMaxReaders);
    for (int i = 0; i < 256; ++i)
        o->close();
}

// Upgrade needs exactly one reader, and downgrade needs a write open.
TEST_F(OpenCloseTest, UpgradeNeedsTheOnlyReaderAndDowngradeNeedsTheWriter)
{
    AcDbObjectId id = addSample();
    AcDbObject* first = nullptr;
    AcDbObject* second = nullptr;
    ASSERT_EQ(acdbOpenObject(first, id, AcDb::kForRead), Acad::eOk);
    ASSERT_EQ(acdbOpenObject(second, id, AcDb::kForRead), Acad::eOk);
    // With two readers the upgrade fails and leaves the first pointer read-only, which is why the
    // downgrade that follows reports eWasNotOpenForWrite.
    EXPECT_EQ(first->upgradeOpen(), Acad::eHadMultipleReaders);
    EXPECT_FALSE(first->isWriteEnabled());
    EXPECT_EQ(first->downgradeOpen(), Acad::eWasNotOpenForWrite);
    second->close();
    EXPECT_EQ(first->upgradeOpen(), Acad::eOk);
    EXPECT_TRUE(first->isWriteEnabled());
    EXPECT_EQ(first->upgradeOpen(), Acad::eWasOpenForWrite);
    EXPECT_EQ(first->downgradeOpen(), Acad::eOk);
    EXPECT_TRUE(first->isReadEnabled());
    EXPECT_FALSE(first->isWriteEnabled());
    // One close is enough after upgrade and downgrade, because the upgrade turned the single read
    // into the write instead of adding an open.
    EXPECT_EQ(first->close(), Acad::eOk);
    EXPECT_FALSE(first->isReadEnabled());
}

// An object that was never added to a database is read- and write-enabled at once, refuses close,
// and its setters raise no violation.
TEST_F(OpenCloseTest, AnObjectOutsideADatabaseIsOpenForEverythingAndCannotBeClosed)
{
    SampleEntity e;
    EXPECT_TRUE(e.isReadEnabled());
    EXPECT_TRUE(e.isWriteEnabled());
    EXPECT_NE(e.close(), Acad::eOk);
    e.setValue(4.0);  // no violation
    EXPECT_EQ(e.value(), 4.0);
}

struct BadOpenCase {
    const char* name;
    Acad::ErrorStatus expected;
};

TEST_F(OpenCloseTest, EveryBadOpenHasItsOwnStatusAndLeavesThePointerNull)
{
    AcDbObjectId sample = addSample();
    // This second sample is erased inside the block below, and the block's ScopedOpen closes it
    // before the cases run.
    AcDbObjectId erased = addSample();
    {
        ScopedOpen<AcDbObject> o(erased, AcDb::kForWrite);
        ASSERT_EQ(o->erase(), Acad::eOk);
    }
    AcDbObjectId busy = addSample();
    AcDbObject* holder = nullptr;
    // holder keeps busy open for write until the end of the test, so both the read and the write
    // cases on busy are refused.
    ASSERT_EQ(acdbOpenObject(holder, busy, AcDb::kForWrite), Acad::eOk);

    AcDbObjectId forward;
    // Passing true creates an id for handle 0xFFFF0 that no added object carries, so opening it
    // gives eUnknownHandle.
    db->getAcDbObjectId(forward, true, AcDbHandle(0xFFFF0));

    struct Case {
        const char* name;
        AcDbObjectId id;
        AcDb::OpenMode mode;
        Acad::ErrorStatus expected;
    } cases[] = {
        {"null id", AcDbObjectId(), AcDb::kForRead, Acad::eNullObjectId},
        {"erased", erased, AcDb::kForRead, Acad::eWasErased},
        {"busy for write", busy, AcDb::kForWrite, Acad::eWasOpenForWrite},
        {"busy for read", busy, AcDb::kForRead, Acad::eWasOpenForWrite},
        {"handle never read", forward, AcDb::kForRead, Acad::eUnknownHandle},
    };
    for (const Case& c : cases) {
        // The pointer is preset to a non-null value so the check below can see that the failed
        // open clears it.
        SampleEntity* o = reinterpret_cast<SampleEntity*>(0x1);
        EXPECT_EQ(acdbOpenObject(o, c.id, c.mode), c.expected) << c.name;
        EXPECT_EQ(o, nullptr) << c.name;
    }
    AcDbLine* line = reinterpret_cast<AcDbLine*>(0x1);
    // sample exists but is a SampleEntity, so opening it as an AcDbLine fails the class check and
    // nulls the pointer.
    EXPECT_EQ(acdbOpenObject(line, sample, AcDb::kForRead), Acad::eNotThatKindOfClass);
    EXPECT_EQ(line, nullptr);
    {
        // The third argument allows an erased object to be opened.
        ScopedOpen<SampleEntity> again(erased, AcDb::kForRead, true);
        EXPECT_TRUE(again) << "erased objects open with openErased";
    }
    holder->close();
    ScopedOpen<SampleEntity> check(sample, AcDb::kForRead);
    // The failed opens above left sample untouched, so it still has the value 1.0 that addSample
    // gave it.
    EXPECT_EQ(check->value(), 1.0);
}

namespace {
// Collects the check name of each reported violation, in order, for the test below.
std::vector<std::string> g_violations;
void recordViolation(const AcDbObject*, const char* check) { g_violations.push_back(check); }
}  // namespace

TEST_F(OpenCloseTest, AccessWithoutTheMatchingOpenGoesToTheViolationHandler)
{
    AcDbObjectId id = addSample();
    // The previous handler is kept and put back before the expectation, so a failing check does
    // not leave the recording handler installed.
    AccessViolationHandler previous = cadhostSetAccessViolationHandler(recordViolation);
    g_violations.clear();
    SampleEntity* e = nullptr;
    ASSERT_EQ(acdbOpenObject(e, id, AcDb::kForRead), Acad::eOk);
    // Setting under a read open reports assertWriteEnabled, and reading after the close reports
    // assertReadEnabled; the recording handler returns, so execution goes on after each violation.
    e->setValue(2.0);
    e->close();
    (void)e->value();
    cadhostSetAccessViolationHandler(previous);
    EXPECT_EQ(g_violations, (std::vector<std::string>{"assertWriteEnabled", "assertReadEnabled"}));
}

// With a null handler the default applies: the process exits with code 70 and prints the check
// name and the class name. This runs in a death-test child with its own database, not the
// fixture's.
TEST(AccessViolationDefault, AbortsWithTheClassName)
{
    EXPECT_EXIT(
        {
            cadhostSetAccessViolationHandler(nullptr);
            AcDbDatabase db;
            AcDbObjectId id;
            ScopedOpen<AcDbBlockTableRecord> space(db.modelSpaceId(), AcDb::kForWrite);
            auto* e = new SampleEntity;
            space->appendAcDbEntity(id, e);
            e->close();
            e->setValue(1);
        },
        ::testing::ExitedWithCode(70), "assertWriteEnabled.*SampleEntity");
}

// Handles grow with each new object, erased handles are not handed out again, and handles read as
// upper-case hex text.
TEST_F(OpenCloseTest, HandlesAreNeverReusedAndReadAsUpperCaseHex)
{
    AcDbObjectId a = addSample();
    AcDbObjectId b = addSample();
    EXPECT_LT(a.handle(), b.handle());
    EXPECT_TRUE(a < b);
    {
        ScopedOpen<AcDbObject> o(b, AcDb::kForWrite);
        o->erase();
    }
    AcDbObjectId c = addSample();
    EXPECT_GT(c.handle(), b.handle());
    // A forward reference reserves its handle too.
    AcDbObjectId reserved;
    // Reserving the handle the seed currently holds, through a forward reference, makes the next
    // added object take a different handle.
    db->getAcDbObjectId(reserved, true, AcDbHandle(db->handseed().value()));
    AcDbObjectId d = addSample();
    EXPECT_NE(d.handle(), reserved.handle());

    // Parsing accepts either case and leading zeros; a non-hex string and 17 hex digits, which is
    // 68 bits, both give a null handle.
    EXPECT_EQ(AcDbHandle(0x2AF).text(), L"2AF");
    EXPECT_EQ(AcDbHandle(L"2af").value(), 0x2AFu);
    EXPECT_EQ(AcDbHandle(L"00FF").value(), 0xFFu);
    EXPECT_TRUE(AcDbHandle(L"xyz").isNull());
    EXPECT_TRUE(AcDbHandle(L"11112222333344445").isNull()) << "more than 64 bits";
    EXPECT_EQ(sizeof(AcDbObjectId), 8u);
}
