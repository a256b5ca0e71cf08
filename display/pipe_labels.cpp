/*
 * Draws the texts that go along a pipe in a viewport. drawPipeLabels works out one direction and
 * one normal for all of them, loads the pipe's text style once, and moves the traits to the
 * "SPRKDATA" layer of the working drawing. For the second text, LabelLayer swaps in the draw's own
 * drawing's "SPRKDATA" layer while that text is drawn. The layer, and the colour around the
 * diameter and length texts, are put back before the function returns.
 */
#include "display/pipe_labels.h"

#include <optional>

#include "display/label_composition.h"
#include "display/layer_lookup.h"
#include "display/reading_direction.h"
#include "display/text_style_loading.h"
#include "host/db/host_services.h"
#include "host/db/layer_table.h"
#include "host/db/open_object.h"
#include "host/gi/viewport_draw.h"
#include "pipe/pipe.h"
#include "settings/pipe_display_settings.h"

namespace {
constexpr const wchar_t* kLabelLayer = L"SPRKDATA";
constexpr uint16_t kByLayer = 256;

bool labelShown(int32_t visibility, bool drawingSetting)
{
    // Shown outright with kLabelShown; with kLabelFollowsDrawing it is shown only when the
    // drawing-wide setting is on; any other value hides the label.
    return visibility == kLabelShown || (visibility == kLabelFollowsDrawing && drawingSetting);
}

// The text, with the pipe's style when it has one that loads, else plain with the given sizes.
void drawText(AcGiViewportDraw* draw, const std::optional<AcGiTextStyle>& style, const AcGePoint3d& at,
              const AcGeVector3d& normal, const AcGeVector3d& direction, double height, double width,
              const std::wstring& text)
{
    // A loaded style takes the place of the record's height and width; these are used only for
    // plain text.
    if (style)
        draw->geometry().text(at, normal, direction, text.c_str(), -1, false, *style);
    else
        draw->geometry().text(at, normal, direction, height, width, 0.0, text.c_str());
}

// "SPRKDATA" opened through the draw's own drawing, for the length and info texts.
class LabelLayer {
public:
    // workingLayer is "SPRKDATA" of the working drawing, found already; the draw's own drawing
    // is searched only when it is another one.
    LabelLayer(AcGiViewportDraw* draw, AcDbObjectId workingLayer)
    {
        AcGiContext* context = draw->context();
        AcDbDatabase* db = context ? context->database() : nullptr;
        // When the context has no drawing, or when its drawing is the working one, the id already
        // found is used again without a second search.
        AcDbObjectId id = db && db != acdbHostApplicationServices()->workingDatabase() ? findLayerId(kLabelLayer, db)
                                                                                       : workingLayer;
        // The layer record stays open for read until the destructor runs at the end of the
        // enclosing branch, after the text has been drawn.
        if (!id.isNull() && acdbOpenObject(m_layer, id, AcDb::kForRead) == Acad::eOk)
            draw->subEntityTraits().setLayer(m_layer->objectId());
    }
    ~LabelLayer()
    {
        if (m_layer)
            m_layer->close();
    }
    LabelLayer(const LabelLayer&) = delete;
    LabelLayer& operator=(const LabelLayer&) = delete;

private:
    AcDbLayerTableRecord* m_layer = nullptr;
};
}  // namespace

int drawPipeLabels(ziruzUvod* pipe, AcGiViewportDraw* draw, short firstMarker)
{
    const PipeRecord& r = pipe->record();
    const PipeDisplaySettings& settings = pipeDisplaySettings();
    AcGiSubEntityTraits& traits = draw->subEntityTraits();
    // These tests read the texts before setCutLength and the setters below run, so a text created
    // only by that refresh is not drawn on this pass.
    bool hasDiameterText = r.StrDiam != nullptr;
    bool hasLengthText = r.StrLength != nullptr;
    traits.setSelectionMarker(firstMarker);
    int64_t marker = firstMarker + 1;
    pipe->setCutLength();

    AcGePoint3d s = r.StartPoint, e = r.EndPoint;
    AcGeVector3d direction;
    // For a vertical pipe (same X and Y) the direction is s - e whichever way it runs: s=(0,0,10),
    // e=(0,0,0) gives (0,0,10). The normal below then becomes -Y, so the text stands upright.
    if (s.x == e.x && s.y == e.y)
        direction = s - e;
    else
        direction = labelRunsBackwards(s, e) ? s - e : e - s;
    AcGeVector3d normal = (direction.x == 0 && direction.y == 0) ? AcGeVector3d(0, -1, 0) : AcGeVector3d(0, 0, 1);

    std::optional<AcGiTextStyle> style;
    if (!r.TextStyle.isNull()) {
        style.emplace(nullptr);
        // If the style fails to load, it is dropped, and the texts fall back to the record's
        // heights and widths.
        if (loadTextStyle(*style, r.TextStyle) != Acad::eOk)
            style.reset();
    }

    AcDbObjectId savedLayer = traits.layerId();
    // Null when the working drawing has no such layer, and the traits then receive that null id.
    const AcDbObjectId labelLayer = findLayerId(kLabelLayer);
    traits.setLayer(labelLayer);

    if (labelShown(r.DiamVisible, settingIsTrue(settings.DiaVisible)) && hasDiameterText) {
        std::wstring label = composeLabel(pipe->getStrDiam(), settings.DiaPrefix, settings.DiaSuffix);
        uint16_t savedColor = traits.color();
        traits.setColor(kByLayer);
        // Example: with firstMarker 2, the diameter label gets 3 and the next text gets 4; without
        // the diameter label, the next text gets 3.
        traits.setSelectionMarker(marker++);
        drawText(draw, style, r.StrDiamLoc, normal, direction, r.StrDiamHeight, r.StrDiamWidth, label);
        traits.setColor(savedColor);
    }

    // In info mode this branch takes the length label's place even when DisplayInfo is null, and
    // then no second text is drawn.
    if (settingStartsWithT(settings.showInfoMode) && r.ShowDispInfo != 0) {
        if (r.DisplayInfo) {
            traits.setSelectionMarker(marker);
            LabelLayer layer(draw, labelLayer);
            // Unlike the other two texts, the colour set here is not restored.
            traits.setColor(kByLayer);
            drawText(draw, style, r.StrLengthLoc, normal, direction, r.StrLenHeight, r.StrLenWidth, r.DisplayInfo);
        }
    } else if (labelShown(r.LenVisible, settings.LenHide == L"False") && hasLengthText) {
        pipe->setStrLength(nullptr);
        pipe->setStrCutLength(nullptr);
        // Exactly "CC" picks getStrLength; any other value, including empty, picks the cut length
        // text.
        const wchar_t* text = settings.LenDimType == L"CC" ? pipe->getStrLength() : pipe->getStrCutLength();
        uint16_t savedColor = traits.color();
        std::wstring label = composeLabel(text, settings.LenPrefix, settings.LenSuffix);
        traits.setSelectionMarker(marker);
        LabelLayer layer(draw, labelLayer);
        traits.setColor(kByLayer);
        drawText(draw, style, r.StrLengthLoc, normal, direction, r.StrLenHeight, r.StrLenWidth, label);
        traits.setColor(savedColor);
    }
    // The texts above were refreshed without write access, so the open state the host gave the
    // pipe is left exactly as it was.
    traits.setLayer(savedLayer);
    // The result is 0 on every path.
    return 0;
}
