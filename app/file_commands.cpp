#include "app/file_commands.h"

#include <cstdio>

#include "app/drawing_io.h"
#include "app/progress.h"
#include "app/document.h"
#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/entity.h"
#include "host/db/open_object.h"
#include "host/filer/audit.h"

namespace {
int fail(const std::string& message)
{
    std::fprintf(stderr, "cadhost: %s\n", message.c_str());
    return 1;
}
}  // namespace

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

int runListCommand(const std::string& drawing)
{
    Document document;
    std::string error;
    if (!document.open(drawing, &error))
        return fail(error);
    if (!listDrawing(document.db()))
        return fail(drawing + ": the drawing has no model space");
    std::printf("\n");
    return 0;
}

int runConvertCommand(const std::string& in, const std::string& out)
{
    if (!isDrawingPath(out))
        return fail(out + ": not a drawing name (the ending must be .cadb or .dxf)");
    Document document;
    std::string error;
    Progress progress("convert");
    progress.phase("reading " + in);
    if (!document.open(in, &error))
        return fail(error);
    progress.phase("writing " + out);
    if (!document.save(out, &error))
        return fail(error);
    return 0;
}

int runAuditCommand(const std::string& drawing)
{
    AuditReport report = cadhostAuditDrawing(drawing);
    std::fputs(report.text().c_str(), stdout);
    bool faulty = !report.loaded;
    for (const AuditFinding& finding : report.findings)
        faulty |= finding.kind != AuditFinding::Kind::kProxy;
    return faulty ? 1 : 0;
}
