#pragma once
#include "host/ge/point3d.h"

// True when a label along the segment from a to b must run from b to a, so that it never reads
// upside down: pipes pointing left, and pipes pointing more than about 5 degrees past vertical.
bool labelRunsBackwards(const AcGePoint3d& a, const AcGePoint3d& b);
