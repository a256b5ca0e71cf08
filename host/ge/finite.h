#pragma once
// Every coordinate finite: what an edit must leave in a drawing.
#include <cmath>

#include "host/ge/point3d.h"
#include "host/ge/vector3d.h"

inline bool cadhostIsFinite(const AcGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
inline bool cadhostIsFinite(const AcGeVector3d& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
