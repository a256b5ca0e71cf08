#pragma once
#include <gtest/gtest.h>

#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/host_services.h"
#include "host/db/open_object.h"
#include "sample_entity.h"

// A fresh drawing made the working one, with helpers to add entities to model space.
class HostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = std::make_unique<AcDbDatabase>();
        acdbHostApplicationServices()->setWorkingDatabase(db.get());
    }
    void TearDown() override { acdbHostApplicationServices()->setWorkingDatabase(nullptr); }

    // Appends and closes; returns the new id.
    AcDbObjectId addEntity(AcDbEntity* entity)
    {
        AcDbObjectId id;
        ScopedOpen<AcDbBlockTableRecord> space(db->modelSpaceId(), AcDb::kForWrite);
        EXPECT_EQ(space->appendAcDbEntity(id, entity), Acad::eOk);
        EXPECT_EQ(entity->close(), Acad::eOk);
        return id;
    }
    AcDbObjectId addSample(double value = 1.0, const std::wstring& label = L"a")
    {
        auto* e = new SampleEntity;
        e->setValue(value);
        e->setLabel(label);
        return addEntity(e);
    }

    std::unique_ptr<AcDbDatabase> db;
};
