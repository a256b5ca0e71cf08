#pragma once
#include "host/gi/geometry.h"

class ziruzUvod;

// The ends of the tube: the pipe's ends moved inward by the cut-backs. Cut-backs that do not fit
// on the pipe together are reset to 0 for good (when the pipe can be written) and the tube runs
// the full length.
void cutBackEndPoints(ziruzUvod* pipe, AcGePoint3d& p1, AcGePoint3d& p2);

// The tube: a shell of twelve four-sided faces around the axis from base to base - axis, one
// colour, no end caps. Ring points come from ray-circle intersections.
void drawPipeBody(const AcGePoint3d& base, const AcGeVector3d& axis, double radius, short color,
                  const AcGiGeometry& geometry);
