#pragma once
// A fresh drawing made the working one, with the module initialised the way the host does it
// (the test program links the module's objects and sends the entry point its messages itself).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/host_services.h"
#include "host/db/open_object.h"
#include "host/ut/command_line.h"
#include "host/ut/strings.h"
#include "module/entry_point.h"
#include "pipe/pipe.h"
#include "settings/pipe_display_settings.h"

class PipeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        unsetenv("CADHOST_PREFIX");
        if (!ziruzUvod::desc())
            acrxEntryPoint(AcRx::kInitAppMsg, nullptr);
        resetPipeDisplaySettingsForTests();
        db = std::make_unique<AcDbDatabase>();
        acdbHostApplicationServices()->setWorkingDatabase(db.get());
        acrxEntryPoint(AcRx::kLoadDwgMsg, nullptr);
    }
    void TearDown() override { acdbHostApplicationServices()->setWorkingDatabase(nullptr); }

    // Appends to model space and closes; returns the id.
    AcDbObjectId append(AcDbEntity* entity)
    {
        AcDbObjectId id;
        ScopedOpen<AcDbBlockTableRecord> space(db->modelSpaceId(), AcDb::kForWrite);
        EXPECT_EQ(space->appendAcDbEntity(id, entity), Acad::eOk);
        entity->close();
        return id;
    }

    // A pipe made with set() and appended.
    AcDbObjectId addPipe(AcGePoint3d start, AcGePoint3d end, double diameter = 2.0, Line_MainE kind = kLineKind2)
    {
        auto* pipe = new ziruzUvod;
        pipe->set(start, end, diameter, kind, L"");
        return append(pipe);
    }

    std::unique_ptr<AcDbDatabase> db;
};
