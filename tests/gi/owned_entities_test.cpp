// A block holding a polyline with its vertices, referenced by an insert with its attribute: the
// two kinds of owned entities in one drawing, each drawn, bounded, copied and moved by its owner.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "gi_fixture.h"
#include "host/db/entity_copy.h"
#include "host/dxf/dxf_reader.h"
#include "host/dxf/dxf_writer.h"
#include "host/db/proxy_entity.h"

namespace fs = std::filesystem;

class OwnedEntitiesTest : public GiTest {
protected:
    void SetUp() override
    {
        outDir = fs::path(CADHOST_BINARY_DIR) / "owned-entities-out";
        fs::create_directories(outDir);
        const fs::path made = outDir / "owned.dxf";
        const std::string line = "/usr/bin/python3 " CADHOST_SOURCE_DIR "/tests/gi/owned_entities.py make '" +
                                 made.string() + "' > '" + (outDir / "make.log").string() + "' 2>&1";
        ASSERT_EQ(std::system(line.c_str()), 0) << line;
        std::ifstream log(outDir / "make.log");
        std::string handle;
        log >> handle;
        Acad::ErrorStatus es = Acad::eOk;
        std::string error;
        db = cadhostReadDxf(made.string(), &es, &error);
        ASSERT_TRUE(db) << error;
        acdbHostApplicationServices()->setWorkingDatabase(db.get());
        ASSERT_EQ(db->getAcDbObjectId(insertId, false, AcDbHandle(std::strtoull(handle.c_str(), nullptr, 16))),
                  Acad::eOk);
    }

    fs::path outDir;
    AcDbObjectId insertId;
};

// The insert draws the block's polyline from its vertices where it places it, and its attribute.
TEST_F(OwnedEntitiesTest, AnInsertBoundsItsBlocksPolylineAndItsAttribute)
{
    ScopedOpen<AcDbEntity> insert(insertId, AcDb::kForRead);
    ASSERT_TRUE(insert);
    AcDbExtents extents;
    ASSERT_EQ(insert->getGeomExtents(extents), Acad::eOk);
    EXPECT_NEAR(extents.minPoint().x, 10, 1e-9);
    EXPECT_NEAR(extents.minPoint().y, 0, 1e-9);
    EXPECT_NEAR(extents.maxPoint().x, 12, 1e-9);  // the polyline's far corner at (2, 1) placed
    EXPECT_GT(extents.maxPoint().y, 2.4);          // the attribute's text, 0.5 high at y = 2
}

// A copy's attribute names the copy as its owner, and moving the copy moves its attribute, not
// the original's.
TEST_F(OwnedEntitiesTest, ACopysAttributeIsTheCopys)
{
    AcDbObjectId copyId;
    ASSERT_EQ(cadhostCopyEntity(insertId, copyId), Acad::eOk);
    {
        ScopedOpen<AcDbEntity> copy(copyId, AcDb::kForWrite);
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->transformBy(AcGeMatrix3d::translation({0, 10, 0})), Acad::eOk);
    }
    ScopedOpen<AcDbProxyEntity> original(insertId, AcDb::kForRead), copy(copyId, AcDb::kForRead);
    ASSERT_TRUE(original && copy);
    ASSERT_EQ(copy->subEntityIds().size(), original->subEntityIds().size());
    ASSERT_FALSE(copy->subEntityIds().empty());
    const std::wstring copyHandle = copyId.handle().text(), originalHandle = insertId.handle().text();
    auto ownerNamed = [](const AcDbProxyEntity& entity) {
        for (const DxfGroup& g : entity.proxyData().groups)
            if (g.code == 330)
                return std::wstring(g.value.begin(), g.value.end());
        return std::wstring();
    };
    int renamed = 0;
    for (size_t i = 0; i < copy->subEntityIds().size(); ++i) {
        ScopedOpen<AcDbProxyEntity> sub(copy->subEntityIds()[i], AcDb::kForRead),
            source(original->subEntityIds()[i], AcDb::kForRead);
        ASSERT_TRUE(sub && source);
        EXPECT_NE(copy->subEntityIds()[i], original->subEntityIds()[i]);
        // One that named the original insert names the copy; one that named its space still does.
        const bool namedOriginal = ownerNamed(*source.get()) == originalHandle;
        EXPECT_EQ(ownerNamed(*sub.get()), namedOriginal ? copyHandle : ownerNamed(*source.get()));
        renamed += namedOriginal;
        if (std::wstring_view(sub->originalDxfName()) != L"ATTRIB")
            continue;
        AcDbExtents moved;
        ASSERT_EQ(sub->getGeomExtents(moved), Acad::eOk);
        EXPECT_NEAR(moved.minPoint().y, 12, 1e-6);
    }
    EXPECT_EQ(renamed, 1);  // the attribute
    // The written file still reads, the copy and its attribute with it.
    const fs::path written = outDir / "copied.dxf";
    std::string error;
    ASSERT_EQ(cadhostWriteDxf(db.get(), written.string(), &error), Acad::eOk) << error;
    const std::string check = "/usr/bin/python3 -c \"import ezdxf,sys; d=ezdxf.readfile(sys.argv[1]); "
                              "i=[e for e in d.modelspace() if e.dxftype()=='INSERT']; "
                              "sys.exit(0 if len(i)==2 and all(len(e.attribs)==1 for e in i) else 1)\" '" +
                              written.string() + "'";
    EXPECT_EQ(std::system(check.c_str()), 0) << check;
}
