// Script commands that edit entities the way a drafter does: copy, erase, undo, grips,
// stretch, the transforms, snaps and extend.
#include <cmath>
#include <limits>

#include "app/script_commands.h"
#include "app/script_words.h"
#include "app/document.h"
#include "app/entity_words.h"
#include "host/db/database.h"
#include "host/db/entity.h"
#include "host/db/entity_copy.h"
#include "host/db/open_object.h"
#include "host/ut/wide_format.h"
#include "pipe/pipe.h"

namespace {
// Used by rotate to turn degrees into radians.
constexpr double kPi = 3.14159265358979323846;

// Opens an entity by script word or by id for the length of one command and closes it in the
// destructor; copying is deleted so that the close happens only once. A failed open throws a
// ScriptError naming the word, so handlers never see an unopened entity. openErased lets unerase
// reach an entity that is already erased.
class OpenedEntity {
public:
    OpenedEntity(ScriptContext& c, const std::string& name, AcDb::OpenMode mode, bool openErased = false)
        : OpenedEntity(c.object(name), name, mode, openErased)
    {
    }
    OpenedEntity(AcDbObjectId id, const std::string& name, AcDb::OpenMode mode, bool openErased = false)
    {
        check(acdbOpenObject(m_entity, id, mode, openErased), "\"" + name + "\" cannot be opened");
    }
    ~OpenedEntity()
    {
        if (m_entity)
            m_entity->close();
    }
    OpenedEntity(const OpenedEntity&) = delete;
    OpenedEntity& operator=(const OpenedEntity&) = delete;
    AcDbEntity* operator->() const { return m_entity; }

private:
    AcDbEntity* m_entity = nullptr;
};

std::wstring pointText(const AcGePoint3d& p) { return cadhostFormat(L"%.6g,%.6g,%.6g", p.x, p.y, p.z); }

// Grip or stretch point indexes, each below count: the entity would ignore any other.
AcDbIntArray indexList(const std::string& word, int count, const char* what)
{
    // With no points the range would be 0 to -1, so this case gets its own message first.
    if (count == 0)
        throw ScriptError(std::string("the entity has no ") + what + "s");
    AcDbIntArray indices;
    size_t start = 0;
    // Each piece runs from start to the next comma; when find returns npos, substr takes the rest
    // of the word and the loop ends after that last piece.
    for (size_t comma = 0; comma != std::string::npos; start = comma + 1) {
        comma = word.find(',', start);
        indices.append(static_cast<int>(wordToInteger(word.substr(start, comma - start), what, 0, count - 1)));
    }
    return indices;
}

// Each selected object is opened and transformed in turn; a failure throws midway, and the objects
// before it stay transformed.
void transform(ScriptContext& c, const std::string& word, const AcGeMatrix3d& m)
{
    for (const AcDbObjectId& id : c.objects(word)) {
        OpenedEntity entity(id, word, AcDb::kForWrite);
        check(entity->transformBy(m), "\"" + word + "\" cannot be transformed");
    }
}

// copy NAME NEWNAME
void copy(ScriptContext& c, const std::vector<std::string>& a)
{
    // NEWNAME is handed to c.newName before the copy is made, so whatever it rejects stops the
    // command before the drawing changes.
    c.newName(a[1]);
    AcDbObjectId copied;
    check(cadhostCopyEntity(c.object(a[0]), copied), "\"" + a[0] + "\" cannot be copied");
    c.document.name(a[1], copied);
}

void erase(ScriptContext& c, const std::vector<std::string>& a)
{
    for (const AcDbObjectId& id : c.objects(a[0])) {
        if (id.isErased())
            continue;  // a pipe erased before took this companion along
        OpenedEntity entity(id, a[0], AcDb::kForWrite);
        check(entity->erase(true), "\"" + a[0] + "\" cannot be erased");
    }
}

void unerase(ScriptContext& c, const std::vector<std::string>& a)
{
    // The entity is opened with openErased set, since the object to bring back is erased.
    OpenedEntity entity(c, a[0], AcDb::kForWrite, true);
    check(entity->erase(false), "\"" + a[0] + "\" cannot be brought back");
}

// state OBJECTS...: whether each object is there or erased, by the word that names it, or by
// its handle for a selection of a layer or kind.
void state(ScriptContext& c, const std::vector<std::string>& a)
{
    for (const std::string& word : a) {
        for (const AcDbObjectId& id : c.objects(word)) {
            // A named word labels its object by that word; a layer or kind selection yields many
            // ids, so each is labelled by its handle, such as "#2C".
            std::string label = ScriptContext::isSelection(word) ? handleWord(id) : word;
            c.answer(label + ": " + (id.isErased() ? "erased" : "present") + "\n");
        }
    }
}

// erasepipe NAME: the pipe alone, its companions stay.
void erasePipeOnly(ScriptContext& c, const std::vector<std::string>& a)
{
    // A raw pointer is used rather than OpenedEntity, so nothing closes the pipe a second time
    // after erasePipeNotGroundLine.
    ziruzUvod* pipe = nullptr;
    check(acdbOpenObject(pipe, c.object(a[0]), AcDb::kForWrite), "\"" + a[0] + "\" cannot be opened as a pipe");
    check(pipe->erasePipeNotGroundLine(), "\"" + a[0] + "\" cannot be erased");  // it closes the pipe
}

// undo [N]: takes back the last N commands.
void undo(ScriptContext& c, const std::vector<std::string>& a)
{
    // COUNT defaults to 1 and must be between 1 and the int maximum. It is checked against the
    // recorded groups before any undo, so "undo 5" with 3 groups changes nothing.
    long count = a.empty() ? 1 : wordToInteger(a[0], "undo count", 1, std::numeric_limits<int>::max());
    size_t groups = c.document.db()->undoHistory().groupCount();
    if (static_cast<size_t>(count) > groups)
        throw ScriptError("undo " + std::to_string(count) + ": only " + std::to_string(groups) + " commands to take back");
    for (long i = 0; i < count; ++i)
        check(c.document.db()->undo(), "the undo failed");
}

void grips(ScriptContext& c, const std::vector<std::string>& a)
{
    OpenedEntity entity(c, a[0], AcDb::kForRead);
    AcGePoint3dArray points;
    AcDbIntArray modes, ids;
    // The grips are listed by index, each point written as x,y,z with up to six significant
    // digits; these indexes are the ones grip takes.
    check(entity->getGripPoints(points, modes, ids), "no grips");
    for (int i = 0; i < points.length(); ++i)
        c.answer("grip " + std::to_string(i) + ": " + cadhostToUtf8(pointText(points[i])) + "\n");
}

// grip NAME INDEX[,INDEX...] OFFSET
void moveGrips(ScriptContext& c, const std::vector<std::string>& a)
{
    OpenedEntity entity(c, a[0], AcDb::kForWrite);
    AcGePoint3dArray points;
    AcDbIntArray modes, ids;
    check(entity->getGripPoints(points, modes, ids), "no grips");
    // The indexes are checked against the entity's current grip count before any grip moves.
    AcDbIntArray indices = indexList(a[1], points.length(), "grip index");
    check(entity->moveGripPointsAt(indices, wordToVector(a[2], "offset")), "the grips cannot move");
}

// stretch NAME INDEX[,INDEX...] OFFSET
void stretch(ScriptContext& c, const std::vector<std::string>& a)
{
    OpenedEntity entity(c, a[0], AcDb::kForWrite);
    AcGePoint3dArray points;
    check(entity->getStretchPoints(points), "no stretch points");
    AcDbIntArray indices = indexList(a[1], points.length(), "stretch point index");
    check(entity->moveStretchPointsAt(indices, wordToVector(a[2], "offset")), "the stretch failed");
}

void move(ScriptContext& c, const std::vector<std::string>& a)
{
    transform(c, a[0], AcGeMatrix3d::translation(wordToVector(a[1], "offset")));
}

// rotate NAME DEGREES [CENTRE] (about the Z axis)
void rotate(ScriptContext& c, const std::vector<std::string>& a)
{
    // With no CENTRE the rotation is about the Z axis through the origin; 90 degrees becomes kPi/2
    // radians.
    AcGePoint3d centre = a.size() > 2 ? wordToPoint(a[2], "centre") : AcGePoint3d::kOrigin;
    transform(c, a[0], AcGeMatrix3d::rotation(wordToNumber(a[1], "angle") * kPi / 180.0, AcGeVector3d(0, 0, 1), centre));
}

void scale(ScriptContext& c, const std::vector<std::string>& a)
{
    double factor = wordToNumber(a[1], "factor");
    // A negative factor is allowed; only zero is refused, before any object is opened.
    if (factor == 0.0)
        throw ScriptError("a scale factor of 0 would collapse the entity");
    AcGePoint3d base = a.size() > 2 ? wordToPoint(a[2], "base") : AcGePoint3d::kOrigin;
    transform(c, a[0], AcGeMatrix3d::scaling(factor, base));
}

// mirror NAME P1 P2: in the vertical plane through the line P1-P2.
void mirror(ScriptContext& c, const std::vector<std::string>& a)
{
    AcGePoint3d p1 = wordToPoint(a[1], "first point"), p2 = wordToPoint(a[2], "second point");
    AcGeVector3d along = p2 - p1;
    if (along.isZeroLength())
        throw ScriptError("the mirror line needs two different points");
    // The crossing with Z gives a horizontal normal square to the line. For P1 0,0,0 and P2 1,0,0,
    // along is (1,0,0) and normal is (0,-1,0), so the mirror plane is the XZ plane.
    AcGeVector3d normal = along.crossProduct(AcGeVector3d(0, 0, 1));
    transform(c, a[0], AcGeMatrix3d::mirroring(p1, normal));
}

// snap NAME end|mid|perp|near PICK LAST [MARKER]
void snap(ScriptContext& c, const std::vector<std::string>& a)
{
    // Besides the four modes in the usage comment above, "cen" is also accepted.
    static const struct {
        const char* word;
        AcDb::OsnapMode mode;
    } modes[] = {{"end", AcDb::kOsModeEnd}, {"mid", AcDb::kOsModeMid}, {"perp", AcDb::kOsModePerp},
                 {"near", AcDb::kOsModeNear}, {"cen", AcDb::kOsModeCen}};
    const AcDb::OsnapMode* mode = nullptr;
    // Words are matched exactly, so "END" is an unknown mode.
    for (const auto& m : modes)
        if (a[1] == m.word)
            mode = &m.mode;
    if (!mode)
        throw ScriptError("unknown snap mode \"" + a[1] + "\" (end, mid, perp, near, cen)");
    // Without a MARKER the value 2 is passed; the pick and last points are passed with an identity
    // matrix.
    Adesk::GsMarker marker = a.size() > 4 ? wordToInteger(a[4], "marker") : 2;
    OpenedEntity entity(c, a[0], AcDb::kForRead);
    AcGePoint3dArray points;
    AcDbIntArray ids;
    check(entity->getOsnapPoints(*mode, marker, wordToPoint(a[2], "pick point"), wordToPoint(a[3], "last point"),
                                 AcGeMatrix3d(), points, ids),
          "no snap");
    for (const AcGePoint3d& p : points)
        c.answer("snap: " + cadhostToUtf8(pointText(p)) + "\n");
}

// extend NAME start|end POINT
void extend(ScriptContext& c, const std::vector<std::string>& a)
{
    // The end is checked before the pipe is opened, so a bad word changes nothing.
    if (a[1] != "start" && a[1] != "end")
        throw ScriptError("extend the start or the end");
    OpenedPipe pipe(c, a[0], true);
    check(pipe->extend(a[1] == "start", wordToPoint(a[2], "point")), "the point is not on the pipe's line");
}
}  // namespace

// The numbers are the least and most argument words; -1 leaves the most open.
std::vector<ScriptCommand> editCommands()
{
    return {
        {"copy", 2, 2, "copy NAME NEWNAME", false, copy},
        {"erase", 1, 1, "erase OBJECTS", false, erase},
        {"unerase", 1, 1, "unerase NAME", false, unerase},
        {"erasepipe", 1, 1, "erasepipe NAME", false, erasePipeOnly},
        {"state", 1, -1, "state OBJECTS...", false, state},
        {"undo", 0, 1, "undo [COUNT]", true, undo},
        {"grips", 1, 1, "grips NAME", false, grips},
        {"grip", 3, 3, "grip NAME INDEX[,INDEX...] dx,dy,dz", false, moveGrips},
        {"stretch", 3, 3, "stretch NAME INDEX[,INDEX...] dx,dy,dz", false, stretch},
        {"move", 2, 2, "move OBJECTS dx,dy,dz", false, move},
        {"rotate", 2, 3, "rotate OBJECTS DEGREES [x,y,z]", false, rotate},
        {"scale", 2, 3, "scale OBJECTS FACTOR [x,y,z]", false, scale},
        {"mirror", 3, 3, "mirror OBJECTS x,y,z x,y,z", false, mirror},
        {"snap", 4, 5, "snap NAME end|mid|perp|near|cen PICK LAST [MARKER]", false, snap},
        {"extend", 3, 3, "extend NAME start|end x,y,z", false, extend},
    };
}
