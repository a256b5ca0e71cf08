/*
 * Helpers for tests on drawings that python scripts make. A script runs through the shell with its
 * output in a log. The DXF it writes is read into the fixture's database and made the working one.
 * Entities are then found by hex handle, transformed, drawn into a recording sink or listed
 * through a command line capture. The drawing can be written again and compared with the script's
 * original by a second script. readDrawing must come first: byHandle, drawn, applyTransforms and
 * expectWrittenWhole all use db.
 */
#include "drawing_scripts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "host/db/entity.h"
#include "host/dxf/dxf_reader.h"
#include "host/dxf/dxf_writer.h"
#include "host/gi/regen.h"
#include "host/ut/wide_format.h"
#include "host/db/open_object.h"
#include "host/ut/command_line.h"

std::string runDrawingScript(const std::string& script, const std::string& arguments,
                             const std::filesystem::path& log)
{
    // The arguments go to the shell as given, so callers quote paths inside them, as
    // expectWrittenWhole does; output and errors both land in log, which is read back after the
    // run.
    const std::string line = "/usr/bin/python3 " CADHOST_SOURCE_DIR "/tests/" + script + " " + arguments + " > '" +
                             log.string() + "' 2>&1";
    const int rc = std::system(line.c_str());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    // A failed run is a non-fatal failure: the log text is still returned, and the message shows
    // the command with what it printed.
    EXPECT_EQ(rc, 0) << line << "\n" << text.str();
    return text.str();
}

std::wstring listingOf(AcDbObjectId id)
{
    ScopedOpen<AcDbEntity> entity(id, AcDb::kForRead);
    // An entity that cannot be opened lists as empty, which expectListed reports as a failure.
    if (!entity)
        return {};
    CommandLineCapture capture;
    entity->list();
    std::wstring text;
    // A space is kept only after a character other than a space or line break: "A   =  1" becomes
    // "A = 1", and a line's leading spaces go.
    for (wchar_t ch : capture.text())
        if (ch != L' ' || (!text.empty() && text.back() != L' ' && text.back() != L'\n'))
            text += ch;
    return text;
}

void expectListed(AcDbObjectId id, const std::string& name, const std::vector<std::wstring>& lines)
{
    const std::wstring text = listingOf(id);
    ASSERT_FALSE(text.empty()) << name << ": nothing listed";
    for (const std::wstring& line : lines)
        EXPECT_NE(text.find(line), std::wstring::npos) << name << ": no \"" << cadhostToUtf8(line) << "\" in\n"
                                                      << cadhostToUtf8(text);
}

AcGeMatrix3d stretchAlongX()
{
    AcGeMatrix3d m;
    // The identity with only the X scale doubled, a scale that differs between axes.
    m(0, 0) = 2;
    return m;
}

void ScriptedDrawingTest::applyTransforms(std::span<const TransformCase> cases)
{
    for (const TransformCase& c : cases) {
        ScopedOpen<AcDbEntity> entity(byHandle(c.handle), AcDb::kForWrite);
        // An ASSERT here returns from applyTransforms only, so later cases are skipped but the
        // test goes on.
        ASSERT_TRUE(entity) << c.handle;
        EXPECT_EQ(entity->transformBy(c.xform), c.status) << c.handle;
    }
}

void ScriptedDrawingTest::readDrawing(const std::filesystem::path& path)
{
    Acad::ErrorStatus es = Acad::eOk;
    std::string error;
    // Only the returned database and the error text are checked, not es.
    db = cadhostReadDxf(path.string(), &es, &error);
    ASSERT_TRUE(db) << error;
    acdbHostApplicationServices()->setWorkingDatabase(db.get());
}

AcDbObjectId ScriptedDrawingTest::byHandle(const char* handle)
{
    AcDbObjectId id;
    // The handle is read as hex, so "B1" is 0xB1; a handle not in the drawing fails here and
    // leaves a null id.
    EXPECT_EQ(db->getAcDbObjectId(id, false, AcDbHandle(std::strtoull(handle, nullptr, 16))), Acad::eOk) << handle;
    return id;
}

std::vector<RecordedCall> ScriptedDrawingTest::drawn(const char* handle, RecordedCall::Kind kind)
{
    RecordingSink sink;
    ScopedOpen<AcDbEntity> entity(byHandle(handle), AcDb::kForRead);
    EXPECT_TRUE(entity) << handle;
    if (entity) {
        // Only this one entity is drawn, in plan; calls of every kind are recorded, then filtered
        // below.
        EXPECT_EQ(cadhostDrawEntities(db.get(), {entity.get()}, ViewSpec::plan(), sink), Acad::eOk);
    }
    std::vector<RecordedCall> calls;
    for (const RecordedCall& call : sink.calls())
        if (call.kind == kind)
            calls.push_back(call);
    return calls;
}

void ScriptedDrawingTest::expectWrittenWhole(const std::filesystem::path& original)
{
    const std::filesystem::path written = outDir / "again.dxf";
    std::string error;
    ASSERT_EQ(cadhostWriteDxf(db.get(), written.string(), &error), Acad::eOk) << error;
    // The compare script's exit status decides, through runDrawingScript; its output goes to
    // compare.log.
    runDrawingScript("filer/dxf_corpus.py", "compare '" + original.string() + "' '" + written.string() + "'",
                     outDir / "compare.log");
}
