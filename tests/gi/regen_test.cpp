/*
 * Checks how cadhostRegen walks a database's entities over a list of views, and how
 * cadhostSaveAsGraphics draws a single entity. Each ScriptedEntity runs the world or viewport draw
 * callbacks it is given. When given a log, it appends its name with .world or .viewport for every
 * draw, so tests compare the order of draws directly. Traits are reset from each entity's own
 * properties before each draw, erased and invisible entities are skipped, each view's direction
 * arrives as a unit vector, and entities are closed again afterwards.
 */
#include <cmath>

#include "gi_fixture.h"
#include "host/gi/recorder.h"
#include "host/gi/regen.h"

using RegenTest = GiTest;

namespace {
// Two-point segment for the tests that need some geometry recorded.
AcGePoint3d kSegment[2] = {AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)};
}

TEST_F(RegenTest, ViewportDrawFollowsOnlyAWorldDrawThatAnswersFalse)
{
    // World draw runs once per viewport whatever it answers. Only a false answer adds a viewport
    // draw right after it, so false with two viewports logs world, viewport, world, viewport.
    struct Case {
        bool worldAnswer;
        size_t viewports;
        std::vector<std::string> expected;
    } cases[] = {
        {true, 1, {"e.world"}},
        {true, 3, {"e.world", "e.world", "e.world"}},
        {false, 1, {"e.world", "e.viewport"}},
        {false, 2, {"e.world", "e.viewport", "e.world", "e.viewport"}},
    };
    for (const Case& c : cases) {
        SetUp();
        std::vector<std::string> log;
        auto* entity = new ScriptedEntity;
        entity->name = "e";
        entity->log = &log;
        entity->onWorldDraw = [&](AcGiWorldDraw*) { return c.worldAnswer; };
        addEntity(entity);
        RecordingSink sink;
        ASSERT_EQ(cadhostRegen(db.get(), std::vector<ViewSpec>(c.viewports, ViewSpec::plan()), sink), Acad::eOk);
        EXPECT_EQ(log, c.expected) << "world answers " << c.worldAnswer << " with " << c.viewports << " viewports";
    }
}

TEST_F(RegenTest, TraitsStartFromEachEntitysOwnProperties)
{
    AcDbObjectId dashed = addLinetype(L"DASHED", {0.5, -0.25});
    AcDbObjectId red = addLayer(L"RED", 1);
    AcDbObjectId blue = addLayer(L"BLUE", 5);
    // The first entity changes every trait before drawing, in both of its draws.
    auto changeAll = [&](AcGiSubEntityTraits& traits) {
        traits.setColor(2);
        traits.setLayer(blue);
        traits.setLineType(db->continuousLinetype());
        traits.setSelectionMarker(7);
    };
    auto* changer = new ScriptedEntity;
    changer->onWorldDraw = [&](AcGiWorldDraw* wd) {
        changeAll(wd->subEntityTraits());
        wd->geometry().polyline(2, kSegment);
        return false;
    };
    changer->onViewportDraw = [&](AcGiViewportDraw* vd) {
        changeAll(vd->subEntityTraits());
        vd->geometry().polyline(2, kSegment);
    };
    // Both entities are on RED with the dashed linetype, with colours 1 and 3. Only the first
    // rewrites every trait before each of its draws.
    AcDbObjectId first = addEntity(changer, red, 1, dashed);
    auto* plain = new ScriptedEntity;
    plain->onWorldDraw = [](AcGiWorldDraw* wd) {
        wd->geometry().polyline(2, kSegment);
        return false;
    };
    plain->onViewportDraw = [](AcGiViewportDraw* vd) { vd->geometry().polyline(2, kSegment); };
    AcDbObjectId second = addEntity(plain, red, 3, dashed);

    RecordingSink sink;
    ASSERT_EQ(cadhostRegen(db.get(), {ViewSpec::plan(), ViewSpec::front()}, sink), Acad::eOk);
    // Two entities, two views, and a world and a viewport draw in each give eight calls.
    ASSERT_EQ(sink.calls().size(), 8u);
    for (const RecordedCall& call : sink.calls()) {
        const bool changed = call.entityId == first;
        SCOPED_TRACE(::testing::Message() << (changed ? "first" : "second") << " entity, viewport "
                                          << call.viewportIndex);
        EXPECT_TRUE(call.entityId == first || call.entityId == second);
        // The second entity must keep its own colour 3, RED, dashed and marker 0 in every draw, so
        // nothing the first entity changed carries over to it.
        EXPECT_EQ(call.color, changed ? 2 : 3);
        EXPECT_EQ(call.layerId, changed ? blue : red);
        EXPECT_EQ(call.linetypeId, changed ? db->continuousLinetype() : dashed);
        EXPECT_EQ(call.marker, changed ? 7 : 0);
    }
}

TEST_F(RegenTest, ViewportDrawStartsFromTheEntityNotFromWhatWorldDrawLeft)
{
    auto* entity = new ScriptedEntity;
    entity->onWorldDraw = [](AcGiWorldDraw* wd) {
        wd->subEntityTraits().setColor(2);
        return false;
    };
    entity->onViewportDraw = [](AcGiViewportDraw* vd) { vd->geometry().polyline(2, kSegment); };
    // Entity colour 4. World draw sets 2 but draws nothing and answers false, so the viewport
    // draw's polyline shows whether traits were reset between the two draws.
    addEntity(entity, AcDbObjectId(), 4);
    RecordingSink sink;
    ASSERT_EQ(cadhostRegen(db.get(), {ViewSpec::plan()}, sink), Acad::eOk);
    ASSERT_EQ(sink.calls().size(), 1u);
    EXPECT_EQ(sink.calls()[0].color, 4);
}

TEST_F(RegenTest, ErasedAndInvisibleEntitiesAreSkipped)
{
    std::vector<std::string> log;
    const char* names[] = {"kept", "erased", "invisible"};
    AcDbObjectId ids[3];
    for (int i = 0; i < 3; ++i) {
        auto* entity = new ScriptedEntity;
        entity->name = names[i];
        entity->log = &log;
        ids[i] = addEntity(entity);
    }
    {
        ScopedOpen<AcDbEntity> erased(ids[1], AcDb::kForWrite);
        ASSERT_EQ(erased->erase(), Acad::eOk);
    }
    {
        ScopedOpen<AcDbEntity> hidden(ids[2], AcDb::kForWrite);
        ASSERT_EQ(hidden->setVisibility(AcDb::kInvisible), Acad::eOk);
    }
    RecordingSink sink;
    ASSERT_EQ(cadhostRegen(db.get(), {ViewSpec::plan()}, sink), Acad::eOk);
    // Only the kept entity draws; the erased one and the invisible one get neither draw.
    EXPECT_EQ(log, std::vector<std::string>{"kept.world"});
}

TEST_F(RegenTest, EachViewportsDirectionAndTheDatabaseReachTheEntity)
{
    std::vector<AcGeVector3d> seen;
    std::vector<AcDbDatabase*> databases;
    auto* entity = new ScriptedEntity;
    entity->onWorldDraw = [&](AcGiWorldDraw* wd) {
        databases.push_back(wd->context()->database());
        return false;
    };
    entity->onViewportDraw = [&](AcGiViewportDraw* vd) {
        seen.push_back(vd->viewport().viewDir());
        databases.push_back(vd->context()->database());
    };
    addEntity(entity);
    RecordingSink sink;
    // Five views, the last one not of unit length.
    ASSERT_EQ(cadhostRegen(db.get(),
                           {ViewSpec::plan(), ViewSpec::front(), ViewSpec::side(), ViewSpec::isometric(),
                            ViewSpec{AcGeVector3d(0, 0, -4)}},
                           sink),
              Acad::eOk);
    // Views reach the entity as unit vectors: iso (1, -1, 1) is divided by its length √3, and (0,
    // 0, -4) becomes (0, 0, -1).
    const double k = 1 / std::sqrt(3.0);
    const AcGeVector3d expected[] = {AcGeVector3d(0, 0, 1), AcGeVector3d(0, -1, 0), AcGeVector3d(1, 0, 0),
                                     AcGeVector3d(k, -k, k), AcGeVector3d(0, 0, -1)};
    ASSERT_EQ(seen.size(), 5u);
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_TRUE(seen[i].isEqualTo(expected[i])) << "viewport " << i << ": " << seen[i].x << "," << seen[i].y
                                                    << "," << seen[i].z;
    // World draws and viewport draws alike see the regen's own database through their context.
    for (AcDbDatabase* d : databases)
        EXPECT_EQ(d, db.get());
}

TEST_F(RegenTest, EntitiesAreClosedAfterRegen)
{
    AcDbObjectId id = addScripted([](AcGiWorldDraw* wd) {
        wd->geometry().polyline(2, kSegment);
        return false;
    });
    RecordingSink sink;
    ASSERT_EQ(cadhostRegen(db.get(), {ViewSpec::plan(), ViewSpec::isometric()}, sink), Acad::eOk);
    // Opening for write fails while a reader is still open, so success shows regen closed the
    // entity after drawing in both views.
    ScopedOpen<AcDbEntity> entity(id, AcDb::kForWrite);
    EXPECT_EQ(entity.status(), Acad::eOk) << "a reader was left open";
}

TEST_F(RegenTest, BadArgumentsGiveAStatus)
{
    RecordingSink sink;
    // A null database, an empty view list, and a zero or NaN direction are refused with a status
    // before anything is drawn.
    EXPECT_EQ(cadhostRegen(nullptr, {ViewSpec::plan()}, sink), Acad::eNoDatabase);
    EXPECT_EQ(cadhostRegen(db.get(), {}, sink), Acad::eInvalidInput);
    EXPECT_EQ(cadhostRegen(db.get(), {ViewSpec{AcGeVector3d(0, 0, 0)}}, sink), Acad::eInvalidInput);
    EXPECT_EQ(cadhostRegen(db.get(), {ViewSpec{AcGeVector3d(NAN, 0, 1)}}, sink), Acad::eInvalidInput);
    EXPECT_TRUE(sink.calls().empty());
}

TEST_F(RegenTest, SaveAsGraphicsUseAWorldDrawForProxies)
{
    std::vector<std::string> log;
    std::vector<AcGiRegenType> regenTypes;
    auto* entity = new ScriptedEntity;
    entity->log = &log;
    entity->onWorldDraw = [&](AcGiWorldDraw* wd) {
        regenTypes.push_back(wd->regenType());
        wd->geometry().circle(AcGePoint3d(1, 2, 3), 4, AcGeVector3d::kZAxis);
        return false;
    };
    AcDbObjectId layer = addLayer(L"PIPES", 3);
    AcDbObjectId id = addEntity(entity, layer, 6);
    RecordingSink sink;
    {
        ScopedOpen<AcDbEntity> open(id, AcDb::kForRead);
        // The caller opens the entity and passes it in; save-as-graphics draws it from that
        // pointer.
        ASSERT_EQ(cadhostSaveAsGraphics(open.get(), sink), Acad::eOk);
    }
    // Only world draw runs, even though it answers false, and it sees the proxy save regen type.
    EXPECT_EQ(log, std::vector<std::string>{"entity.world"});
    EXPECT_EQ(regenTypes, std::vector<AcGiRegenType>{kAcGiSaveWorldDrawForProxy});
    ASSERT_EQ(sink.calls().size(), 1u);
    EXPECT_EQ(sink.calls()[0].kind, RecordedCall::kCircle);
    EXPECT_EQ(sink.calls()[0].color, 6);
    EXPECT_EQ(sink.calls()[0].layerId, layer);
    // -1 marks a call made outside any viewport. Colour and layer still come from the entity.
    EXPECT_EQ(sink.calls()[0].viewportIndex, -1);

    EXPECT_EQ(cadhostSaveAsGraphics(nullptr, sink), Acad::eNullObjectPointer);
    ScopedOpen<AcDbEntity> closedLater(id, AcDb::kForRead);
    AcDbEntity* raw = closedLater.get();
    closedLater.close();
    // A pointer kept after close is refused with a status rather than drawn.
    EXPECT_EQ(cadhostSaveAsGraphics(raw, sink), Acad::eWasNotOpenForRead);
}
