#pragma once
#include <vector>

#include "host/ge/vector3d.h"

class AcGiGeometry;

namespace entities {

// One vertex of a light polyline or of a 2D polyline, in the entity's own coordinates: the
// bulge and the widths describe the segment that starts at it.
struct Vertex2d {
    double x = 0, y = 0, bulge = 0, startWidth = 0, endWidth = 0;
};

// Draws the polyline in the plane of its normal at its elevation. Segments without width are
// lines and arcs (straight runs as one polyline); a wide straight segment is a filled quad and a
// wide bulged one a filled band whose width changes evenly from start to end.
void drawPolyline2d(const std::vector<Vertex2d>& vertices, bool closed, double elevation, const AcGeVector3d& normal,
                    const AcGiGeometry& geometry);

}  // namespace entities
