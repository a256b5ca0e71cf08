#include "app/large_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "app/console.h"
#include "app/document.h"
#include "app/drawing_io.h"
#include "app/pipe_drawing_setup.h"
#include "app/twin_link.h"
#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/layer_table.h"
#include "host/db/linetype_table.h"
#include "host/db/open_object.h"
#include "host/db/text_style_table.h"
#include "pipe/pipe.h"

namespace fs = std::filesystem;

namespace {
constexpr double kCeiling = 120.0;     // inches: a ten-foot ceiling
constexpr double kBay = 120.0;         // inches between branch lines and between sprinklers
constexpr double kNipple = 14.0;       // length of a sprinkler nipple
constexpr double kLabelHeight = 10.0;  // as the sample layout
constexpr int kBranchSegments = 4;     // per branch line, each ending at a sprinkler
constexpr int kMostBranchPairs = 20;   // per zone: a 200-foot cross main
constexpr double kBranchSizes[kBranchSegments] = {2.0, 1.5, 1.25, 1.0};
// Pipes of a zone besides its branch pairs: feed riser, feed main, drain, auxiliary pipe.
constexpr size_t kZoneFixedPipes = 4;
// Pipes per branch pair: a cross-main segment, and per side the segments and their nipples.
constexpr size_t kPipesPerPair = 1 + 2 * 2 * kBranchSegments;

// Appends pipes to model space, held open for the whole layout.
class ZoneBuilder {
public:
    explicit ZoneBuilder(AcDbDatabase* db) : m_space(db->modelSpaceId(), AcDb::kForWrite) {}

    // One zone with its cross main starting at `origin`; `pairs` branch pairs.
    void zone(AcGePoint3d origin, int pairs)
    {
        ++counts.zones;
        double x = origin.x, y = origin.y;
        AcGePoint3d floor(x - 2 * kBay, y, 0), riserTop(x - 2 * kBay, y, kCeiling);
        pipe(floor, riserTop, 6.0, kLineKind5, {});
        pipe(riserTop, AcGePoint3d(x, y, kCeiling), 6.0, kLineKind5, {.spTakeOut = 6.0});
        for (int pair = 0; pair < pairs; ++pair) {
            double bx = x + (pair + 0.5) * kBay;
            pipe(AcGePoint3d(x + pair * kBay, y, kCeiling), AcGePoint3d(x + (pair + 1) * kBay, y, kCeiling), 4.0,
                 kLineKind1, {.spTakeOut = 4.5, .epTakeOut = 4.5, .spCutBack = pair == 0 ? 6.0 : 0.0});
            for (double side : {1.0, -1.0})
                branchLine(bx, y, side, pair);
        }
        double end = x + pairs * kBay;
        pipe(AcGePoint3d(end, y, kCeiling), AcGePoint3d(end, y + 2 * kBay, kCeiling), 2.5, kLineKind3, {});
        pipe(AcGePoint3d(end, y, kCeiling), AcGePoint3d(end, y - 2 * kBay, kCeiling), 1.0, kLineKind6, {});
    }

    LargeLayoutCounts counts;

private:
    struct Ends {
        double spTakeOut = 0, epTakeOut = 0, spCutBack = 0;
    };

    void branchLine(double x, double y0, double side, int pair)
    {
        double y = y0;
        for (int segment = 0; segment < kBranchSegments; ++segment) {
            double next = y + side * kBay;
            pipe(AcGePoint3d(x, y, kCeiling), AcGePoint3d(x, next, kCeiling), kBranchSizes[segment], kLineKind2,
                 {.spTakeOut = 1.5, .epTakeOut = 1.25, .spCutBack = segment == 0 ? 3.0 : 0.0});
            nipple(x, next, pair, segment, side);
            y = next;
        }
    }

    // The sprinkler at a branch segment's end: kinds and symbols cycle through the zone, and the
    // first two nipples of every zone are a linked twin pair.
    void nipple(double x, double y, int pair, int segment, double side)
    {
        static constexpr isrnE kKinds[] = {kRiserNipple, kDropNipple, kUpNipple};
        int index = pair * 2 * kBranchSegments + (side > 0 ? 0 : kBranchSegments) + segment;
        bool up = index % 3 == 2;
        isrnE kind = index < 2 ? (index == 0 ? kTwinRiserNipple : kTwinDropNipple) : kKinds[index % 3];
        short symbol = static_cast<short>(index % 4);
        auto* p = newPipe(AcGePoint3d(x, y, kCeiling), AcGePoint3d(x, y, kCeiling + (up ? kNipple : -kNipple)),
                          segment == 0 ? 1.25 : 1.0, kLineKind2);
        p->setIsRN(kind);
        p->setRNSymbol(symbol);
        p->setRNSymbolRot(0.3 * symbol);
        ++counts.risers;
        AcDbObjectId id = append(p);
        if (index == 0)
            m_twin = id;
        if (index == 1 && !m_twin.isNull()) {
            for (auto [self, other] : {std::pair{m_twin, id}, std::pair{id, m_twin}}) {
                ScopedOpen<ziruzUvod> twin(self, AcDb::kForWrite);
                if (twin)
                    linkTwin(twin.get(), other);
            }
            m_twin = AcDbObjectId();
        }
    }

    void pipe(AcGePoint3d start, AcGePoint3d end, double diameter, Line_MainE kind, Ends ends)
    {
        auto* p = newPipe(start, end, diameter, kind);
        p->setSpTakeOut(ends.spTakeOut);
        p->setEpTakeOut(ends.epTakeOut);
        if (ends.spCutBack > 0)
            p->setSpCutBack(ends.spCutBack);
        append(p);
    }

    ziruzUvod* newPipe(AcGePoint3d start, AcGePoint3d end, double diameter, Line_MainE kind)
    {
        auto* p = new ziruzUvod;
        p->set(start, end, diameter, kind, L"");
        p->setStrDiamHeight(kLabelHeight);
        p->setStrLenHeight(kLabelHeight);
        return p;
    }

    AcDbObjectId append(ziruzUvod* p)
    {
        AcDbObjectId id;
        if (m_space->appendAcDbEntity(id, p) != Acad::eOk) {
            delete p;
            return id;
        }
        p->close();
        ++counts.pipes;
        return id;
    }

    ScopedOpen<AcDbBlockTableRecord> m_space;
    AcDbObjectId m_twin;
};
}  // namespace

LargeLayoutCounts buildLargeLayout(AcDbDatabase* db, size_t pipes)
{
    db->setUserr1(1.0);  // imperial: lengths in inches, feet-and-inch texts
    db->setUserr2(1.0);
    setUpDrawingForPipes(db);  // the layers, linetype, text style and settings of the sample layout

    // Zones of twenty branch pairs, the last one sized to what remains; in a square of rows.
    size_t fullZone = kZoneFixedPipes + kMostBranchPairs * kPipesPerPair;
    size_t zones = std::max<size_t>(1, (pipes + fullZone / 2) / fullZone);
    auto columns = static_cast<size_t>(std::ceil(std::sqrt(static_cast<double>(zones))));
    const double zoneWidth = (kMostBranchPairs + 4) * kBay, zoneDepth = (2 * kBranchSegments + 3) * kBay;

    ZoneBuilder builder(db);
    for (size_t zone = 0; builder.counts.pipes + kZoneFixedPipes < pipes || zone == 0; ++zone) {
        size_t left = pipes - std::min(pipes, builder.counts.pipes + kZoneFixedPipes);
        auto pairs = static_cast<int>(std::clamp<size_t>((left + kPipesPerPair / 2) / kPipesPerPair, 1,
                                                         kMostBranchPairs));
        builder.zone(AcGePoint3d((zone % columns) * zoneWidth, (zone / columns) * zoneDepth, kCeiling), pairs);
    }
    return builder.counts;
}

int runLargeDemo(Console& console, const std::string& outDir, size_t pipes)
{
    std::error_code ec;
    fs::create_directories(outDir, ec);
    if (ec) {
        console.error(outDir + ": the output folder cannot be made (" + ec.message() + ")");
        return 2;  // the work could not start, as for the sample demo
    }
    Document document;
    LargeLayoutCounts counts = buildLargeLayout(document.db(), pipes);
    std::string error;
    for (const char* name : {"demo.cadb", "demo.dxf"}) {
        if (!saveDrawing(document.db(), (fs::path(outDir) / name).string(), &error))
            return console.fail(error);
    }
    console.answerf("demo: %zu pipes (%zu risers) in %zu zone%s; demo.cadb and demo.dxf in %s\n", counts.pipes,
                counts.risers, counts.zones, counts.zones == 1 ? "" : "s", outDir.c_str());
    return 0;
}
