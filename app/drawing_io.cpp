/*
 * Opens and saves drawings, choosing the reader or writer from the path's lower-cased ending:
 * ".cadb" for the host drawing file and ".dxf" for DXF. openDrawing and saveDrawing fill their
 * optional error and status outputs the same way. The error is the host's own explanation when it
 * gave one, else the path with the status name. After a successful DXF save, dxfPipeLoss can
 * report what the pipes lost.
 */
#include "app/drawing_io.h"

#include <algorithm>
#include <filesystem>

#include "app/dxf_loss.h"

#include "host/db/database.h"
#include "host/filer/drawing_file.h"
#include "host/dxf/dxf_reader.h"
#include "host/dxf/dxf_writer.h"

namespace {
// Gives the extension with its dot, lower-cased, so "Pipes.DXF" gives ".dxf"; a path with no
// extension gives an empty string, which matches neither ending.
std::string ending(const std::string& path)
{
    std::string e = std::filesystem::path(path).extension().string();
    std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return e;
}
}  // namespace

bool isDrawingPath(const std::string& path) { return ending(path) == ".cadb" || ending(path) == ".dxf"; }

std::unique_ptr<AcDbDatabase> openDrawing(const std::string& path, std::string* error, Acad::ErrorStatus* result)
{
    // The status starts as eInvalidInput so that a path with an unknown ending reports that code
    // through result; db stays null on that path.
    Acad::ErrorStatus status = Acad::eInvalidInput;
    std::string why;
    std::unique_ptr<AcDbDatabase> db;
    if (ending(path) == ".cadb")
        db = cadhostOpenDrawing(path, &status, &why);
    else if (ending(path) == ".dxf")
        db = cadhostReadDxf(path, &status, &why);
    else
        why = path + ": not a drawing (the ending must be .cadb or .dxf)";
    if (!db && error)
        *error = why.empty() ? path + ": cannot be opened (" + Acad::statusName(status) + ")" : why;
    // The file name is only recorded on a successful open, stored as a wide path.
    if (db)
        db->setFileName(std::filesystem::path(path).wstring());
    if (result)
        *result = db ? Acad::eOk : status;
    return db;
}

bool saveDrawing(AcDbDatabase* db, const std::string& path, std::string* error, std::string* note,
                 Acad::ErrorStatus* result)
{
    std::string why;
    Acad::ErrorStatus status = Acad::eInvalidInput;
    if (ending(path) == ".cadb")
        status = cadhostSaveDrawing(db, path, &why);
    else if (ending(path) == ".dxf")
        status = cadhostWriteDxf(db, path, &why);
    else {
        if (error)
            *error = path + ": not a drawing name (the ending must be .cadb or .dxf)";
        if (result)
            *result = status;
        return false;
    }
    if (result)
        *result = status;
    if (status != Acad::eOk && error)
        *error = why.empty() ? path + ": cannot be saved (" + Acad::statusName(status) + ")" : why;
    // The loss check runs only when a note was asked for and the DXF save succeeded; otherwise
    // note is left as it was, so callers pass an empty string.
    if (status == Acad::eOk && note && ending(path) == ".dxf")
        *note = dxfPipeLoss(db);
    return status == Acad::eOk;
}
