/*
 * Grows the box: the first point sets both corners, and each later point widens each axis on its
 * own; merging another box adds its two corners.
 */
#include "host/db/extents.h"

#include <algorithm>

void AcDbExtents::addPoint(const AcGePoint3d& p)
{
    if (m_empty) {
        m_min = m_max = p;
        m_empty = false;
        return;
    }
    m_min.set(std::min(m_min.x, p.x), std::min(m_min.y, p.y), std::min(m_min.z, p.z));
    m_max.set(std::max(m_max.x, p.x), std::max(m_max.y, p.y), std::max(m_max.z, p.z));
}

void AcDbExtents::addExt(const AcDbExtents& other)
{
    if (other.m_empty)
        return;
    addPoint(other.m_min);
    addPoint(other.m_max);
}
