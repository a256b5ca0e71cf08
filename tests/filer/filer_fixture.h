#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "filer_test_entity.h"
#include "host/db/database.h"

// A sample drawing for the file-format tests, a scratch folder, and a field-by-field comparison
// of two drawings.
class FilerTest : public ::testing::Test {
public:
    static std::vector<uint8_t> readFile(const std::string& path);
    static std::string readText(const std::string& path);  // empty when it cannot be read
    static void writeFile(const std::string& path, const std::vector<uint8_t>& bytes);

protected:
    void SetUp() override;
    void TearDown() override;

    // Layers, a dashed linetype, a text style, header variables, test entities (one with a link
    // and extended data), a line, a ghost entity when its class is loaded, and in the named-object
    // dictionary a dictionary with extended data holding a test object.
    std::unique_ptr<AcDbDatabase> makeSampleDrawing();
    AcDbObjectId addToModelSpace(AcDbDatabase* db, AcDbEntity* entity);

    std::string path(const std::string& name) const { return (dir / name).string(); }

    std::filesystem::path dir;
};

// Every object of both drawings by handle: class, owner, erased flag and the bytes its
// dwgOutFields writes on a file filer (every filed field), then the header variables, the roots
// and each block's entity order. Empty when equal, else what differs.
std::string compareDrawings(AcDbDatabase* a, AcDbDatabase* b);

// The ids of model space in order.
std::vector<AcDbObjectId> modelSpaceEntities(AcDbDatabase* db);
