/*
 * Sorts b - a into quadrants; the two steep ones also compare their angle from the X axis.
 */
#include "display/reading_direction.h"

namespace {
constexpr double kUpLeftThreshold = 1.658062;     // about 95 degrees from the X axis
constexpr double kDownRightThreshold = 1.483529;  // about 85 degrees
}  // namespace

bool labelRunsBackwards(const AcGePoint3d& a, const AcGePoint3d& b)
{
    // Example: a=(0,0), b=(-1,10) falls in the second test; theta is about 1.6705, which is at
    // least 1.658062, so the label runs backwards.
    double theta = AcGeVector3d(1, 0, 0).angleTo(b - a);
    if (b.x > a.x && b.y >= a.y)
        return false;
    if (a.x >= b.x && b.y > a.y)
        return theta >= kUpLeftThreshold;
    if (a.x > b.x && a.y >= b.y)
        return true;
    if (b.x >= a.x && a.y > b.y)
        return theta >= kDownRightThreshold;
    // Reached only when a and b share X and Y, a zero-length plan direction.
    return false;
}
