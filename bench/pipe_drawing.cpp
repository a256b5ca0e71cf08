/*
 * Builds drawings of real pipes for the benchmarks. useSampleInstallation sets CADHOST_PREFIX only
 * when it is not already set, so a caller's prefix wins. pipeDrawing initialises the module while
 * the pipe class has no descriptor. It then makes the new database the working one before sending
 * the load message, and fills model space with rows of 300 pipes, every tenth a vertical riser.
 */
#include "pipe_drawing.h"

#include <cstdlib>

#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/host_services.h"
#include "host/db/open_object.h"
#include "host/ut/command_line.h"
#include "module/entry_point.h"
#include "pipe/pipe.h"

void useSampleInstallation() { setenv("CADHOST_PREFIX", CADHOST_SAMPLE_PREFIX, /*overwrite=*/0); }

std::unique_ptr<AcDbDatabase> pipeDrawing(int count)
{
    // The init message is sent only while the pipe class has no descriptor, so later calls skip
    // it.
    if (!ziruzUvod::desc())
        acrxEntryPoint(AcRx::kInitAppMsg, nullptr);
    auto db = std::make_unique<AcDbDatabase>();
    // The new drawing becomes the working database before the load message, which is sent for it.
    acdbHostApplicationServices()->setWorkingDatabase(db.get());
    acrxEntryPoint(AcRx::kLoadDwgMsg, nullptr);
    CommandLineCapture quiet;  // missing reference layers are reported once per pipe
    ScopedOpen<AcDbBlockTableRecord> space(db->modelSpaceId(), AcDb::kForWrite);
    const isrnE risers[] = {kRiserNipple, kDropNipple, kUpNipple, kTwinRiserNipple};
    for (int i = 0; i < count; ++i) {
        // Pipes sit 120 apart, 300 to a row. For example, i = 301 is at x 120, y 120.
        double x = (i % 300) * 120.0, y = (i / 300) * 120.0;
        auto* pipe = new ziruzUvod;
        // i = 19 is a riser dropping from z 120 to 106, with kind and symbol index (19/10) % 4 =
        // 1.
        if (i % 10 == 9) {
            pipe->set(AcGePoint3d(x, y, 120), AcGePoint3d(x, y, 106), 1.0, kLineKind2, L"");
            pipe->setIsRN(risers[(i / 10) % 4]);
            pipe->setRNSymbol(static_cast<short>((i / 10) % 4));
        } else {
            pipe->set(AcGePoint3d(x, y, 120), AcGePoint3d(x + 110, y, 120), 1.25, kLineKind2, L"");
        }
        AcDbObjectId id;
        space->appendAcDbEntity(id, pipe);
        pipe->close();
    }
    return db;
}
