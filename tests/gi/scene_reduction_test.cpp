#include <cmath>
#include <vector>

#include "gi_fixture.h"
#include "host/gi/projected_scene.h"

namespace {
constexpr double kPi = 3.14159265358979323846;

// A tube of twelve quad faces about the axis from `from` to `to` (neither along Z), radius r.
struct Tube {
    std::vector<AcGePoint3d> vertices;
    std::vector<int32_t> faces;

    Tube(AcGePoint3d from, AcGePoint3d to, double r)
    {
        const AcGeVector3d axis = (to - from).normal();
        const AcGeVector3d u = AcGeVector3d::kZAxis.crossProduct(axis).normal(), v = axis.crossProduct(u);
        for (int k = 0; k < 12; ++k) {
            const double a = 2 * kPi * k / 12;
            const AcGeVector3d spoke = (u * std::cos(a) + v * std::sin(a)) * r;
            vertices.push_back(from + spoke);
            vertices.push_back(to + spoke);
        }
        for (int k = 0; k < 12; ++k) {
            const int32_t next = (k + 1) % 12;
            faces.insert(faces.end(), {4, 2 * k, 2 * k + 1, 2 * next + 1, 2 * next});
        }
    }
    GiShell shell() const
    {
        GiShell s;
        s.vertexCount = static_cast<uint32_t>(vertices.size());
        s.vertices = vertices.data();
        s.faceListSize = static_cast<uint32_t>(faces.size());
        s.faceList = faces.data();
        s.faceCount = 12;
        return s;
    }
};

size_t countKind(const ProjectedScene& scene, const std::vector<uint32_t>& order, ProjectedScene::ItemKind kind)
{
    size_t n = 0;
    for (uint32_t i : order)
        n += scene.items()[i].kind == kind;
    return n;
}
}  // namespace

class SceneReductionTest : public GiTest {};

TEST_F(SceneReductionTest, ATubeBelowAPixelAcrossIsItsCentreLine)
{
    // A tube of diameter 2 from (0,0,5) to (100,50,5), in plan and from the front.
    struct Case {
        const char* view;
        ViewSpec direction;
        double pixelsPerUnit;
        bool outline;
        double endTolerance;  // seen aslant, the end rings reach past the axis by up to the radius
    } cases[] = {{"plan, a pixel a unit", ViewSpec::plan(), 1.0, false, 0},
                 {"plan, 0.6 pixels a unit", ViewSpec::plan(), 0.6, false, 0},
                 {"plan, 0.4 pixels a unit", ViewSpec::plan(), 0.4, true, 1e-6},
                 {"front, 0.4 pixels a unit", ViewSpec::front(), 0.4, true, 0.45},
                 {"front, 3 pixels a unit", ViewSpec::front(), 3.0, false, 0}};
    const Tube tube({0, 0, 5}, {100, 50, 5}, 1.0);
    for (const Case& c : cases) {
        ProjectedScene scene(db.get(), c.direction, {255, 255, 255});
        GiTraits traits;
        traits.color = 1;
        scene.shell(traits, tube.shell());
        const std::vector<uint32_t> order = scene.paintOrder(c.pixelsPerUnit);
        if (!c.outline) {
            EXPECT_EQ(countKind(scene, order, ProjectedScene::ItemKind::kShell), 0u) << c.view;
            EXPECT_GE(countKind(scene, order, ProjectedScene::ItemKind::kFace), 6u) << c.view;
            continue;
        }
        ASSERT_EQ(order.size(), 1u) << c.view << ": the outline alone stands for the faces";
        const ProjectedScene::Item& line = scene.items()[order[0]];
        ASSERT_EQ(line.kind, ProjectedScene::ItemKind::kShell) << c.view;
        EXPECT_NEAR(line.across, 2.0, 0.05) << c.view << ": the diameter";
        EXPECT_NEAR(line.red, 1.0, 1e-6) << c.view << ": red, unshaded";
        EXPECT_NEAR(line.green + line.blue, 0.0, 1e-6) << c.view;
        // The ends of the axis as the view sees them, in either order.
        ViewFrame frame(c.direction);
        const ViewPoint a = frame.project({0, 0, 5}), b = frame.project({100, 50, 5});
        ViewPoint p = scene.points()[line.first], q = scene.points()[line.first + 1];
        if (std::hypot(p.x - a.x, p.y - a.y) > std::hypot(q.x - a.x, q.y - a.y))
            std::swap(p, q);
        EXPECT_NEAR(p.x, a.x, c.endTolerance) << c.view;
        EXPECT_NEAR(p.y, a.y, 1e-6) << c.view << ": through the middle";
        EXPECT_NEAR(q.x, b.x, c.endTolerance) << c.view;
        EXPECT_NEAR(q.y, b.y, 1e-6) << c.view;
    }
}

TEST_F(SceneReductionTest, ReducedShellsKeepTheirPlaceInDepthAndDrawingOrder)
{
    // Drawing order: a line at z 0, a thin tube at z 10, a line at z 0, a line at z -10. The
    // tube's outline paints in the tube's place among them: after both lines at z 0.
    ProjectedScene scene(db.get(), ViewSpec::plan(), {255, 255, 255});
    GiTraits traits;
    const AcGePoint3d low[] = {{0, 0, 0}, {10, 0, 0}}, lower[] = {{0, 1, -10}, {10, 1, -10}};
    scene.polyline(traits, 2, low, nullptr, 0);
    const Tube tube({0, 0, 10}, {10, 0, 10}, 0.1);
    scene.shell(traits, tube.shell());
    scene.polyline(traits, 2, low, nullptr, 0);
    scene.polyline(traits, 2, lower, nullptr, 0);
    const uint32_t shellIndex = 1, lastLine = static_cast<uint32_t>(scene.items().size()) - 1;
    EXPECT_EQ(scene.paintOrder(1.0), (std::vector<uint32_t>{lastLine, 0, lastLine - 1, shellIndex}));
    // Flat entities at one depth keep drawing order.
    ProjectedScene flat(db.get(), ViewSpec::plan(), {255, 255, 255});
    for (int i = 0; i < 4; ++i)
        flat.polyline(traits, 2, low, nullptr, 0);
    EXPECT_EQ(flat.paintOrder(1.0), (std::vector<uint32_t>{0, 1, 2, 3}));
}

TEST_F(SceneReductionTest, AShellSeenWhollyEdgeOnLeavesNothing)
{
    // A tube along X seen along X: every face is edge-on, so neither faces nor an outline remain.
    ProjectedScene scene(db.get(), ViewSpec{AcGeVector3d(1, 0, 0)}, {255, 255, 255});
    const Tube tube({0, 0, 0}, {10, 0, 0}, 0.1);
    scene.shell(GiTraits{}, tube.shell());
    EXPECT_TRUE(scene.items().empty());
    EXPECT_TRUE(scene.paintOrder(0.1).empty());
}
