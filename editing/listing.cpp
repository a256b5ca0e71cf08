// LIST: after the host's general lines, the pipe's diameter and its three stored points.
#include "host/ut/command_line.h"
#include "pipe/pipe.h"

void ziruzUvod::subList() const
{
    assertReadEnabled();
    AcDbEntity::subList();
    acutPrintf(L"%18s%16s %f \n", L"", L"Diameter:", m.Diameter);
    const struct {
        const wchar_t* label;
        const AcGePoint3d& point;
    } points[] = {{L"Start Point:", m.StartPoint}, {L"Mid Point:", m.MidPoint}, {L"End Point:", m.EndPoint}};
    for (const auto& p : points) {
        acutPrintf(L"%18s%16s ", L"", p.label);
        acutPrintf(L"X = %-9.16q0, Y = %-9.16q0, Z = %-9.16q0\n", p.point.x, p.point.y, p.point.z);
    }
}
