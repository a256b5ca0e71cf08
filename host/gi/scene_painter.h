#pragma once
#include "host/gi/projected_scene.h"

typedef struct _cairo cairo_t;

// Where the view plane lands on the page: scaled to fit the scene's box inside the margin,
// centred, y pointing down.
struct PageFit {
    PageFit(const ProjectedScene& scene, int width, int height, double margin);
    double x(const ViewPoint& p) const { return m_offsetX + m_scale * p.x; }
    double y(const ViewPoint& p) const { return m_offsetY - m_scale * p.y; }
    // Pixels per drawing unit.
    double scale() const { return m_scale; }

private:
    double m_scale = 1, m_offsetX = 0, m_offsetY = 0;
};

// Paints the scene back to front with thin lines: strokes of one colour and dash pattern in a
// row go out as one path; faces are filled; text is set along its projected baseline.
void cadhostPaintScene(cairo_t* cr, const ProjectedScene& scene, const PageFit& fit);
