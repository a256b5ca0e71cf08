/*
 * Default rotateBy and translateBy build the matching matrix and delegate to each subclass's
 * transformBy.
 */
#include "host/ge/entity3d.h"

AcGeEntity3d::~AcGeEntity3d() = default;

AcGeEntity3d& AcGeEntity3d::rotateBy(double angle, const AcGeVector3d& axis, const AcGePoint3d& wrtPoint)
{
    return transformBy(AcGeMatrix3d::rotation(angle, axis, wrtPoint));
}

AcGeEntity3d& AcGeEntity3d::translateBy(const AcGeVector3d& v)
{
    return transformBy(AcGeMatrix3d::translation(v));
}
