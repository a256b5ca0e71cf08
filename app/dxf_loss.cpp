/*
 * Measures what DXF would lose from pipes without touching a file. Each model-space entity that
 * opens as ziruzUvod is passed through cadhostDxfRoundTrip and compared with its original, field
 * by field over pipeFieldTable. A field counts as lost for a pipe only when the two values differ
 * both bitwise and in their script word. The result is one line of counts, or empty when nothing
 * differs.
 */
#include "app/dxf_loss.h"

#include <cstring>
#include <memory>
#include <vector>

#include "app/pipe_field_table.h"
#include "app/pipe_fields.h"
#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/open_object.h"
#include "host/dxf/dxf_round_trip.h"
#include "pipe/pipe.h"

namespace {
// Entities that do not open as ziruzUvod are skipped; a drawing whose model space cannot be opened
// gives an empty list, and so an empty report.
std::vector<AcDbObjectId> pipesOf(AcDbDatabase* db)
{
    std::vector<AcDbObjectId> pipes;
    ScopedOpen<AcDbBlockTableRecord> space(db->modelSpaceId(), AcDb::kForRead);
    if (!space)
        return pipes;
    for (const AcDbObjectId& id : space->entityIds()) {
        ScopedOpen<ziruzUvod> pipe(id, AcDb::kForRead);
        if (pipe)
            pipes.push_back(id);
    }
    return pipes;
}

// Values alike to the bit, which every reading of them shows alike.
bool alike(const PipeFieldValue& x, const PipeFieldValue& y)
{
    // Values holding different alternatives never match; trivially copyable ones compare byte for
    // byte, so 0.0 and -0.0 differ here and only match if their words in sameWord are equal.
    if (x.index() != y.index())
        return false;
    return std::visit(
        [&y](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            const T& w = std::get<T>(y);
            if constexpr (std::is_trivially_copyable_v<T>)
                return std::memcmp(&v, &w, sizeof v) == 0;
            else
                return v == w;
        },
        x);
}

// Whether a field reads the same in both pipes, as a script's get shows it: only fields that
// changed are written out to be compared.
bool sameWord(const PipeField& field, const ziruzUvod& a, const ziruzUvod& b)
{
    const PipeFieldValue x = field.get(a), y = field.get(b);
    return alike(x, y) || valueToWord(x) == valueToWord(y);
}
}  // namespace

std::string dxfPipeLoss(AcDbDatabase* db)
{
    const std::vector<PipeField>& fields = pipeFieldTable();
    std::vector<size_t> losses(fields.size(), 0);
    size_t pipes = 0, losing = 0;
    for (const AcDbObjectId& id : pipesOf(db)) {
        ++pipes;
        ScopedOpen<ziruzUvod> before(id, AcDb::kForRead);
        // A pipe that cannot be reopened, cannot be round-tripped, or comes back as another type
        // has every field counted as lost.
        std::unique_ptr<AcDbObject> again = before ? cadhostDxfRoundTrip(before.get()) : nullptr;
        const ziruzUvod* after = again ? ziruzUvod::cast(again.get()) : nullptr;
        bool lost = !after;
        for (size_t f = 0; f < fields.size(); ++f) {
            if (!after || !sameWord(fields[f], *before.get(), *after)) {
                ++losses[f];
                lost = true;
            }
        }
        losing += lost ? 1 : 0;
    }
    if (losing == 0)
        return {};
    // For example, 2 losing pipes out of 5 with one field lost in both gives "2 of 5 pipes lose
    // fields DXF does not carry: NAME (2)"; the first field follows a space, later ones ", ".
    std::string text = std::to_string(losing) + " of " + std::to_string(pipes) + " pipes lose fields DXF does not carry:";
    const char* separator = " ";
    for (size_t f = 0; f < fields.size(); ++f) {
        if (losses[f] == 0)
            continue;
        text += separator + std::string(fields[f].name) + " (" + std::to_string(losses[f]) + ")";
        separator = ", ";
    }
    return text;
}
