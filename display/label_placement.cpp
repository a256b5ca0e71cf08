// Default places of the label anchors: the diameter label and the general text on one side of
// the pipe, the length label on the other, clear of the pipe body, spaced by USERR2.
#include "display/reading_direction.h"
#include "host/db/database.h"
#include "host/db/host_services.h"
#include "pipe/pipe.h"
#include "settings/pipe_display_settings.h"
#include "sizes/units_factor.h"

namespace {
constexpr double kSpacingBase = 9.0;
constexpr double kDiameterOffsetDivisor = 3.0;
constexpr double kLengthOffsetFactor = 1.2;
constexpr double kTurnToFarSide = 3.14;  // exactly this, not pi

// Half the drawn width of the pipe: the label offsets start at the pipe surface.
double surfaceOffset(const PipeRecord& r)
{
    const PipeDisplaySettings& settings = pipeDisplaySettings();
    switch (settings.pipeMode) {
    case 1: return r.Diameter * 0.5;
    case 2: return settingNumber(r.Line_Main == 1 ? settings.GlobalMains : settings.GlobalLines) * 0.5;
    default: return 0.0;
    }
}
}  // namespace

void ziruzUvod::setDefaultTextPos()
{
    assertWriteEnabled(false, false);
    double r = surfaceOffset(m);
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    double h = (db ? db->userr2() : 0.0) * getUnitsFactor() * kSpacingBase;
    AcGeVector3d d = labelRunsBackwards(m.StartPoint, m.EndPoint) ? m.StartPoint - m.EndPoint
                                                                   : m.EndPoint - m.StartPoint;
    AcGeVector3d nearSide = d.perpVector();
    AcGeVector3d farSide = nearSide;
    farSide.rotateBy(kTurnToFarSide, AcGeVector3d(0, 0, 1));
    nearSide.normalize(AcGeContext::gTol);
    farSide.normalize(AcGeContext::gTol);
    double a = h / kDiameterOffsetDivisor + r;
    setStrDiamLoc(m.MidPoint + nearSide * a);
    setTextLoc(m.MidPoint + nearSide * (2.0 * h + a));
    setStrLengthLoc(m.MidPoint + farSide * (kLengthOffsetFactor * h + r));
}
