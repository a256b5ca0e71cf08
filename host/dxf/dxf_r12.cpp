/*
 * Rewrites the groups of one AC1009 entity or table record into the later layout. The result is a
 * handle (the file's, or one made from the given value), an owner group 330, and for entities an
 * AcDbEntity marker with the common groups gathered under it. Then come the subclass marker and
 * the type's own groups, with a second marker placed before the first group of a chosen code and
 * any trailing marker after them. kTypes gives each type's markers; polylines, vertices and
 * dimensions choose theirs from group 70. Texts made on the way live in the caller's deque, which
 * the returned groups point into.
 */
#include "host/dxf/dxf_r12.h"

#include <charconv>

namespace dxf {
namespace {

// The subclass of each type; some have a second one, from the first group of a code on.
struct R12Type {
    std::string_view type;
    std::string_view subclass;
    int secondFrom = 0;  // 0: none; -1: right after the first
    std::string_view second = {};
};
// Types not listed get no subclass marker at all. The records take -1, so their second marker
// follows the first at once. For ARC, the own groups before the first 50 stay under AcDbCircle and
// AcDbArc goes right before that 50; for ATTDEF, AcDbAttributeDefinition goes before the first
// group 3.
constexpr R12Type kTypes[] = {
    {"LINE", "AcDbLine"},
    {"POINT", "AcDbPoint"},
    {"CIRCLE", "AcDbCircle"},
    {"ARC", "AcDbCircle", 50, "AcDbArc"},
    {"TEXT", "AcDbText", 73, "AcDbText"},
    {"SOLID", "AcDbTrace"},
    {"TRACE", "AcDbTrace"},
    {"3DFACE", "AcDbFace"},
    {"SHAPE", "AcDbShape"},
    {"INSERT", "AcDbBlockReference"},
    {"ATTDEF", "AcDbText", 3, "AcDbAttributeDefinition"},
    {"ATTRIB", "AcDbText", 2, "AcDbAttribute"},
    {"POLYLINE", "AcDb2dPolyline"},
    {"VERTEX", "AcDbVertex", 10, "AcDb2dVertex"},
    {"SEQEND", ""},
    {"VIEWPORT", "AcDbViewport"},
    {"DIMENSION", "AcDbDimension"},
    // Table records.
    {"LTYPE", "AcDbSymbolTableRecord", -1, "AcDbLinetypeTableRecord"},
    {"LAYER", "AcDbSymbolTableRecord", -1, "AcDbLayerTableRecord"},
    {"STYLE", "AcDbSymbolTableRecord", -1, "AcDbTextStyleTableRecord"},
    {"VIEW", "AcDbSymbolTableRecord", -1, "AcDbViewTableRecord"},
    {"UCS", "AcDbSymbolTableRecord", -1, "AcDbUCSTableRecord"},
    {"VPORT", "AcDbSymbolTableRecord", -1, "AcDbViewportTableRecord"},
    {"APPID", "AcDbSymbolTableRecord", -1, "AcDbRegAppTableRecord"},
    {"DIMSTYLE", "AcDbSymbolTableRecord", -1, "AcDbDimStyleTableRecord"},
};

// Groups of every entity that belong to its AcDbEntity part.
bool entityPart(int code)
{
    // An entity's group with one of these codes goes under the AcDbEntity marker wherever it stood
    // among the entity's groups; a record's groups are never sorted by this.
    return code == 8 || code == 6 || code == 62 || code == 48 || code == 60 || code == 67 || code == 370 ||
           code == 420 || code == 430 || code == 440 || code == 347 || code == 390 || code == 284;
}

// The first group 70 read as an integer, or 0 when there is none. from_chars leaves v at 0 when
// the text does not start with a number, so an unreadable 70 counts as no flags.
int64_t flagsOf(const std::vector<Group>& groups)
{
    for (const Group& g : groups)
        if (g.code == 70) {
            int64_t v = 0;
            std::string_view t = trim(g.value);
            std::from_chars(t.data(), t.data() + t.size(), v);
            return v;
        }
    return 0;
}

}  // namespace

std::vector<Group> upgradeR12(std::string_view type, const std::vector<Group>& groups, uint64_t handle, uint64_t owner,
                              bool record, std::deque<std::string>& texts)
{
    // The loop keeps the last match, and each name appears once in kTypes; an unknown type leaves
    // every fact empty or 0.
    const R12Type* facts = nullptr;
    for (const R12Type& t : kTypes)
        if (t.type == type)
            facts = &t;
    std::string_view subclass = facts ? facts->subclass : std::string_view();
    std::string_view second = facts ? facts->second : std::string_view();
    int secondFrom = facts ? facts->secondFrom : 0;
    std::string_view last;  // a marker after every group of its own
    // Polylines and vertices say by their flags which kind they are.
    if (type == "POLYLINE") {
        int64_t f = flagsOf(groups);
        // Bits are tested in this order, so flags 24 (8 and 16 both set) give AcDb3dPolyline, and
        // flags 0 give AcDb2dPolyline.
        subclass = f & 8 ? "AcDb3dPolyline" : f & 16 ? "AcDbPolygonMesh" : f & 64 ? "AcDbPolyFaceMesh" : "AcDb2dPolyline";
    } else if (type == "VERTEX") {
        int64_t f = flagsOf(groups);
        // For vertices 32 is tested first, then 128, then 64: flags 192 give
        // AcDbPolyFaceMeshVertex.
        second = f & 32 ? "AcDb3dPolylineVertex" : f & 128 ? "AcDbPolyFaceMeshVertex" : f & 64 ? "AcDbPolygonMeshVertex" : "AcDb2dVertex";
    } else if (type == "DIMENSION") {
        // The kind's own points and values follow its marker.
        static constexpr std::string_view kKinds[] = {"AcDbAlignedDimension",   "AcDbAlignedDimension",
                                                      "AcDb2LineAngularDimension", "AcDbDiametricDimension",
                                                      "AcDbRadialDimension",    "AcDb3PointAngularDimension",
                                                      "AcDbOrdinateDimension",  "AcDbAlignedDimension"};
        // Only the low three bits pick the kind, so flags 33 give 1, AcDbAlignedDimension. Only
        // kind 0 adds AcDbRotatedDimension after all its own groups.
        int64_t kind = flagsOf(groups) & 7;
        second = kKinds[kind];
        last = kind == 0 ? "AcDbRotatedDimension" : "";
        secondFrom = 0;
        // The kind's marker goes before the first of these groups; with none of them, no second
        // marker is written.
        for (const Group& g : groups)
            if (g.code == 13 || g.code == 14 || g.code == 15 || g.code == 16 || g.code == 40 || g.code == 50) {
                secondFrom = g.code;
                break;
            }
        if (secondFrom == 0)
            second = {};
    }
    // Each made text goes into the deque, whose elements keep their addresses as more are added at
    // the end, so the returned view stays valid while texts lives.
    auto made = [&texts](std::string text) -> std::string_view { return texts.emplace_back(std::move(text)); };

    std::vector<Group> out;
    out.reserve(groups.size() + 5);
    bool hasHandle = false;
    for (const Group& g : groups)
        hasHandle = hasHandle || g.code == 5 || g.code == 105;
    size_t i = 0;
    // Made groups take the line of the object's first group, so messages about them point near the
    // object.
    uint32_t line = groups.empty() ? 0 : groups[0].line;
    // The name of a record comes first in the later form only after its markers.
    if (hasHandle)
        for (; i < groups.size() && (groups[i].code == 5 || groups[i].code == 105); ++i)
            out.push_back(groups[i]);
    else
        out.push_back({type == "DIMSTYLE" ? 105 : 5, made(handleText(handle)), line});
    // The owner comes right after the handle groups and is the caller's handle, whatever owner the
    // groups held.
    out.push_back({330, made(handleText(owner)), line});
    std::vector<Group> own, common;
    // The own part ends at the first extended-data group (code 1000 or above); i stops there. For
    // a record, every group counts as its own.
    for (; i < groups.size(); ++i) {
        if (groups[i].code >= 1000)
            break;
        (record || !entityPart(groups[i].code) ? own : common).push_back(groups[i]);
    }
    if (!record) {
        out.push_back({100, "AcDbEntity", line});
        out.insert(out.end(), common.begin(), common.end());
    }
    if (!subclass.empty())
        out.push_back({100, subclass, line});
    // With no second marker, secondDone starts true and none is written.
    bool secondDone = second.empty();
    if (!secondDone && secondFrom < 0) {
        out.push_back({100, second, line});
        secondDone = true;
    }
    for (const Group& g : own) {
        if (!secondDone && g.code == secondFrom) {
            out.push_back({100, second, line});
            secondDone = true;
        }
        out.push_back(g);
    }
    if (!last.empty())
        out.push_back({100, last, line});
    // The groups from the first extended-data group on close the list as they came.
    out.insert(out.end(), groups.begin() + static_cast<long>(i), groups.end());
    return out;
}

}  // namespace dxf
