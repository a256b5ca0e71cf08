#pragma once
#include "host/ge/matrix3d.h"

// An axis-aligned box that grows as points are added; empty until the first point.
class AcDbExtents {
public:
    AcDbExtents() = default;
    AcDbExtents(const AcGePoint3d& a, const AcGePoint3d& b) { addPoint(a); addPoint(b); }

    const AcGePoint3d& minPoint() const { return m_min; }
    const AcGePoint3d& maxPoint() const { return m_max; }
    bool isEmpty() const { return m_empty; }
    void addPoint(const AcGePoint3d& p);
    void addExt(const AcDbExtents& other);

private:
    AcGePoint3d m_min, m_max;
    bool m_empty = true;
};
