/*
 * Backs the list, convert and audit commands; each reads one drawing and returns an exit status.
 */
#include "app/file_commands.h"

#include <cstdio>

#include "app/console.h"
#include "app/drawing_io.h"
#include "app/progress.h"
#include "app/document.h"
#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/entity.h"
#include "host/db/open_object.h"
#include "host/filer/audit.h"

// Erased entities and those that fail to open are skipped; false means only that model space could
// not be opened.
bool listDrawing(AcDbDatabase* db)
{
    ScopedOpen<AcDbBlockTableRecord> space(db->modelSpaceId(), AcDb::kForRead);
    if (!space)
        return false;
    for (const AcDbObjectId& id : space->entityIds()) {
        if (id.isErased())
            continue;
        ScopedOpen<AcDbEntity> entity(id, AcDb::kForRead);
        if (entity)
            entity->list();
    }
    return true;
}

int runListCommand(Console& console, const std::string& drawing)
{
    Document document;
    std::string error;
    if (!document.open(drawing, &error))
        return console.fail(error);
    Console::AnswerScope answer(console);
    if (!listDrawing(document.db()))
        return console.fail(drawing + ": the drawing has no model space");
    console.answer("\n");
    return 0;
}

int runConvertCommand(Console& console, const std::string& in, const std::string& out)
{
    // The output ending is checked before the input is read, so a bad name fails without any
    // reading.
    if (!isDrawingPath(out))
        return console.fail(out + ": not a drawing name (the ending must be .cadb or .dxf)");
    Document document;
    std::string error;
    Progress progress("convert");
    progress.phase("reading " + in);
    if (!document.open(in, &error))
        return console.fail(error);
    progress.phase("writing " + out);
    std::string note;
    if (!document.save(out, &error, &note))
        return console.fail(error);
    if (!note.empty())
        console.warning(out, note);
    return 0;
}

int runAuditCommand(Console& console, const std::string& drawing)
{
    AuditReport report = cadhostAuditDrawing(drawing);
    console.answer(report.text());
    // Exit status 1 when the drawing did not load or any finding is not a proxy; proxy findings
    // alone still give 0.
    bool faulty = !report.loaded;
    for (const AuditFinding& finding : report.findings)
        faulty |= finding.kind != AuditFinding::Kind::kProxy;
    return faulty ? 1 : 0;
}
