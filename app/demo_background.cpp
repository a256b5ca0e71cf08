#include "app/demo_background.h"

#include <string>
#include <vector>

#include "app/pipe_drawing_setup.h"
#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/layer_table.h"
#include "host/db/line.h"
#include "host/db/open_object.h"
#include "host/db/proxy_entity.h"
#include "host/dxf/dxf_numbers.h"
#include "host/filer/drawing_proxies.h"
#include "host/ut/wide_format.h"

namespace {
// Inches, as the layout: a building of 160 by 75 feet, split in two by a partition with a door.
struct PlanLayer {
    const wchar_t* name;
    uint16_t color;
};
constexpr PlanLayer kLayers[] = {{L"A-WALL", 8}, {L"A-DOOR", 9}, {L"A-ANNO", 8}, {L"S-GRID", 253}, {L"S-COLS", 8}};

struct Point2 {
    double x, y;
};
// Closed outlines: the outer and inner faces of the exterior walls and the partition's two
// lengths either side of the door opening.
const std::vector<std::vector<Point2>> kWalls = {
    {{-330, -450}, {1590, -450}, {1590, 450}, {-330, 450}},
    {{-322, -442}, {1582, -442}, {1582, 442}, {-322, 442}},
    {{780, -442}, {788, -442}, {788, 40}, {780, 40}},
    {{780, 76}, {788, 76}, {788, 442}, {780, 442}},
};

// The door: its leaf standing open and the arc of its swing, about the hinge.
constexpr Point2 kHinge{788, 40};
constexpr double kDoorWidth = 36;

// Grid lines run past the walls to a bubble with the line's name: numbers across, letters along.
struct GridLine {
    const char* name;
    double at;
    bool across;  // a line of constant X
};
constexpr GridLine kGrid[] = {{"1", 60, true},   {"2", 540, true}, {"3", 1020, true},
                              {"4", 1500, true}, {"A", -240, false}, {"B", 240, false}};
constexpr double kGridFrom = -540, kGridTo = 540;  // across lines, in Y
constexpr double kGridLeft = -420, kGridRight = 1680;  // lines along, in X
constexpr double kBubbleRadius = 18, kColumnRadius = 9, kGridTextHeight = 18;

struct Room {
    const char* name;
    double x, y;
};
constexpr Room kRooms[] = {{"OPEN OFFICE 101", -300, -425}, {"STORAGE 102", 810, -425}};
constexpr double kRoomTextHeight = 18;

std::string number(double value)
{
    char text[dxf::kMaxDoubleText];
    return std::string(text, dxf::formatShortest(text, value));
}

// The groups of a standard entity as a file carries them; the handle is filled in once the
// entity is in the drawing.
class KeptGroups {
public:
    KeptGroups(AcDbDatabase* db, const wchar_t* layer, const char* subclass)
    {
        add(5, "0");
        add(330, cadhostToUtf8(db->modelSpaceId().handle().text()));
        add(100, "AcDbEntity");
        add(8, cadhostToUtf8(layer));
        add(100, subclass);
    }
    KeptGroups& add(int code, std::string value)
    {
        m_groups.push_back(DxfGroup{static_cast<int16_t>(code), std::move(value)});
        return *this;
    }
    KeptGroups& add(int code, double value) { return add(code, number(value)); }
    KeptGroups& point(int code, double x, double y) { return add(code, x).add(code + 10, y).add(code + 20, 0.0); }
    DxfGroupList take() { return std::move(m_groups); }

private:
    DxfGroupList m_groups;
};

class PlanBuilder {
public:
    explicit PlanBuilder(AcDbDatabase* db) : m_db(db) {}

    void keep(const wchar_t* type, KeptGroups& groups)
    {
        AcDbProxyClassRecord record;
        record.dxfName = type;
        record.isEntity = true;
        auto* entity = static_cast<AcDbProxyEntity*>(cadhostMakeProxy(record, groups.take(), "drawn by the demo"));
        if (!append(entity))
            return;
        entity->cadhostProxyData().groups.front().value = cadhostToUtf8(entity->objectId().handle().text());
        cadhostReadProxyParts(entity, m_db);
        entity->close();
    }

    void line(const wchar_t* layer, double x0, double y0, double x1, double y1)
    {
        auto* line = new AcDbLine(AcGePoint3d(x0, y0, 0), AcGePoint3d(x1, y1, 0));
        if (!append(line))
            return;
        line->setLayer(layer);
        line->close();
    }

    void circle(const wchar_t* layer, double x, double y, double radius)
    {
        KeptGroups g(m_db, layer, "AcDbCircle");
        g.point(10, x, y).add(40, radius);
        keep(L"CIRCLE", g);
    }

    void text(const wchar_t* layer, const std::string& text, double x, double y, double height)
    {
        KeptGroups g(m_db, layer, "AcDbText");
        g.point(10, x, y).add(40, height).add(1, text).add(100, "AcDbText");
        keep(L"TEXT", g);
    }

    int count = 0;

private:
    bool append(AcDbEntity* entity)
    {
        ScopedOpen<AcDbBlockTableRecord> space(m_db->modelSpaceId(), AcDb::kForWrite);
        AcDbObjectId id;
        if (!space || space->appendAcDbEntity(id, entity) != Acad::eOk) {
            delete entity;
            return false;
        }
        ++count;
        return true;
    }

    AcDbDatabase* m_db;
};
}  // namespace

int buildDemoBackground(AcDbDatabase* db)
{
    for (const PlanLayer& layer : kLayers) {
        AcDbObjectId id;
        if (makeLayer(db, layer.name, id) != Acad::eOk)
            continue;
        if (ScopedOpen<AcDbLayerTableRecord> record(id, AcDb::kForWrite); record)
            record->setColor(AcCmColor::fromIndex(layer.color));
    }
    PlanBuilder b(db);
    for (const std::vector<Point2>& wall : kWalls) {
        KeptGroups g(db, L"A-WALL", "AcDbPolyline");
        g.add(90, std::to_string(wall.size())).add(70, "1");
        for (const Point2& p : wall)
            g.add(10, p.x).add(20, p.y);
        b.keep(L"LWPOLYLINE", g);
    }

    b.line(L"A-DOOR", kHinge.x, kHinge.y, kHinge.x + kDoorWidth, kHinge.y);
    KeptGroups swing(db, L"A-DOOR", "AcDbCircle");
    swing.point(10, kHinge.x, kHinge.y).add(40, kDoorWidth).add(100, "AcDbArc").add(50, 0.0).add(51, 90.0);
    b.keep(L"ARC", swing);

    for (const GridLine& grid : kGrid) {
        const double x0 = grid.across ? grid.at : kGridLeft, y0 = grid.across ? kGridFrom : grid.at;
        const double x1 = grid.across ? grid.at : kGridRight, y1 = grid.across ? kGridTo : grid.at;
        b.line(L"S-GRID", x0, y0, x1, y1);
        // The bubble beyond the line's far end, its name about the bubble's centre.
        const double bx = grid.across ? x1 : x0 - kBubbleRadius, by = grid.across ? y1 + kBubbleRadius : y0;
        b.circle(L"S-GRID", bx, by, kBubbleRadius);
        b.text(L"S-GRID", grid.name, bx - kGridTextHeight * 0.35, by - kGridTextHeight / 2, kGridTextHeight);
    }
    for (const GridLine& across : kGrid)
        for (const GridLine& along : kGrid)
            if (across.across && !along.across)
                b.circle(L"S-COLS", across.at, along.at, kColumnRadius);

    for (const Room& room : kRooms)
        b.text(L"A-ANNO", room.name, room.x, room.y, kRoomTextHeight);
    return b.count;
}
