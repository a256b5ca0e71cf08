/*
 * Tests undo groups, object reactors and entity copy. RecordingReactor turns each notification
 * into a string such as "r:erased:w" that carries its name, the event, whether the object was
 * write-enabled and whether an undo was running, so each test compares one log against the exact
 * expected sequence. Reactors are added to resident objects under an open and removed again before
 * the test ends, because they are stack objects that the database would otherwise still point to.
 */
#include "host/db/entity_copy.h"
#include "host/db/object_reactor.h"
#include "host_fixture.h"

namespace {
// Records every notification with the open state the object was in when it came.
struct RecordingReactor : AcDbObjectReactor {
    // log is owned by the test, and the reactor only appends to it.
    explicit RecordingReactor(std::string name, std::vector<std::string>* log) : name(std::move(name)), log(log) {}
    void erased(const AcDbObject* o, bool erasing) override
    {
        // The open state and undo flag are recorded at the moment of notification, which is how
        // the tests show unerase during undo arriving with the object write-enabled.
        log->push_back(name + (erasing ? ":erased" : ":unerased") + (o->isWriteEnabled() ? ":w" : ":-") +
                       (o->isUndoing() ? ":undoing" : ""));
    }
    void copied(const AcDbObject* source, const AcDbObject* copy) override
    {
        log->push_back(name + ":copied" + (copy->isWriteEnabled() ? ":w" : ":-"));
        // The ids are stored so the test can check which objects the copy notification named.
        copySeen = copy->objectId();
        sourceSeen = source->objectId();
    }
    void modified(const AcDbObject*) override { log->push_back(name + ":modified"); }
    void goodbye(const AcDbObject*) override { log->push_back(name + ":goodbye"); }
    std::string name;
    std::vector<std::string>* log;
    AcDbObjectId copySeen, sourceSeen;
};
}  // namespace

using UndoTest = HostTest;

// Every filed field, the colour and the xdata changed under one write open in one group are all
// put back by a single undo, and a second undo finds nothing left to undo.
TEST_F(UndoTest, UndoRestoresEveryFiledFieldAndTheXData)
{
    AcDbObjectId other = addSample(9.0, L"other");
    AcDbObjectId id = addSample(1.5, L"first");
    db->beginUndoGroup();
    {
        ScopedOpen<SampleEntity> e(id, AcDb::kForWrite);
        e->setValue(2.5);
        e->setLabel(L"second");
        e->setPoint(AcGePoint3d(1, 2, 3));
        e->setLink(other);
        e->setColorIndex(3);
        resbuf* xdata = cadhostRbString(1001, L"APP");
        xdata->rbnext = cadhostRbReal(1040, 4.25);
        EXPECT_EQ(e->setXData(xdata), Acad::eOk);
        acutRelRb(xdata);
    }
    db->endUndoGroup();
    ASSERT_EQ(db->undo(), Acad::eOk);
    ScopedOpen<SampleEntity> e(id, AcDb::kForRead);
    EXPECT_EQ(e->value(), 1.5);
    EXPECT_EQ(e->label(), L"first");
    EXPECT_TRUE(e->point().isEqualTo(AcGePoint3d::kOrigin));
    EXPECT_TRUE(e->link().isNull());
    // 256 is the colour index the entity had before setColorIndex(3).
    EXPECT_EQ(e->colorIndex(), 256);
    EXPECT_EQ(e->xDataChain(), nullptr);
    EXPECT_EQ(db->undo(), Acad::eNothingToUndo);
}

TEST_F(UndoTest, UndoErasesWhatTheGroupAppendedAndUnerasesWhatItErased)
{
    AcDbObjectId kept = addSample();
    std::vector<std::string> log;
    RecordingReactor reactor("r", &log);
    {
        ScopedOpen<AcDbObject> o(kept, AcDb::kForRead);
        o->addReactor(&reactor);
    }
    db->beginUndoGroup();
    AcDbObjectId added = addSample();
    {
        ScopedOpen<AcDbObject> o(kept, AcDb::kForWrite);
        ASSERT_EQ(o->erase(), Acad::eOk);
    }
    db->endUndoGroup();
    ASSERT_EQ(db->undo(), Acad::eOk);
    EXPECT_FALSE(kept.isErased());
    EXPECT_TRUE(added.isErased());
    // The erase arrives during the write open, and the undo's unerase arrives with the object
    // write-enabled and marked as undoing.
    EXPECT_EQ(log, (std::vector<std::string>{"r:erased:w", "r:unerased:w:undoing"}));
    {
        ScopedOpen<AcDbObject> o(kept, AcDb::kForRead);
        // The open state is checked after the undo replay has finished with the object.
        EXPECT_FALSE(o->isWriteEnabled()) << "the replay leaves the open state as it found it";
        o->removeReactor(&reactor);
    }
}

// Reactors are told in attach order while the object is still open for write, and attaching the
// same reactor twice keeps one entry.
TEST_F(UndoTest, EraseTellsReactorsInAttachOrderWhileOpenForWrite)
{
    AcDbObjectId id = addSample();
    std::vector<std::string> log;
    RecordingReactor first("first", &log), second("second", &log);
    ScopedOpen<AcDbObject> o(id, AcDb::kForWrite);
    o->addReactor(&first);
    o->addReactor(&second);
    o->addReactor(&first);  // once only
    ASSERT_EQ(o->erase(true), Acad::eOk);
    EXPECT_TRUE(o->isWriteEnabled());
    // Erasing an already erased object fails with eWasErased, and erase(false) then unerases it
    // and tells the reactors again.
    EXPECT_EQ(o->erase(true), Acad::eWasErased);
    ASSERT_EQ(o->erase(false), Acad::eOk);
    EXPECT_EQ(log, (std::vector<std::string>{"first:erased:w", "second:erased:w", "first:unerased:w",
                                             "second:unerased:w"}));
    o->removeReactor(&first);
    o->removeReactor(&second);
}

// Reactors that detach themselves and the next one while being told: every reactor attached when
// the news came is told once, in attach order, for short lists and long ones alike.
TEST_F(UndoTest, ReactorsThatDetachWhileToldAreAllToldOnce)
{
    // Each reactor removes itself and the one after it while it is being told, so the test can
    // show that detaching during a notification does not skip anyone.
    struct Detaching : AcDbObjectReactor {
        std::vector<std::string>* log = nullptr;
        std::string name;
        Detaching* next = nullptr;
        void erased(const AcDbObject* o, bool) override
        {
            log->push_back(name);
            auto* object = const_cast<AcDbObject*>(o);
            object->removeReactor(this);
            if (next)
                object->removeReactor(next);
        }
    };
    // Lists of several lengths are run, each against a fresh sample.
    for (size_t count : {1u, 2u, 4u, 5u, 9u}) {
        SCOPED_TRACE(count);
        AcDbObjectId id = addSample();
        std::vector<std::string> log, expected;
        // The vector is sized once and never grows, so the reactor addresses given to addReactor
        // stay valid.
        std::vector<Detaching> reactors(count);
        ScopedOpen<AcDbObject> o(id, AcDb::kForWrite);
        for (size_t i = 0; i < count; ++i) {
            reactors[i].log = &log;
            reactors[i].name = std::to_string(i);
            reactors[i].next = i + 1 < count ? &reactors[i + 1] : nullptr;
            o->addReactor(&reactors[i]);
            expected.push_back(reactors[i].name);
        }
        ASSERT_EQ(o->erase(true), Acad::eOk);
        EXPECT_EQ(log, expected);
        log.clear();
        ASSERT_EQ(o->erase(false), Acad::eOk);
        // Every reactor has detached by the end of the erase, so the unerase reaches no one.
        EXPECT_TRUE(log.empty()) << "every reactor let go";
    }
}

TEST_F(UndoTest, EraseNeedsWriteAccess)
{
    AcDbObjectId id = addSample();
    ScopedOpen<AcDbObject> o(id, AcDb::kForRead);
    // A read open refuses erase and the object stays unerased.
    EXPECT_EQ(o->erase(), Acad::eWasNotOpenForWrite);
    EXPECT_FALSE(id.isErased());
}

// Deleting an object that is not in a database sends goodbye; a write open closed without a change
// sends nothing, and one closed after a change sends modified.
TEST_F(UndoTest, CloseAfterAChangeSendsModifiedAndDeletionSendsGoodbye)
{
    std::vector<std::string> log;
    RecordingReactor reactor("r", &log);
    {
        auto* loose = new SampleEntity;
        loose->addReactor(&reactor);
        delete loose;
    }
    EXPECT_EQ(log, (std::vector<std::string>{"r:goodbye"}));
    log.clear();
    AcDbObjectId id = addSample();
    {
        ScopedOpen<SampleEntity> e(id, AcDb::kForWrite);
        e->addReactor(&reactor);
    }
    EXPECT_TRUE(log.empty()) << "nothing changed, nothing sent";
    {
        ScopedOpen<SampleEntity> e(id, AcDb::kForWrite);
        e->setValue(7);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"r:modified"}));
    ScopedOpen<SampleEntity> e(id, AcDb::kForRead);
    // The reactor is removed under a read open, as the other tests also add and remove reactors
    // under read opens.
    e->removeReactor(&reactor);
}

// The copy gets a new, higher handle, the source's reactors are told while the copy is write-open,
// and the copy is closed after that notification.
TEST_F(UndoTest, CopyAppendsANewObjectWithTheFieldsAndTellsTheSourcesReactors)
{
    AcDbObjectId link = addSample();
    AcDbObjectId source = addSample(3.0, L"pipe");
    std::vector<std::string> log;
    RecordingReactor reactor("r", &log);
    {
        ScopedOpen<SampleEntity> e(source, AcDb::kForWrite);
        e->setLink(link);
    }
    {
        ScopedOpen<SampleEntity> e(source, AcDb::kForRead);
        e->addReactor(&reactor);
    }
    AcDbObjectId copy;
    ASSERT_EQ(cadhostCopyEntity(source, copy), Acad::eOk);
    EXPECT_NE(copy, source);
    EXPECT_GT(copy.handle(), source.handle());
    EXPECT_EQ(log, (std::vector<std::string>{"r:copied:w"}));
    EXPECT_EQ(reactor.copySeen, copy);
    EXPECT_EQ(reactor.sourceSeen, source);
    ScopedOpen<SampleEntity> c(copy, AcDb::kForRead);
    ASSERT_TRUE(c) << "the copy is closed after the notification";
    EXPECT_EQ(c->value(), 3.0);
    EXPECT_EQ(c->label(), L"pipe");
    // The link field comes through as the same id and not as a copy of the linked object.
    EXPECT_EQ(c->link(), link) << "ids travel as ids in a copy";
    EXPECT_EQ(c->ownerId(), db->modelSpaceId());
    ScopedOpen<AcDbBlockTableRecord> space(db->modelSpaceId(), AcDb::kForRead);
    // The copy is owned by model space and appended as its last entity.
    EXPECT_EQ(space->entityIds().back(), copy);
    ScopedOpen<AcDbObject> s(source, AcDb::kForRead);
    s->removeReactor(&reactor);
}

// A copy refuses a source that is open for write and one that is erased, leaves the out id null
// and adds no object.
TEST_F(UndoTest, CopyOfABusyOrErasedSourceFailsWithoutAppending)
{
    AcDbObjectId source = addSample();
    size_t before = db->objectCount();
    AcDbObjectId copy;
    {
        ScopedOpen<AcDbObject> o(source, AcDb::kForWrite);
        EXPECT_EQ(cadhostCopyEntity(source, copy), Acad::eWasOpenForWrite);
        o->erase();
    }
    EXPECT_EQ(cadhostCopyEntity(source, copy), Acad::eWasErased);
    EXPECT_TRUE(copy.isNull());
    EXPECT_EQ(db->objectCount(), before);
}
