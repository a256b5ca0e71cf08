/*
 * Answers whether a DXF type name belongs to a fixed set every reader knows without a CLASSES
 * entry.
 */
#include "host/dxf/dxf_standard_types.h"

#include <unordered_set>

bool cadhostIsStandardDxfType(std::wstring_view name)
{
    // Built once, on the first call; the views point at literals, and the match is exact and
    // case-sensitive.
    static const std::unordered_set<std::wstring_view> standard = {
        L"3DFACE", L"3DSOLID", L"ACAD_PROXY_ENTITY", L"ACAD_PROXY_OBJECT", L"ARC", L"ATTDEF", L"ATTRIB", L"BODY",
        L"BLOCK_RECORD", L"CIRCLE", L"DIMENSION", L"DICTIONARY", L"ELLIPSE", L"GROUP", L"HATCH", L"IMAGE", L"INSERT",
        L"LAYER", L"LEADER", L"LINE", L"LTYPE", L"LWPOLYLINE", L"MLINE", L"MLINESTYLE", L"MTEXT", L"OLE2FRAME",
        L"OLEFRAME", L"POINT", L"POLYLINE", L"RAY", L"REGION", L"SEQEND", L"SHAPE", L"SOLID", L"SPLINE", L"STYLE",
        L"TABLE", L"TEXT", L"TOLERANCE", L"TRACE", L"VERTEX", L"VIEWPORT", L"XLINE", L"XRECORD"};
    return standard.count(name) != 0;
}
