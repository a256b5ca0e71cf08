#pragma once
#include <memory>
#include <vector>

#include "host/gi/renderer.h"

class AcDbDatabase;
class ziruzUvod;

// The legend of a drawing's pipes: a main, a branch line, each riser symbol (in plan only, where
// risers show as symbols) and a pipe with a hydraulic error, as far as the drawing has them.
// Each sample is a copy of the first such pipe of the drawing, made short and without labels and
// kept outside the drawing, so the renderer draws it through the module's own draw: the legend
// shows what the drawing shows (colours, tube widths by the display settings, symbol shapes).
class PipeLegend {
public:
    PipeLegend(AcDbDatabase* db, const ViewSpec& view);
    ~PipeLegend();
    PipeLegend(const PipeLegend&) = delete;
    PipeLegend& operator=(const PipeLegend&) = delete;

    const std::vector<LegendRow>& rows() const { return m_rows; }

private:
    void add(const std::string& caption, ziruzUvod& source, bool riser);

    std::vector<ziruzUvod*> m_samples;  // ours: never in a database
    std::vector<LegendRow> m_rows;
};
