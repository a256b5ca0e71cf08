// Every picture of a pipe comes from commonDraw: whether it is drawn at all, whether as the
// riser-nipple symbol seen from above, and otherwise the centre line, then (with 3D display on)
// the tube and the labels. The world draw declines so that each viewport draws for itself.
#include <cmath>

#include "display/pipe_body.h"
#include "display/pipe_labels.h"
#include "display/plan_view.h"
#include "display/label_composition.h"
#include "display/riser_symbol.h"
#include "host/gi/viewport_draw.h"
#include "host/gi/world_draw.h"
#include "pipe/pipe.h"
#include "settings/install_paths.h"
#include "settings/pipe_display_settings.h"

namespace {
// Colour index used instead of the pipe's own colour while hasAnError() reports an error.
constexpr uint16_t kErrorColor = 1;
// Largest X and Y difference between the ends for a pipe to still count as vertical.
constexpr double kNearVertical = 1.0;
constexpr double kPlanTolerance = 0.01;

bool isNearVertical(const AcGePoint3d& s, const AcGePoint3d& e)
{
    // Only X and Y are compared, so the Z difference does not matter: ends (0,0,0) and (0.5,1,10)
    // count as near vertical, while (0,0,0) and (1.5,0,10) do not.
    return std::abs(s.x - e.x) <= kNearVertical && std::abs(s.y - e.y) <= kNearVertical;
}

// Pipes of kind 6 vanish when the project says so.
bool hiddenByProject(const PipeRecord& r)
{
    // Only kind 6 pipes read the project variable; every other kind is shown whatever it holds.
    if (r.Line_Main != kLineKind6)
        return false;
    CString value;
    getGlobalProjectVar(L"FSC_INVISIBLE", value);
    // The variable is read again on every draw, and only the exact text "1" hides the pipe.
    return value == L"1";
}

bool hiddenByInfoMode(const PipeRecord& r)
{
    // Info mode hides every pipe whose ShowDispInfo is 0, and it is on when its setting starts
    // with t or T.
    return settingStartsWithT(pipeDisplaySettings().showInfoMode) && r.ShowDispInfo == 0;
}

void drawCentreLine(ziruzUvod* pipe, AcGiCommonDraw* draw, uint16_t color)
{
    // The colour is set before the polyline so that the centre line carries the error colour when
    // there is one.
    draw->subEntityTraits().setColor(color);
    AcGePoint3d ends[2] = {pipe->record().StartPoint, pipe->record().EndPoint};
    draw->rawGeometry()->polyline(2, ends, nullptr, -1);
}

// The tube radius by display mode; fallback for kinds other than lines and mains in mode 2.
double bodyRadius(ziruzUvod* pipe, double otherKindsRadius)
{
    const PipeDisplaySettings& settings = pipeDisplaySettings();
    const PipeRecord& r = pipe->record();
    // Mode 1 ignores the kind: an outside diameter of 60 gives a radius of 30.
    if (settings.pipeMode == 1)
        return pipe->getOutsideDiameter() * 0.5;
    // In the other modes the global setting is used whole as the radius, with no halving.
    if (r.Line_Main == kLineKind2)
        return settingNumber(settings.GlobalLines);
    if (r.Line_Main == kLineKind1)
        return settingNumber(settings.GlobalMains);
    return otherKindsRadius;
}

// Modes 1 and 2 add the tube and, in a viewport, the labels; any other mode stops after the centre
// line.
bool threeDimensional() { return pipeDisplaySettings().pipeMode == 1 || pipeDisplaySettings().pipeMode == 2; }
}  // namespace

void ziruzUvod::commonDraw(AcGiCommonDraw* draw, drawModeE mode)
{
    assertReadEnabled();
    // Settings are loaded before any early return, so they are loaded even for a pipe that is then
    // not drawn.
    loadPipeSettings(false);
    if (!draw || draw->regenAbort())
        return;
    if (hiddenByProject(m))
        return;
    if (mode == kWorldDraw)
        return;
    // The colour is chosen once and passed to both the centre line and the tube.
    uint16_t color = hasAnError() ? kErrorColor : colorIndex();

    if (mode == kViewportDraw) {
        auto* vd = dynamic_cast<AcGiViewportDraw*>(draw);
        if (!vd)
            return;
        AcDbObject::subViewportDraw(vd);
        AcGePoint3d s = m.StartPoint, e = m.EndPoint;
        // Marker 2 covers the centre line and the tube; drawPipeLabels starts at this same number.
        draw->subEntityTraits().setSelectionMarker(2);
        AcGeVector3d viewDirection = vd->viewport().viewDir();
        viewDirection.normalize(AcGeContext::gTol);
        bool nearVertical = isNearVertical(s, e);
        AcGeTol planTolerance;
        planTolerance.setEqualPoint(kPlanTolerance);
        setPlanViewFlag(false);
        // The shared flag ends up true only when the view direction is parallel to world Z within
        // 0.01, whether the view looks down or up. It is set before the info-mode test, so it is
        // updated even for a pipe that is then hidden.
        setPlanViewFlag(viewDirection.isParallelTo(AcGeVector3d(0, 0, 1), planTolerance));
        if (hiddenByInfoMode(m))
            return;
        // The riser symbol replaces the centre line, tube and labels only when all three hold:
        // plan view, near-vertical ends and a riser kind.
        if (planViewFlag() && nearVertical && isRiserKind(m.IsRN)) {
            drawRiserSymbol(this, vd);
            return;
        }
        drawCentreLine(this, vd, color);
        if (!threeDimensional())
            return;
        // In a viewport, pipes of other kinds get half the nominal Diameter; the save-as branch
        // below uses half the outside diameter instead.
        double radius = bodyRadius(this, m.Diameter * 0.5);
        AcGePoint3d p1, p2;
        cutBackEndPoints(this, p1, p2);
        // The axis p1 - p2 makes the tube run from p1 to p2, so cut-backs shorten it at both ends.
        drawPipeBody(p1, p1 - p2, radius, static_cast<short>(color), vd->geometry());
        drawPipeLabels(this, vd, 2);
        return;
    }

    // Save-as graphics: no labels and no view-dependent tests.
    auto* wd = dynamic_cast<AcGiWorldDraw*>(draw);
    if (!wd)
        return;
    // Here there is no plan-view test, and for a riser kind the symbol is drawn in addition to the
    // tube, and only when 3D display is on.
    draw->subEntityTraits().setSelectionMarker(2);
    if (hiddenByInfoMode(m))
        return;
    drawCentreLine(this, wd, color);
    if (!threeDimensional())
        return;
    double radius = bodyRadius(this, getOutsideDiameter() * 0.5);
    AcGePoint3d p1, p2;
    cutBackEndPoints(this, p1, p2);
    drawPipeBody(p1, p1 - p2, radius, static_cast<short>(color), wd->geometry());
    if (isRiserKind(m.IsRN))
        drawRiserSymbol(this, wd);
}

bool ziruzUvod::subWorldDraw(AcGiWorldDraw* wd)
{
    commonDraw(wd, kWorldDraw);
    return false;
}

void ziruzUvod::subViewportDraw(AcGiViewportDraw* vd) { commonDraw(vd, kViewportDraw); }

void ziruzUvod::saveAs(AcGiWorldDraw* wd, AcDb::SaveType) { commonDraw(wd, kSaveAsDraw); }

uint32_t ziruzUvod::subSetAttributes(AcGiDrawableTraits* traits)
{
    assertReadEnabled();
    // The flag tells the host that the geometry depends on the regen type, on top of whatever the
    // base class reports.
    return AcDbObject::subSetAttributes(traits) | kDrawableRegenTypeDependantGeometry;
}
