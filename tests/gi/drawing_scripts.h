#pragma once
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "gi_fixture.h"
#include "host/db/object_id.h"
#include "host/ge/matrix3d.h"
#include "host/gi/recorder.h"

// Drawings made at test time by the ezdxf scripts beside these tests, and what the host lists of
// their entities.

// Runs tests/<script> with the arguments (its output and errors to log) and answers its
// output; a failed run fails the test.
std::string runDrawingScript(const std::string& script, const std::string& arguments,
                             const std::filesystem::path& log);

// An entity's listing as a user reads it: the columns of the layout closed up to single spaces.
std::wstring listingOf(AcDbObjectId id);

// Expects each of the lines in the entity's listing; name is how a failure names the entity.
void expectListed(AcDbObjectId id, const std::string& name, const std::vector<std::wstring>& lines);

// One row of a table of transforms: the entity, the transform, the status it answers, and what
// ezdxf reads of the entity in the file written after.
struct TransformCase {
    const char* handle;
    AcGeMatrix3d xform;
    Acad::ErrorStatus status;
    const char* expected;
};

// Twice as long along X: a transform the standard entities refuse.
AcGeMatrix3d stretchAlongX();

// A test on a drawing an ezdxf script makes, read by the host as the working drawing.
class ScriptedDrawingTest : public GiTest {
protected:
    // Reads the DXF at path as the test's drawing.
    void readDrawing(const std::filesystem::path& path);
    AcDbObjectId byHandle(const char* handle);
    // The calls of one kind the entity draws, as regeneration draws it in plan.
    std::vector<RecordedCall> drawn(const char* handle, RecordedCall::Kind kind);
    // Applies each case's transform to its entity and expects the status it answers.
    void applyTransforms(std::span<const TransformCase> cases);
    // Writes the drawing back and expects ezdxf to find every entity of original as it came.
    void expectWrittenWhole(const std::filesystem::path& original);

    std::filesystem::path outDir = freshOutputFolder();
};
