// A plain document stands each custom entity in by the standard entities it draws in the view:
// a sketch entity draws one primitive of each kind, and the entities that come out are checked
// against values worked out by hand, read back by the host's own reader and by dxflib.
#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <regex>

#include "filer_fixture.h"
#include "host/db/block_table.h"
#include "host/db/host_services.h"
#include "host/db/layer_table.h"
#include "host/db/line.h"
#include "host/db/open_object.h"
#include "host/db/proxy_entity.h"
#include "host/db/text_style_table.h"
#include "host/dxf/dxf_reader.h"
#include "host/dxf/dxf_writer.h"
#include "host/entities/entity_type.h"
#include "host/gi/text_style.h"
#include "host/gi/view.h"
#include "host/gi/viewport_draw.h"
#include "host/gi/world_draw.h"

#include <dl_creationadapter.h>
#include <dl_dxf.h>

namespace {

// Draws a primitive of each kind; its label says which way it is looked at.
class SketchEntity : public AcDbEntity {
    CADHOST_RX_DECLARE(SketchEntity)
public:
    AcDbObjectId redLayer;

protected:
    bool subWorldDraw(AcGiWorldDraw* wd) override
    {
        const AcGiWorldGeometry& g = wd->geometry();
        AcGiSubEntityTraits& traits = wd->subEntityTraits();
        const AcGePoint3d line[] = {{0, 0, 0}, {10, 0, 0}};
        g.polyline(2, line);
        traits.setLayer(redLayer);
        traits.setColor(3);
        const AcGePoint3d level[] = {{0, 0, 5}, {10, 0, 5}, {10, 10, 5}, {0, 10, 5}};
        g.polyline(4, level);
        traits.setColor(256);
        const AcGePoint3d spatial[] = {{0, 0, 0}, {1, 0, 1}, {2, 0, 0}};
        g.polyline(3, spatial);
        const AcGePoint3d dot[] = {{7, 7, 7}};
        g.polyline(1, dot);
        g.circle(AcGePoint3d(1, 2, 3), 4, AcGeVector3d(0, 0, -1));
        // A quarter turned clockwise from +Y: the arc from 0 to 90 degrees.
        g.circularArc(AcGePoint3d(0, 0, 0), 2, AcGeVector3d(0, 0, 1), AcGeVector3d(0, 1, 0), -std::numbers::pi / 2);
        g.circularArc(AcGePoint3d(5, 5, 0), 1, AcGeVector3d(0, 0, 1), AcGeVector3d(1, 0, 0), std::numbers::pi / 2,
                      kAcGiArcSector);
        // A quad and a pentagon, each in its own colour, and a face with a hole.
        const AcGePoint3d corners[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0},
                                       {3, 0, 0}, {4, 1, 0}, {3, 2, 0}, {2, 2, 0}};
        const int32_t faces[] = {4, 0, 1, 2, 3, 5, 4, 5, 6, 7, 8};
        const short colors[] = {1, 4};
        AcGiFaceData faceData;
        faceData.setColors(colors);
        g.shell(9, corners, 11, faces, nullptr, &faceData);
        const AcGePoint3d framed[] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0},
                                      {1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}};
        const int32_t holed[] = {4, 0, 1, 2, 3, -4, 4, 5, 6, 7};
        g.shell(8, framed, 10, holed);
        return false;
    }
    void subViewportDraw(AcGiViewportDraw* vd) override
    {
        const bool plan = vd->viewport().viewDir().z > 0.9;
        AcGiTextStyle style;
        style.setFileName(L"ROMANS.SHX");
        style.setTextSize(2.5);
        style.setXScale(0.8);
        vd->geometry().text(AcGePoint3d(3, 4, 0), AcGeVector3d(0, 0, 1), AcGeVector3d(0, 1, 0),
                            plan ? L"PLAN 2\"" : L"ELEVATION", -1, false, style);
    }
};

CADHOST_RX_DEFINE(SketchEntity, AcDbEntity, L"CADHOST_TESTSKETCH", []() -> AcRxObject* { return new SketchEntity; })

class PlainExportTest : public FilerTest {
protected:
    // A drawing of a host line and a sketch, with the layer RED and the text style ROMANS.
    std::unique_ptr<AcDbDatabase> sketchDrawing()
    {
        auto db = std::make_unique<AcDbDatabase>();
        acdbHostApplicationServices()->setWorkingDatabase(db.get());
        AcDbObjectId red;
        {
            ScopedOpen<AcDbLayerTable> layers(db->layerTableId(), AcDb::kForWrite);
            auto* layer = new AcDbLayerTableRecord;
            layer->setName(L"RED");
            layer->setColor(AcCmColor::fromIndex(1));
            EXPECT_EQ(layers->add(layer), Acad::eOk);
            red = layer->objectId();
            layer->close();
        }
        {
            ScopedOpen<AcDbTextStyleTable> styles(db->textStyleTableId(), AcDb::kForWrite);
            auto* style = new AcDbTextStyleTableRecord;
            style->setName(L"ROMANS");
            style->setFileName(L"romans.shx");
            EXPECT_EQ(styles->add(style), Acad::eOk);
            style->close();
        }
        addToModelSpace(db.get(), new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)));
        auto* sketch = new SketchEntity;
        sketch->redLayer = red;
        sketchId = addToModelSpace(db.get(), sketch);
        return db;
    }

    // The plain document of the drawing in the view, read back by the host.
    std::unique_ptr<AcDbDatabase> exportAndRead(AcDbDatabase* db, const char* viewName = "plan")
    {
        ViewSpec view;
        EXPECT_TRUE(cadhostParseView(viewName, view));
        std::string error;
        EXPECT_EQ(cadhostWritePlainDxf(db, path("plain.dxf"), view, viewName, &error), Acad::eOk) << error;
        text = readText(path("plain.dxf"));
        Acad::ErrorStatus es = Acad::eOk;
        auto back = cadhostReadDxf(path("plain.dxf"), &es, &error);
        EXPECT_TRUE(back) << error;
        return back;
    }

    // The kept standard entities of model space in order, by DXF name, with their groups.
    static std::vector<std::pair<std::wstring, DxfGroupList>> keptEntities(AcDbDatabase* db)
    {
        std::vector<std::pair<std::wstring, DxfGroupList>> out;
        for (const AcDbObjectId& id : modelSpaceEntities(db))
            if (auto* proxy = AcDbProxyEntity::cast(id.stub()->object))
                out.emplace_back(proxy->originalDxfName(), proxy->proxyData().groups);
        return out;
    }

    AcDbObjectId sketchId;
    std::string text;
};

double number(const DxfGroupList& groups, int code) { return entities::Groups(groups).number(code, NAN); }
std::string value(const DxfGroupList& groups, int code)
{
    for (const DxfGroup& g : groups)
        if (g.code == code)
            return g.value;
    return "(none)";
}

}  // namespace

TEST_F(PlainExportTest, EachPrimitiveBecomesItsStandardEntity)
{
    auto db = sketchDrawing();
    auto back = exportAndRead(db.get());
    ASSERT_TRUE(back);
    auto kept = keptEntities(back.get());
    std::vector<std::wstring> types;
    for (const auto& [type, groups] : kept)
        types.push_back(type);
    // Lines come back as the host's own; the 3D polyline's vertices belong to it, not to model space.
    const std::vector<std::wstring> expected = {L"LWPOLYLINE", L"POLYLINE", L"POINT",  L"CIRCLE",
                                                L"ARC",        L"ARC",      L"3DFACE", L"3DFACE",
                                                L"3DFACE",     L"3DFACE",   L"LWPOLYLINE", L"LWPOLYLINE",
                                                L"TEXT"};
    ASSERT_EQ(types, expected);
    std::vector<AcGePoint3d> lineEnds;
    for (const AcDbObjectId& id : modelSpaceEntities(back.get()))
        if (ScopedOpen<AcDbLine> line(id, AcDb::kForRead); line)
            lineEnds.push_back(line->endPoint());
    // The drawing's own line, the sketch's line and the sector's two radii.
    ASSERT_EQ(lineEnds.size(), 4u);
    EXPECT_EQ(lineEnds[1], AcGePoint3d(10, 0, 0));
    EXPECT_EQ(lineEnds[2], AcGePoint3d(6, 5, 0));
    EXPECT_EQ(lineEnds[3], AcGePoint3d(5, 6, 0));

    const DxfGroupList& level = kept[0].second;
    EXPECT_EQ(value(level, 8), "RED");
    EXPECT_EQ(number(level, 62), 3);
    EXPECT_EQ(number(level, 38), 5);
    EXPECT_EQ(number(level, 90), 4);

    const DxfGroupList& spatial = kept[1].second;
    EXPECT_EQ(number(spatial, 70), 8);
    EXPECT_EQ(value(spatial, 8), "RED");
    EXPECT_EQ(value(spatial, 62), "(none)") << "ByLayer is left unwritten";

    // Seen from below, the circle's centre (1, 2, 3) is (-1, 2, -3) in its own coordinates.
    const DxfGroupList& circle = kept[3].second;
    EXPECT_EQ(number(circle, 10), -1);
    EXPECT_EQ(number(circle, 20), 2);
    EXPECT_EQ(number(circle, 30), -3);
    EXPECT_EQ(number(circle, 230), -1);
    EXPECT_EQ(number(circle, 40), 4);

    EXPECT_NEAR(number(kept[4].second, 50), 0, 1e-9);
    EXPECT_NEAR(number(kept[4].second, 51), 90, 1e-9);
    EXPECT_NEAR(number(kept[5].second, 50), 0, 1e-9);
    EXPECT_NEAR(number(kept[5].second, 51), 90, 1e-9);

    // The quad in its face colour; the pentagon as a fan whose inner edges stay undrawn.
    EXPECT_EQ(number(kept[6].second, 62), 1);
    EXPECT_EQ(number(kept[6].second, 70), 0);
    const int fanFlags[] = {8, 9, 1};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(number(kept[7 + k].second, 62), 4);
        EXPECT_EQ(number(kept[7 + k].second, 70), fanFlags[k]) << "triangle " << k;
    }
    EXPECT_EQ(number(kept[9].second, 12), 2) << "the last triangle ends at the pentagon's last corner";
    // A face with a hole: its outline and the hole's, closed.
    EXPECT_EQ(number(kept[10].second, 70), 1);
    EXPECT_EQ(number(kept[11].second, 10), 1);

    const DxfGroupList& label = kept[12].second;
    EXPECT_EQ(value(label, 1), "PLAN 2\"");
    EXPECT_EQ(value(label, 7), "ROMANS") << "the style whose font the text was drawn with";
    EXPECT_EQ(number(label, 40), 2.5);
    EXPECT_NEAR(number(label, 50), 90, 1e-9);
    EXPECT_EQ(number(label, 41), 0.8);
    EXPECT_EQ(number(label, 72), 0);
}

TEST_F(PlainExportTest, TheDocumentHoldsNothingOfTheCustomClassAndSaysWhatItIs)
{
    auto db = sketchDrawing();
    auto back = exportAndRead(db.get(), "front");
    ASSERT_TRUE(back);
    EXPECT_EQ(text.rfind("999\nPlain export by cadhost", 0), 0u) << text.substr(0, 80);
    EXPECT_EQ(text.find("CADHOST_TESTSKETCH"), std::string::npos);
    EXPECT_EQ(text.find("ACAD_PROXY_ENTITY"), std::string::npos);
    EXPECT_EQ(cadhostPlainExportView(back.get()), "front");
    EXPECT_EQ(cadhostPlainExportView(db.get()), "");
    EXPECT_NE(text.find("\nELEVATION\n"), std::string::npos) << "drawn in the view asked for";
    for (const AcDbObjectId& id : modelSpaceEntities(back.get()))
        EXPECT_FALSE(id.stub()->object->isKindOf(SketchEntity::desc()));

    // Every handle once, below the handle seed; vertices owned by their polyline.
    std::map<std::string, int> handles;
    std::smatch m;
    const std::regex handle("\n  0\n[A-Z0-9_]+\n  5\n([0-9A-F]+)\n");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), handle); it != std::sregex_iterator(); ++it)
        ++handles[(*it)[1]];
    ASSERT_TRUE(std::regex_search(text, m, std::regex("\\$HANDSEED\n  5\n([0-9A-F]+)\n")));
    const uint64_t seed = std::stoull(m[1], nullptr, 16);
    for (const auto& [handle, count] : handles) {
        EXPECT_EQ(count, 1) << handle;
        EXPECT_LT(std::stoull(handle, nullptr, 16), seed) << handle;
    }
    ASSERT_TRUE(std::regex_search(text, m, std::regex("\n  0\nPOLYLINE\n  5\n([0-9A-F]+)\n")));
    const std::string polyline = m[1];
    const std::regex vertex("\n  0\nVERTEX\n  5\n[0-9A-F]+\n330\n([0-9A-F]+)\n");
    int vertices = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), vertex); it != std::sregex_iterator(); ++it, ++vertices)
        EXPECT_EQ((*it)[1], polyline);
    EXPECT_EQ(vertices, 3);

    // Exported again, the mark is not repeated.
    std::string error;
    ASSERT_EQ(cadhostWritePlainDxf(back.get(), path("again.dxf"), ViewSpec::plan(), "plan", &error), Acad::eOk) << error;
    const std::string again = readText(path("again.dxf"));
    EXPECT_EQ(std::count(again.begin(), again.end(), '$') - std::count(text.begin(), text.end(), '$'), 0);
}

TEST_F(PlainExportTest, DxflibReadsEveryStandardEntity)
{
    struct Counter : DL_CreationAdapter {
        std::map<std::string, int> seen;
        std::vector<std::string> texts;
        void addLine(const DL_LineData&) override { ++seen["LINE"]; }
        void addPoint(const DL_PointData&) override { ++seen["POINT"]; }
        void addCircle(const DL_CircleData&) override { ++seen["CIRCLE"]; }
        void addArc(const DL_ArcData&) override { ++seen["ARC"]; }
        void addPolyline(const DL_PolylineData&) override { ++seen["POLYLINE"]; }
        void addVertex(const DL_VertexData&) override { ++seen["VERTEX"]; }
        void add3dFace(const DL_3dFaceData&) override { ++seen["3DFACE"]; }
        void addText(const DL_TextData& d) override { texts.push_back(d.text + " " + d.style); }
    } counter;
    auto db = sketchDrawing();
    ASSERT_TRUE(exportAndRead(db.get()));
    DL_Dxf dxf;
    ASSERT_TRUE(dxf.in(path("plain.dxf"), &counter));
    // dxflib reads light and 3D polylines alike: two outlines, the level polyline and the 3D one.
    const std::map<std::string, int> expected = {{"LINE", 4}, {"POINT", 1},    {"CIRCLE", 1}, {"ARC", 2},
                                                 {"POLYLINE", 4}, {"VERTEX", 15}, {"3DFACE", 4}};
    EXPECT_EQ(counter.seen, expected);
    EXPECT_EQ(counter.texts, std::vector<std::string>{"PLAN 2\" ROMANS"});
}
