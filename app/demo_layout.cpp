#include "app/demo_layout.h"

#include "app/companion_block.h"
#include "app/pipe_drawing_setup.h"
#include "app/twin_link.h"
#include "host/db/block_reference.h"
#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/line.h"
#include "host/db/open_object.h"
#include "pipe/pipe.h"

namespace {
constexpr double kCeiling = 120.0;     // inches: a ten-foot ceiling
constexpr double kLabelHeight = 10.0;  // a little larger than the default 8 for the pictures

class LayoutBuilder {
public:
    explicit LayoutBuilder(AcDbDatabase* db) : m_db(db) {}

    AcDbObjectId append(AcDbEntity* entity)
    {
        ScopedOpen<AcDbBlockTableRecord> space(m_db->modelSpaceId(), AcDb::kForWrite);
        AcDbObjectId id;
        if (space->appendAcDbEntity(id, entity) == Acad::eOk)
            entity->close();
        else
            delete entity;
        return id;
    }

    // A pipe made as a command module makes one: constructed, set, then appended.
    template <class Adjust>
    AcDbObjectId pipe(AcGePoint3d start, AcGePoint3d end, double diameter, Line_MainE kind, Adjust adjust)
    {
        auto* p = new ziruzUvod;
        p->set(start, end, diameter, kind, L"");
        for (auto height : {&ziruzUvod::setStrDiamHeight, &ziruzUvod::setStrLenHeight})
            (p->*height)(kLabelHeight);
        adjust(*p);
        ++counts.pipes;
        return append(p);
    }
    AcDbObjectId pipe(AcGePoint3d start, AcGePoint3d end, double diameter, Line_MainE kind)
    {
        return pipe(start, end, diameter, kind, [](ziruzUvod&) {});
    }

    // A vertical riser nipple dropping from the branch line at (x, y).
    AcDbObjectId riser(double x, double y, isrnE kind, short symbol, double diameter = 1.0, short compGen = 0)
    {
        ++counts.risers;
        return pipe(AcGePoint3d(x, y, kCeiling), AcGePoint3d(x, y, kCeiling - 14.0), diameter, kLineKind2,
                    [&](ziruzUvod& p) {
                        p.setIsRN(kind);
                        p.setRNSymbol(symbol);
                        p.setRNSymbolRot(0.3 * symbol);
                        p.setIsCompGEN(compGen);
                    });
    }

    void linkTwins(AcDbObjectId a, AcDbObjectId b)
    {
        for (auto [self, other] : {std::pair{a, b}, std::pair{b, a}}) {
            ScopedOpen<ziruzUvod> p(self, AcDb::kForWrite);
            linkTwin(p.get(), other);
        }
    }

    DemoLayoutCounts counts;

private:
    AcDbDatabase* m_db;
};
}  // namespace

DemoLayoutCounts buildDemoLayout(AcDbDatabase* db)
{
    db->setUserr1(1.0);  // imperial: lengths in inches, feet-and-inch texts
    db->setUserr2(1.0);  // label spacing unit of nine inches
    setUpDrawingForPipes(db);
    LayoutBuilder b(db);

    // The cross main along X, with a cut-back at its start and take-outs at both ends.
    b.pipe(AcGePoint3d(0, 0, kCeiling), AcGePoint3d(1440, 0, kCeiling), 4.0, kLineKind1, [](ziruzUvod& p) {
        p.setSpCutBack(6.0);
        p.setSpTakeOut(4.5);
        p.setEpTakeOut(4.5);
    });

    // Branch lines to both sides; sizes step down away from the main.
    const double branchX[] = {180, 420, 660, 900, 1140};
    const double sizes[] = {2.0, 1.5, 1.0};
    for (double x : branchX) {
        for (double side : {1.0, -1.0}) {
            double y = 0.0;
            for (int segment = 0; segment < 3; ++segment) {
                double next = y + side * 120.0;
                b.pipe(AcGePoint3d(x, y, kCeiling), AcGePoint3d(x, next, kCeiling), sizes[segment], kLineKind2,
                       [&](ziruzUvod& p) {
                           p.setSpTakeOut(1.5);
                           p.setEpTakeOut(1.25);
                           if (segment == 0)
                               p.setSpCutBack(3.0);
                       });
                y = next;
            }
        }
    }

    // Risers at the branch ends: every kind and symbol, an invalid symbol, a generated component.
    b.riser(180, 360, kRiserNipple, 0);
    b.riser(420, 360, kDropNipple, 1);
    b.riser(660, 360, kUpNipple, 2, 1.25);
    b.riser(900, 360, kRiserNipple, 3);
    b.riser(1140, 360, kDropNipple, 0, 1.0, 1);
    b.riser(180, -360, kUpNipple, 7);
    AcDbObjectId twinA = b.riser(420, -360, kTwinRiserNipple, 0);
    AcDbObjectId twinB = b.riser(660, -360, kTwinDropNipple, 1);
    b.linkTwins(twinA, twinB);

    // A pipe the flow calculation marked with an error, and a kind-6 pipe.
    AcDbObjectId marker = b.append(new AcDbLine(AcGePoint3d(1500, 300, kCeiling), AcGePoint3d(1530, 330, kCeiling)));
    ++b.counts.companions;
    b.pipe(AcGePoint3d(1440, 0, kCeiling), AcGePoint3d(1440, 240, kCeiling), 2.5, kLineKind3,
           [&](ziruzUvod& p) { p.setHydErr(marker); });
    b.pipe(AcGePoint3d(1440, 0, kCeiling), AcGePoint3d(1440, -240, kCeiling), 1.0, kLineKind6);
    b.pipe(AcGePoint3d(-240, 0, kCeiling), AcGePoint3d(0, 0, kCeiling), 6.0, kLineKind5);

    // A feed pipe with its companions: a ground line and a block reference it takes along.
    AcDbObjectId ground = b.append(new AcDbLine(AcGePoint3d(-240, 0, 0), AcGePoint3d(-240, 0, kCeiling)));
    AcDbObjectId companion;
    companionBlock(db, companion);
    AcDbObjectId block = b.append(new AcDbBlockReference(AcGePoint3d(-240, 0, 0), companion));
    b.counts.companions += 2;
    b.pipe(AcGePoint3d(-240, 0, 0), AcGePoint3d(-240, 0, kCeiling), 6.0, kLineKind5, [&](ziruzUvod& p) {
        p.addItemToXtraPropStringAtName(L"Permanent", L"1");
        p.addItemToXtraPropStringAtName(L"Ground_Handle", ground.handle().text().c_str());
        p.addItemToXtraPropStringAtName(L"Pipex_Handle", block.handle().text().c_str());
    });
    return b.counts;
}
