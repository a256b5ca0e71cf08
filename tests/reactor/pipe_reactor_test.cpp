/*
 * Checks how ziruzUvod pipes and their PipeTransientObjReactor react to copy, erase, unerase, undo
 * and reactor teardown. PipeReactorTest builds on PipeTest's database with helpers that add
 * layers, an empty block, and a pipe whose Ground_Handle and Pipex_Handle items name a ground line
 * and a block reference. Each case drives the host's copy, erase or undo calls, then reads back
 * the pipe's extra-property string or the erased state of the companions. Reactors watching ground
 * and block record the order of their erases, and a message-box hook captures the reactor's
 * failure report.
 */
#include "host/db/block_reference.h"
#include "host/db/entity_copy.h"
#include "host/db/layer_table.h"
#include "host/db/line.h"
#include "pipe_fixture.h"
#include "platform/message_box.h"
#include "reactor/pipe_reactor.h"

namespace {
// PipeTest's database plus helpers that build the pipes, layers and blocks the reactor tests need.
class PipeReactorTest : public PipeTest {
protected:
    // The table's add result goes unchecked; closing the record before returning lets later opens
    // of it succeed.
    AcDbObjectId addLayer(const wchar_t* name)
    {
        ScopedOpen<AcDbLayerTable> table(db->layerTableId(), AcDb::kForWrite);
        auto* layer = new AcDbLayerTableRecord;
        layer->setName(name);
        AcDbObjectId id;
        table->add(id, layer);
        layer->close();
        return id;
    }
    // An empty block a companion reference can show.
    AcDbObjectId addBlock(const wchar_t* name)
    {
        ScopedOpen<AcDbBlockTable> table(db->blockTableId(), AcDb::kForWrite);
        auto* block = new AcDbBlockTableRecord;
        block->setName(name);
        AcDbObjectId id;
        EXPECT_EQ(table->add(id, block), Acad::eOk);
        block->close();
        return id;
    }
    // A pipe linked to a ground line and a block reference through its handle items.
    AcDbObjectId linkedPipe(AcDbObjectId& ground, AcDbObjectId& block, bool withGround = true)
    {
        // The ground line runs straight down from the origin.
        ground = append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 0, -10)));
        AcDbObjectId companion;
        {
            ScopedOpen<AcDbBlockTable> table(db->blockTableId(), AcDb::kForRead);
            table->getAt(L"COMPANION", companion);
        }
        if (companion.isNull())
            companion = addBlock(L"COMPANION");
        block = append(new AcDbBlockReference(AcGePoint3d(0, 0, 0), companion));
        AcDbObjectId pipe = addPipe(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
        ScopedOpen<ziruzUvod> p(pipe, AcDb::kForWrite);
        // With withGround false the item is left empty, which the erase case below relies on.
        p->addItemToXtraPropStringAtName(L"Ground_Handle", withGround ? ground.handle().text().c_str() : L"");
        p->addItemToXtraPropStringAtName(L"Pipex_Handle", block.handle().text().c_str());
        return pipe;
    }
    std::wstring extraProperties(AcDbObjectId id)
    {
        ScopedOpen<ziruzUvod> p(id, AcDb::kForRead);
        // The extra-property string, in the form "NAME;value;" repeated, that the tests compare
        // whole.
        return p->getAdditionalCalcReference();
    }
    Acad::ErrorStatus erase(AcDbObjectId id, bool erasing = true)
    {
        // The true flag is passed so that already-erased objects, as in the unerase calls, can be
        // opened.
        ScopedOpen<AcDbObject> o(id, AcDb::kForWrite, true);
        // On a failed open, the open's status is returned instead.
        return o ? o->erase(erasing) : o.status();
    }
};
}  // namespace

TEST_F(PipeReactorTest, ACopyIsMarkedPermanentAndLosesItsLinks)
{
    AcDbObjectId ground, block;
    AcDbObjectId source = linkedPipe(ground, block);
    std::wstring before = extraProperties(source);
    AcDbObjectId copy;
    ASSERT_EQ(cadhostCopyEntity(source, copy), Acad::eOk);
    EXPECT_EQ(extraProperties(source), before);
    // The copy's handle items come back empty and PERMANENT is appended after them, while the
    // source is unchanged.
    EXPECT_EQ(extraProperties(copy), L"GROUND_HANDLE;;PIPEX_HANDLE;;PERMANENT;2-Permanent - User Defined;");
    ScopedOpen<ziruzUvod> c(copy, AcDb::kForRead);
    EXPECT_FALSE(c->isWriteEnabled()) << "the copy is closed after the notification";
}

TEST_F(PipeReactorTest, ACopyWithEmptyPropertiesGetsTheThreeItemsInOrder)
{
    AcDbObjectId source = addPipe(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
    AcDbObjectId copy;
    ASSERT_EQ(cadhostCopyEntity(source, copy), Acad::eOk);
    // With no items present, PERMANENT comes first, followed by both handle items left empty.
    EXPECT_EQ(extraProperties(copy), L"PERMANENT;2-Permanent - User Defined;GROUND_HANDLE;;PIPEX_HANDLE;;");
    EXPECT_EQ(extraProperties(source), L"");
}

TEST_F(PipeReactorTest, OnlyTheExactRiserLayerNameKeepsACopysLinks)
{
    struct Case {
        const wchar_t* layer;
        bool marked;
    } cases[] = {{L"SPRNK2", false}, {L"sprnk2", true}, {L"SPRNK20", true}};
    for (const Case& c : cases) {
        // SetUp and TearDown around each case give each layer a fresh database.
        SetUp();
        AcDbObjectId layer = addLayer(c.layer);
        AcDbObjectId ground, block;
        AcDbObjectId source = linkedPipe(ground, block);
        {
            ScopedOpen<ziruzUvod> p(source, AcDb::kForWrite);
            p->setLayer(layer);
        }
        AcDbObjectId copy;
        ASSERT_EQ(cadhostCopyEntity(source, copy), Acad::eOk);
        bool marked = extraProperties(copy).find(L"PERMANENT") != std::wstring::npos;
        EXPECT_EQ(marked, c.marked) << std::string(c.layer, c.layer + wcslen(c.layer));
        TearDown();
    }
}

TEST_F(PipeReactorTest, ErasingAPipeErasesItsCompanionsBlockFirst)
{
    AcDbObjectId ground, block;
    AcDbObjectId pipe = linkedPipe(ground, block);
    std::vector<std::wstring> order;
    // Each watcher appends its name to the shared list when it is told of its object's erase.
    struct Watch : AcDbObjectReactor {
        std::vector<std::wstring>* order;
        std::wstring name;
        void erased(const AcDbObject*, bool) override { order->push_back(name); }
    } groundWatch, blockWatch;
    groundWatch.order = blockWatch.order = &order;
    groundWatch.name = L"ground";
    blockWatch.name = L"block";
    {
        ScopedOpen<AcDbObject> g(ground, AcDb::kForRead), b(block, AcDb::kForRead);
        g->addReactor(&groundWatch);
        b->addReactor(&blockWatch);
    }
    EXPECT_EQ(erase(pipe), Acad::eOk);
    EXPECT_TRUE(ground.isErased());
    EXPECT_TRUE(block.isErased());
    // The block reference must be erased before the ground line.
    EXPECT_EQ(order, (std::vector<std::wstring>{L"block", L"ground"}));
    // Both companions are erased now, so they are opened with the true flag to detach the stack
    // reactors before these go out of scope.
    ScopedOpen<AcDbObject> g(ground, AcDb::kForRead, true), b(block, AcDb::kForRead, true);
    g->removeReactor(&groundWatch);
    b->removeReactor(&blockWatch);
}

TEST_F(PipeReactorTest, WithoutAGroundLineNothingElseIsErased)
{
    AcDbObjectId ground, block;
    AcDbObjectId pipe = linkedPipe(ground, block, false);
    EXPECT_EQ(erase(pipe), Acad::eOk);
    EXPECT_FALSE(ground.isErased());
    EXPECT_FALSE(block.isErased());
}

TEST_F(PipeReactorTest, UnerasingAndUndoingTouchNoCompanion)
{
    AcDbObjectId ground, block;
    AcDbObjectId pipe = linkedPipe(ground, block);
    // The undo group lets a single undo reverse the pipe's erase together with the companions'.
    db->beginUndoGroup();
    ASSERT_EQ(erase(pipe), Acad::eOk);
    db->endUndoGroup();
    ASSERT_TRUE(ground.isErased());
    ASSERT_EQ(db->undo(), Acad::eOk);
    EXPECT_FALSE(pipe.isErased());
    EXPECT_FALSE(ground.isErased()) << "the undo brings the companions back too";

    // With the ground line erased first, unerasing the pipe must still succeed; the ground line is
    // then brought back by hand.
    erase(ground);
    erase(pipe);
    EXPECT_EQ(erase(pipe, false), Acad::eOk);
    erase(ground, false);
    // An append undone erases the new pipe during the undo: its links stay untouched.
    db->beginUndoGroup();
    AcDbObjectId fresh = addPipe(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    {
        ScopedOpen<ziruzUvod> p(fresh, AcDb::kForWrite);
        p->addItemToXtraPropStringAtName(L"Ground_Handle", ground.handle().text().c_str());
    }
    db->endUndoGroup();
    ASSERT_EQ(db->undo(), Acad::eOk);
    EXPECT_TRUE(fresh.isErased());
    EXPECT_FALSE(ground.isErased());
}

TEST_F(PipeReactorTest, ErasingThePipeAloneLeavesItsCompanionsAndClosesIt)
{
    AcDbObjectId ground, block;
    AcDbObjectId pipe = linkedPipe(ground, block);
    // A raw open, because erasePipeNotGroundLine closes the pipe itself, which the reopen at the
    // end checks.
    ziruzUvod* p = nullptr;
    ASSERT_EQ(acdbOpenObject(p, pipe, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(p->erasePipeNotGroundLine(), Acad::eOk);
    EXPECT_TRUE(pipe.isErased());
    EXPECT_FALSE(ground.isErased());
    EXPECT_FALSE(block.isErased());
    EXPECT_FALSE(PipeTransientObjReactor::pipeOnlyErase());
    ScopedOpen<ziruzUvod> again(pipe, AcDb::kForWrite, true);
    EXPECT_TRUE(again) << "the pipe was left closed";
}

TEST_F(PipeReactorTest, NoReactorStaysAttachedToADestroyedPipe)
{
    // Each new pipe makes its reactor current; a second attach to the same pipe returns false.
    auto* first = new ziruzUvod;
    PipeTransientObjReactor* reactor = first->reactor();
    EXPECT_EQ(PipeTransientObjReactor::current(), reactor);
    EXPECT_EQ(reactor->attachedObjects().length(), 1);
    EXPECT_FALSE(reactor->attachTo(first)) << "recorded once";
    auto* second = new ziruzUvod;
    EXPECT_EQ(PipeTransientObjReactor::current(), second->reactor());
    delete first;
    // Deleting the first pipe leaves exactly one reactor on the second.
    EXPECT_EQ(second->reactors().size(), 1u);
    delete second;
    EXPECT_EQ(PipeTransientObjReactor::current(), nullptr);
}

TEST_F(PipeReactorTest, AReactorThatCannotOpenAWatchedPipeSaysSoInAMessageBox)
{
    AcDbObjectId pipe = addPipe(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    std::vector<std::wstring> shown;
    // The hook records caption, text and style in one string and answers 1.
    platform::setMessageBoxHook([&](std::wstring_view text, std::wstring_view caption, unsigned style) {
        shown.push_back(std::wstring(caption) + L": " + std::wstring(text) + L" " + std::to_wstring(style));
        return 1;
    });
    auto* reactor = new PipeTransientObjReactor;
    {
        ScopedOpen<ziruzUvod> p(pipe, AcDb::kForRead);
        EXPECT_TRUE(reactor->attachTo(p.get()));
    }
    // The write open held here makes the reactor's own open of the pipe fail while it is being
    // deleted.
    ScopedOpen<ziruzUvod> busy(pipe, AcDb::kForWrite);
    delete reactor;
    platform::setMessageBoxHook(nullptr);
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"Pipe Reactor Deletion Error: Failure to open pipe for write: 51 4096"}));
    EXPECT_EQ(busy->reactors().size(), 2u) << "its own reactor and the one that could not detach";
    // The reactor that failed to detach is removed here instead.
    busy->removeReactor(busy->reactors().back());
}
