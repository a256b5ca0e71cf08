/*
 * GiTest gives each test a fresh database, made the working one in SetUp and unset in TearDown.
 * Its helpers add layers, linetypes and entities by opening the owning table for write, and they
 * close each record they add. ScriptedEntity is an entity whose world and viewport draws call
 * functions that a test sets. When a log is given, each draw appends "name.world" or
 * "name.viewport", so tests can see which draws ran and in what order. addScripted ties the two:
 * it hands a world function to a new ScriptedEntity and appends it to model space.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/entity.h"
#include "host/db/host_services.h"
#include "host/db/layer_table.h"
#include "host/db/linetype_table.h"
#include "host/db/open_object.h"
#include "host/gi/viewport_draw.h"
#include "host/gi/world_draw.h"

// An entity whose drawing a test writes: worldDraw and viewportDraw run the given functions and
// note each call in the log (when one is given).
class ScriptedEntity : public AcDbEntity {
    CADHOST_RX_DECLARE(ScriptedEntity)
public:
    // Answering true from a world draw is how the AcGi convention says no viewport draw is needed,
    // so subViewportDraw is reached only through functions that answer false.
    std::function<bool(AcGiWorldDraw*)> onWorldDraw = [](AcGiWorldDraw*) { return true; };
    std::function<void(AcGiViewportDraw*)> onViewportDraw = [](AcGiViewportDraw*) {};
    // Not owned; the vector must outlive the entity's draws. When it is null, nothing is noted.
    std::vector<std::string>* log = nullptr;
    // The prefix of each log entry, so that entities sharing one log can be told apart.
    std::string name = "entity";

protected:
    bool subWorldDraw(AcGiWorldDraw* wd) override
    {
        // A draw needs the entity open for read.
        assertReadEnabled();
        if (log)
            log->push_back(name + ".world");
        return onWorldDraw(wd);
    }
    void subViewportDraw(AcGiViewportDraw* vd) override
    {
        assertReadEnabled();
        if (log)
            log->push_back(name + ".viewport");
        onViewportDraw(vd);
    }
};

// A fresh drawing made the working one, with ways to add layers, linetypes and entities.
class GiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A new database for each test; assigning it frees any one held before.
        db = std::make_unique<AcDbDatabase>();
        acdbHostApplicationServices()->setWorkingDatabase(db.get());
    }
    // Unset so that nothing draws through a database the fixture is about to destroy.
    void TearDown() override { acdbHostApplicationServices()->setWorkingDatabase(nullptr); }

    // A folder of the running test's own for what it writes, made empty.
    static std::filesystem::path freshOutputFolder()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // <build>/gi-out/<suite>/<test>, so no two tests share a folder; it is emptied first so
        // files from an earlier run cannot pass for new ones.
        std::filesystem::path folder =
            std::filesystem::path(CADHOST_BINARY_DIR) / "gi-out" / info->test_suite_name() / info->name();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        return folder;
    }

    AcDbObjectId addLayer(const wchar_t* name, uint16_t color, bool off = false, bool frozen = false,
                          AcDbObjectId linetype = AcDbObjectId())
    {
        auto* layer = new AcDbLayerTableRecord;
        layer->setName(name);
        layer->setColor(AcCmColor::fromIndex(color));
        layer->setIsOff(off);
        layer->setIsFrozen(frozen);
        // A layer given no linetype gets the drawing's continuous one.
        layer->setLinetypeObjectId(linetype.isNull() ? db->continuousLinetype() : linetype);
        AcDbObjectId id;
        ScopedOpen<AcDbLayerTable> table(db->layerTableId(), AcDb::kForWrite);
        EXPECT_EQ(table->add(id, layer), Acad::eOk);
        // The table has taken the record; it is closed here while the table is still open.
        layer->close();
        return id;
    }
    AcDbObjectId addLinetype(const wchar_t* name, const std::vector<double>& dashes)
    {
        auto* linetype = new AcDbLinetypeTableRecord;
        linetype->setName(name);
        linetype->setDashes(dashes);
        AcDbObjectId id;
        ScopedOpen<AcDbLinetypeTable> table(db->linetypeTableId(), AcDb::kForWrite);
        EXPECT_EQ(table->add(id, linetype), Acad::eOk);
        linetype->close();
        return id;
    }
    // Appends to model space with the given properties (null ids keep the defaults) and closes.
    AcDbObjectId addEntity(AcDbEntity* entity, AcDbObjectId layer = AcDbObjectId(), uint16_t color = 256,
                           AcDbObjectId linetype = AcDbObjectId())
    {
        AcDbObjectId id;
        ScopedOpen<AcDbBlockTableRecord> space(db->modelSpaceId(), AcDb::kForWrite);
        // The entity is appended first; its layer, linetype and colour are set after, while it is
        // still open.
        EXPECT_EQ(space->appendAcDbEntity(id, entity), Acad::eOk);
        if (!layer.isNull()) {
            EXPECT_EQ(entity->setLayer(layer), Acad::eOk);
        }
        if (!linetype.isNull()) {
            EXPECT_EQ(entity->setLinetype(linetype), Acad::eOk);
        }
        // The colour index is always set; the default of 256 is ByLayer in the AutoCAD colour
        // index.
        EXPECT_EQ(entity->setColorIndex(color), Acad::eOk);
        // Closed here, so the caller keeps only the returned id and uses the pointer no more.
        EXPECT_EQ(entity->close(), Acad::eOk);
        return id;
    }
    // A scripted entity drawing with the given world draw.
    AcDbObjectId addScripted(std::function<bool(AcGiWorldDraw*)> world, AcDbObjectId layer = AcDbObjectId(),
                             uint16_t color = 256, AcDbObjectId linetype = AcDbObjectId())
    {
        auto* entity = new ScriptedEntity;
        // The viewport function keeps its default, which does nothing.
        entity->onWorldDraw = std::move(world);
        return addEntity(entity, layer, color, linetype);
    }

    std::unique_ptr<AcDbDatabase> db;
};
