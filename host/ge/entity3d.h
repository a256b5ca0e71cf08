#pragma once
#include "host/ge/matrix3d.h"
#include "host/ge/point3d.h"
#include "host/ge/vector3d.h"

// Base of every 3D geometric entity: anything that can be moved by an affine transform.
class AcGeEntity3d {
public:
    virtual ~AcGeEntity3d();

    // Right-handed rotation about the axis through wrtPoint.
    virtual AcGeEntity3d& rotateBy(double angle, const AcGeVector3d& axis,
                                   const AcGePoint3d& wrtPoint = AcGePoint3d::kOrigin);
    virtual AcGeEntity3d& transformBy(const AcGeMatrix3d& m) = 0;
    virtual AcGeEntity3d& translateBy(const AcGeVector3d& v);

protected:
    AcGeEntity3d() = default;
    AcGeEntity3d(const AcGeEntity3d&) = default;
    AcGeEntity3d& operator=(const AcGeEntity3d&) = default;
};
