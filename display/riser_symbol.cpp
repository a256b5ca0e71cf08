/*
 * Draws a riser seen from above. drawRiserSymbol takes the radius from symbolRadius, or from
 * invalidSymbolRadius for an out-of-range symbol number, and draws the circles or the arcs from
 * the shape table. It then rebuilds the pipe's size and length texts and draws them as two lines
 * on the "SPRKDATA" and "SPRKDATB" layers. Selection markers count up from 1 in drawing order, and
 * the traits' layer is set back at the end to the one found on entry.
 */
#include "display/riser_symbol.h"

#include "display/label_composition.h"
#include "display/layer_lookup.h"
#include "host/db/layer_table.h"
#include "host/db/open_object.h"
#include "host/gi/common_draw.h"
#include "layers/layer_color.h"
#include "pipe/pipe.h"
#include "settings/pipe_display_settings.h"
#include "sizes/diameter_texts.h"
#include "sizes/units_factor.h"

namespace {
constexpr double kTenDigitPi = 3.141592654;
constexpr double kPointCircleRadius = 9e-12;
constexpr uint16_t kRed = 1, kMagenta = 6, kWhite = 7, kByLayer = 256;
const AcGeVector3d kUp(0, 0, 1);

// Each arc of a symbol: the turn of its start direction from the previous one, and its sweep.
struct SymbolArc {
    // Both values are radians; turns add up from one arc to the next, so the third arc of shape 3
    // starts at RNSymbolRot + 0.2618 + 0 + 1.5708 + 3.1416.
    double turn;
    double sweep;
};
struct SymbolShape {
    double firstTurn;  // from the symbol rotation
    std::vector<SymbolArc> arcs;
};

const SymbolShape& symbolShape(int symbol)
{
    // The index is RNSymbol, which the caller has already limited to 0..3; shape 0 has no arcs and
    // so draws full circles.
    static const SymbolShape shapes[] = {
        {0.0, {}},  // two full circles
        {0.7853979, {{0.0, 4.712387}}},
        {0.7853979, {{0.0, 1.570796}, {3.141592, 1.570796}}},
        {0.26179938783333334, {{0.0, 1.0472}, {1.570796327, 2.6179938783333334}, {3.141592654, 1.0472}}},
    };
    return shapes[symbol];
}

const wchar_t* kindTag(int32_t isRN)
{
    // Each tag ends with a space so that the diameter text follows it directly; any other kind
    // gets no tag.
    switch (isRN) {
    case 1: return L"RN ";
    case 2: return L"DN ";
    case 3: return L"UP ";
    case 7: return L"TWIN_RN ";
    case 8: return L"TWIN_DN ";
    case 9: return L"TWIN_UP ";
    default: return L"";
    }
}

bool bothEndsTbm(const PipeRecord& r) { return r.SpIsTBM != 0 && r.EpIsTBM != 0; }

// The radius of the two circles drawn for an invalid symbol.
double invalidSymbolRadius(ziruzUvod* pipe, const PipeDisplaySettings& settings)
{
    const PipeRecord& r = pipe->record();
    if (settingIsTrue(settings.DisplayRealRiserDia))
        return r.Diameter > 0 ? pipe->getOutsideDiameter() * 0.5 : 4.0;
    // Line_Main 2 reads the lines setting and every other kind reads the mains one; a setting that
    // is not positive gives 4, otherwise half of it.
    double g = settingNumber(r.Line_Main == 2 ? settings.GlobalRnLines : settings.GlobalRnMains);
    return g > 0 ? g * 0.5 : 4.0;
}

double symbolRadius(const PipeRecord& r, const PipeDisplaySettings& settings)
{
    if (settingIsTrue(settings.DisplayRealRiserDia))
        return bothEndsTbm(r) ? 20.0 : 8.0;
    bool line = r.Line_Main == 2;
    double g = settingNumber(line ? settings.GlobalRnLines : settings.GlobalRnMains);
    if (g <= 0)
        return line ? 8.0 : 20.0;
    return bothEndsTbm(r) ? g : g / 2;
}

void drawGeneratedComponentRing(AcGiCommonDraw* draw, const AcGePoint3d& center, double radius, int64_t& marker,
                                AcDbObjectId savedLayer)
{
    AcGiSubEntityTraits& traits = draw->subEntityTraits();
    AcDbObjectId ringLayer = findLayerId(L"WPIPESCGEN");
    AcDbLayerTableRecord* layer = nullptr;
    // The ring is drawn, and a marker used, only when "WPIPESCGEN" exists, opens and is on.
    if (!ringLayer.isNull() && acdbOpenObject(layer, ringLayer, AcDb::kForRead) == Acad::eOk) {
        if (!layer->isOff()) {
            traits.setColor(kMagenta);
            traits.setSelectionMarker(marker++);
            traits.setLayer(ringLayer);
            draw->rawGeometry()->circle(center, radius, kUp);
        }
        layer->close();
    }
    // Afterwards the traits carry savedLayer, whether or not the ring was drawn.
    traits.setLayer(savedLayer);
}

void drawTwinLine(ziruzUvod* pipe, AcGiCommonDraw* draw)
{
    AcGiSubEntityTraits& traits = draw->subEntityTraits();
    traits.setColor(kMagenta);
    AcDbObjectId dashed = findLinetypeId(L"DASHED");
    // The line stays continuous when the drawing has no "DASHED" linetype.
    if (!dashed.isNull())
        traits.setLineType(dashed);
    AcGePoint3d twinStart;
    {
        // The twin is open only inside this block, long enough to read its start point; if it
        // cannot be opened, no line is drawn, but the colour and linetype set above stay in place.
        ScopedOpen<ziruzUvod> twin(pipe->record().TwinID, AcDb::kForRead);
        if (!twin)
            return;
        twinStart = twin->getStartPoint();
    }
    AcGePoint3d ends[2] = {pipe->record().StartPoint, twinStart};
    draw->rawGeometry()->polyline(2, ends, nullptr, -1);
}
}  // namespace

void drawRiserSymbol(ziruzUvod* pipe, AcGiCommonDraw* draw)
{
    const PipeRecord& r = pipe->record();
    const PipeDisplaySettings& settings = pipeDisplaySettings();
    AcGiSubEntityTraits& traits = draw->subEntityTraits();
    const AcGiGeometry& geometry = *draw->rawGeometry();
    bool error = pipe->hasAnError() != 0;
    int64_t marker = 1;

    // The field number depends only on whether the units factor is exactly 1.0.
    int sizeField = getUnitsFactor() == 1.0 ? 13 : 7;
    AcDbObjectId savedLayer = traits.layerId();
    AcDbObjectId ownLayer = pipe->layerId();
    traits.setLayer(ownLayer);
    bool hasDiameterText = r.StrDiam != nullptr;
    bool hasLengthText = r.StrLength != nullptr;
    AcGePoint3d c = r.StartPoint;
    AcGeVector3d textDirection(1, 0, 0);
    // RNTextRot is in degrees and is turned into radians about world Z.
    textDirection.rotateBy(r.RNTextRot / 180.0 * kTenDigitPi, kUp);
    double rs = symbolRadius(r, settings);

    if (r.RNSymbol < 0 || r.RNSymbol > 3) {
        double rr = invalidSymbolRadius(pipe, settings);
        // An invalid symbol is red, or white on error, at radius rr and rr / 1.5: 4 and about
        // 2.67.
        uint16_t color = error ? kWhite : kRed;
        traits.setSelectionMarker(marker++);
        traits.setColor(color);
        geometry.circle(c, rr, kUp);
        traits.setSelectionMarker(marker++);
        traits.setColor(color);
        geometry.circle(c, rr / 1.5, kUp);
    } else {
        if (r.IsCompGEN != 0)
            drawGeneratedComponentRing(draw, c, rs + (getUnitsFactor() == 1.0 ? 2.0 : 50.0), marker, savedLayer);
        traits.setColor(error ? kWhite : getLayerColorIndex(L"SPRNK2"));
        const SymbolShape& shape = symbolShape(r.RNSymbol);
        if (shape.arcs.empty()) {
            for (double radius : {rs, rs / 1.5}) {
                traits.setSelectionMarker(marker++);
                geometry.circle(c, radius, kUp);
            }
        } else {
            // Symbols 2 and 3 take the "SPRNK2" layer colour even on error, while symbol 1 keeps
            // the error white set above.
            if (r.RNSymbol >= 2)
                traits.setColor(getLayerColorIndex(L"SPRNK2"));
            AcGeVector3d start(1, 0, 0);
            start.rotateBy(r.RNSymbolRot + shape.firstTurn, kUp);
            for (const SymbolArc& arc : shape.arcs) {
                start.rotateBy(arc.turn, kUp);
                for (double radius : {rs, rs / 1.5}) {
                    traits.setSelectionMarker(marker++);
                    geometry.circularArc(c, radius, kUp, start, arc.sweep, kAcGiArcSimple);
                }
            }
        }
    }

    // The diameter text is rebuilt before the labels, but hasDiameterText was taken from the text
    // as it was before this call.
    pipe->setStrDiam(getAcSizeFlDiaString(sizeField, r.Diameter));
    bool diameterShown = r.DiamVisible == kLabelShown ||
                         (r.DiamVisible == kLabelFollowsDrawing && settingIsTrue(settings.DiaVisible));
    bool lengthShown = r.LenVisible == kLabelShown ||
                       (r.LenVisible == kLabelFollowsDrawing && settings.LenHide == L"False");
    std::wstring diameterPart, centreLength, cutLength;
    if (diameterShown && hasDiameterText)
        diameterPart = composeLabel(r.StrDiam, settings.DiaPrefix, settings.DiaSuffix);
    if (lengthShown && hasLengthText) {
        pipe->setStrLength(nullptr);
        pipe->setStrCutLength(nullptr);
        centreLength = composeLabel(r.StrLength, settings.LenPrefix, settings.LenSuffix);
        cutLength = composeLabel(r.StrCutLength, settings.LenPrefix, settings.LenSuffix);
    }
    std::wstring line1, line2;
    if (diameterShown || lengthShown) {
        // Example: kind 3 with diameter part "D50" and lengths "L3" and "L2.9" gives "UP D50 x L3"
        // and "UP D50 x L2.9". With neither label shown, both lines are empty, yet the texts are
        // still drawn and still use markers.
        line1 = line2 = kindTag(r.IsRN) + diameterPart;
        if (diameterShown && lengthShown) {
            line1 += L" x ";
            line2 += L" x ";
        }
        line1 += centreLength;
        line2 += cutLength;
    }

    uint16_t textColor = error ? kRed : kByLayer;
    traits.setSelectionMarker(marker++);
    AcDbObjectId centreLengthLayer = findLayerId(L"SPRKDATA");
    AcDbObjectId cutLengthLayer = findLayerId(L"SPRKDATB");
    traits.setLayer(centreLengthLayer);
    traits.setColor(textColor);
    geometry.text(r.RNTextLoc, kUp, textDirection, r.StrDiamHeight, r.StrDiamWidth, 0.0, line1.c_str());
    traits.setSelectionMarker(marker++);
    traits.setLayer(cutLengthLayer);
    traits.setColor(textColor);
    // The second line is drawn shifted by (1, 1, 0) from the first.
    geometry.text(r.RNTextLoc + AcGeVector3d(1.0, 1.0, 0.0), kUp, textDirection, r.StrDiamHeight, r.StrDiamWidth, 0.0,
                  line2.c_str());

    traits.setLayer(ownLayer);
    traits.setSelectionMarker(marker++);
    // A circle of almost no size at the start point gives the symbol a point on the pipe's own
    // layer.
    geometry.circle(c, kPointCircleRadius, kUp);

    bool twinKind = r.IsRN == 7 || r.IsRN == 8 || r.IsRN == 9;
    // The riser with the larger id draws the line, so each pair shows it once.
    if (settingStartsWithT(settings.showTwinMatch) && twinKind && pipe->objectId() > r.TwinID)
        drawTwinLine(pipe, draw);
    traits.setLayer(savedLayer);
}
