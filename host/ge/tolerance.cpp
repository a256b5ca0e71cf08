#include "host/ge/matrix3d.h"
#include "host/ge/point3d.h"
#include "host/ge/tolerance.h"
#include "host/ge/vector3d.h"

// The default tolerance and the named constants are defined together in one translation unit;
// every constant has a constexpr initialiser, so they are ready before any dynamic initialiser
// elsewhere can use them as default arguments.
AcGeTol AcGeContext::gTol;

const AcGePoint3d AcGePoint3d::kOrigin{0, 0, 0};

const AcGeVector3d AcGeVector3d::kIdentity{0, 0, 0};
const AcGeVector3d AcGeVector3d::kXAxis{1, 0, 0};
const AcGeVector3d AcGeVector3d::kYAxis{0, 1, 0};
const AcGeVector3d AcGeVector3d::kZAxis{0, 0, 1};

const AcGeMatrix3d AcGeMatrix3d::kIdentity{};
