#pragma once
#include <vector>

#include "host/gi/page_text.h"
#include "host/gi/projected_scene.h"

typedef struct _cairo cairo_t;

// Where the view plane lands on the page: scaled to fit the scene's box inside the margin,
// centred, y pointing down.
struct PageFit {
    PageFit(const ProjectedScene& scene, int width, int height, double margin);
    // The view point centre lands on the page at (pageX, pageY), scale page units per drawing unit.
    PageFit(double scale, ViewPoint centre, double pageX, double pageY);
    double x(const ViewPoint& p) const { return m_offsetX + m_scale * p.x; }
    double y(const ViewPoint& p) const { return m_offsetY - m_scale * p.y; }
    // Pixels per drawing unit.
    double scale() const { return m_scale; }

private:
    double m_scale = 1, m_offsetX = 0, m_offsetY = 0;
};

// Paints the scene back to front with thin lines, reduced to what shows at the fit's scale: a
// shell below a pixel across as its outline, an arc below one as a dot, a text too small to read
// as a line. Strokes of one colour, dash pattern and width in a row go out as one path, and so
// do convex faces of one colour, filled and outlined. Lines are as wide as their lineweight
// prints at unitsPerMm page units a millimetre, and never thinner than one unit. Texts, set along
// their projected baselines, are added to *texts to be painted over everything, so that no line
// or face covers a label.
void cadhostPaintScene(cairo_t* cr, const ProjectedScene& scene, const PageFit& fit, std::vector<PageText>& texts,
                       double unitsPerMm);
