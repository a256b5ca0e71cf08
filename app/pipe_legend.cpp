#include "app/pipe_legend.h"

#include <map>
#include <string>

#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/open_object.h"
#include "host/filer/memory_dwg_filer.h"
#include "pipe/pipe.h"

namespace {
// Long enough to cross any legend cell at any scale; the cell cuts it.
constexpr double kSampleHalfLength = 1e5;

enum class Row { kMain, kBranchLine, kRiser, kError };

struct Candidate {
    Row row;
    int symbol = 0;  // risers: the symbol, -1 for one the module does not know
    bool generated = false;
    auto operator<=>(const Candidate&) const = default;
};

std::string captionOf(const Candidate& c)
{
    switch (c.row) {
    case Row::kMain: return "Main";
    case Row::kBranchLine: return "Branch line";
    case Row::kError: return "Hydraulic error";
    case Row::kRiser: break;
    }
    std::string caption = c.symbol < 0 ? "Riser, unknown symbol" : "Riser, symbol " + std::to_string(c.symbol);
    return c.generated ? caption + ", generated" : caption;
}

// What a pipe stands for in the legend, or false when nothing.
bool candidateOf(ziruzUvod& pipe, bool plan, Candidate& c)
{
    if (pipe.hasAnError()) {
        c = {Row::kError};
        return true;
    }
    if (isRiserKind(pipe.getIsRN())) {
        const short symbol = pipe.getRNSymbol();
        c = {Row::kRiser, symbol >= 0 && symbol <= 3 ? symbol : -1, pipe.getIsCompGEN() != 0};
        return plan;
    }
    if (pipe.getLine_Main() == kLineKind1 || pipe.getLine_Main() == kLineKind2) {
        c = {pipe.getLine_Main() == kLineKind1 ? Row::kMain : Row::kBranchLine};
        return true;
    }
    return false;
}
}  // namespace

PipeLegend::PipeLegend(AcDbDatabase* db, const ViewSpec& view)
{
    const bool plan = view.unitDirection().isParallelTo(AcGeVector3d::kZAxis);
    std::vector<AcDbObjectId> ids;
    {
        ScopedOpen<AcDbBlockTableRecord> space(db->modelSpaceId(), AcDb::kForRead);
        if (!space)
            return;
        ids = space->entityIds();
    }
    std::map<Candidate, AcDbObjectId> firsts;
    for (const AcDbObjectId& id : ids) {
        if (id.isErased())
            continue;
        ScopedOpen<ziruzUvod> pipe(id, AcDb::kForRead);
        Candidate c;
        if (pipe && pipe->visibility() == AcDb::kVisible && candidateOf(*pipe.get(), plan, c))
            firsts.emplace(c, id);
    }
    for (const auto& [candidate, id] : firsts) {
        ScopedOpen<ziruzUvod> pipe(id, AcDb::kForRead);
        if (pipe)
            add(captionOf(candidate), *pipe.get(), candidate.row == Row::kRiser);
    }
}

PipeLegend::~PipeLegend()
{
    for (ziruzUvod* sample : m_samples)
        delete sample;
}

void PipeLegend::add(const std::string& caption, ziruzUvod& source, bool riser)
{
    // A copy through the copy filer, as the host's copy command makes one, but left outside the
    // drawing so that the drawing does not change.
    AcRxObject* created = source.isA()->create();
    auto* sample = ziruzUvod::cast(created);
    if (!sample) {
        delete created;
        return;
    }
    m_samples.push_back(sample);
    MemoryDwgFiler filer(AcDb::kCopyFiler, source.database());
    if (source.dwgOutFields(&filer) != Acad::eOk)
        return;
    filer.rewind();
    if (sample->dwgInFields(&filer) != Acad::eOk)
        return;
    // About the origin: a riser keeps its drop and shows its symbol there; other pipes run
    // across the cell.
    const AcGeVector3d run = source.getEndPoint() - source.getStartPoint();
    const AcGePoint3d start = riser ? AcGePoint3d::kOrigin : AcGePoint3d(-kSampleHalfLength, 0, 0);
    const AcGePoint3d end = riser ? AcGePoint3d::kOrigin + run : AcGePoint3d(kSampleHalfLength, 0, 0);
    sample->setStartPoint(start);
    sample->setEndPoint(end);
    sample->setSpCutBack(0.0);
    sample->setEpCutBack(0.0);
    sample->setDiamVisible(kLabelHidden);
    sample->setLenVisible(kLabelHidden);
    m_rows.push_back({caption, {sample}});
}
