/*
 * Renders small test drawings through cadhostRender into an output folder and checks what was
 * written. PNGs are compared with stored references or judged by counting pixel colours, SVG and
 * PDF by their leading bytes and content, and bad requests by status, a one-line message and the
 * absence of any output file. RenderTest fills the database through the GiTest helpers (addLayer,
 * addLinetype, addEntity, addScripted), renders with smallPicture's 480 x 360 options and reads
 * the result back with cadhostReadPng. Tests that loop over cases call SetUp again at the start of
 * each case, so every case starts from the fixture's setup with a new outDir.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "gi_fixture.h"
#include "host/db/line.h"
#include "host/gi/renderer.h"
#include "image_compare.h"

namespace fs = std::filesystem;

namespace {
// Only the sample arc uses it: a sweep of 1.5 * kPi is three quarters of a turn.
constexpr double kPi = 3.14159265358979323846;

// Returns at most the first bytes of the file, cut to what was actually read. A missing or shorter
// file therefore gives a shorter string, which can never equal a longer expected start.
std::string readStart(const fs::path& path, size_t bytes)
{
    std::ifstream in(path, std::ios::binary);
    std::string text(bytes, '\0');
    in.read(text.data(), static_cast<std::streamsize>(bytes));
    // gcount is 0 when the file could not be opened, which leaves an empty string.
    text.resize(static_cast<size_t>(in.gcount()));
    return text;
}

// Loose enough for a one-pixel line that straddles two rows at half strength.
bool isReddish(GiRgb c) { return c.r > 200 && c.g < 190 && c.b < 190; }
// Mirror of isReddish for blue, with the same loose bounds on the other two channels.
bool isBluish(GiRgb c) { return c.b > 200 && c.r < 190 && c.g < 190; }
// Exact white only. It is used to find the gaps in a dashed line and the open hole in a face,
// where no ink at all may be present.
bool isWhite(GiRgb c) { return c.r == 255 && c.g == 255 && c.b == 255; }
}  // namespace

// Adds an output folder to GiTest. outDir is reassigned from freshOutputFolder each time SetUp
// runs, and the looping tests rely on this to keep each case's files apart.
class RenderTest : public GiTest {
protected:
    void SetUp() override
    {
        GiTest::SetUp();
        outDir = freshOutputFolder();
    }

    // The defaults are an empty layer id, colour 256 and an empty linetype id. The layer test
    // relies on colour 256 letting a line on the RED layer come out in that layer's red.
    AcDbObjectId addLine(AcGePoint3d a, AcGePoint3d b, AcDbObjectId layer = AcDbObjectId(), uint16_t color = 256,
                         AcDbObjectId linetype = AcDbObjectId())
    {
        return addEntity(new AcDbLine(a, b), layer, color, linetype);
    }

    // A few lines in different colours and layers, a dashed line, a circle, an arc, a text, a
    // shaded box, and lines on layers that are off or frozen (which must not show).
    void buildSampleDrawing()
    {
        // The same pattern is the "dashed" case of the dash test.
        AcDbObjectId dashed = addLinetype(L"DASHED", {0.5, -0.25});
        AcDbObjectId red = addLayer(L"RED", 1);
        AcDbObjectId green = addLayer(L"GREEN", 3);
        // The booleans after the colour mark this layer off and the next one frozen. Each holds a
        // diagonal line that must not show in the reference pictures.
        AcDbObjectId off = addLayer(L"HIDDEN", 5, true);
        AcDbObjectId frozen = addLayer(L"FROZEN", 6, false, true);
        addLine({0, 0, 0}, {10, 0, 0}, red);
        addLine({0, 0, 0}, {0, 8, 0}, green);
        addLine({10, 0, 0}, {10, 8, 0}, AcDbObjectId(), 5);
        addLine({0, 8, 0}, {10, 8, 0}, AcDbObjectId(), 6, dashed);
        addLine({0, 0, 0}, {10, 8, 0}, off);
        addLine({0, 8, 0}, {10, 0, 0}, frozen, 1);
        addScripted(
            [](AcGiWorldDraw* wd) {
                wd->geometry().circle(AcGePoint3d(3, 5, 0), 1.5, AcGeVector3d::kZAxis);
                return true;
            },
            AcDbObjectId(), 30);
        addScripted(
            [](AcGiWorldDraw* wd) {
                wd->geometry().circularArc(AcGePoint3d(7, 5, 0), 1.5, AcGeVector3d::kZAxis, AcGeVector3d::kXAxis,
                                           1.5 * kPi);
                return true;
            },
            red);
        addScripted(
            [](AcGiWorldDraw* wd) {
                wd->geometry().text(AcGePoint3d(1, 1, 0), AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, 0.8, 1.0, 0.0,
                                    L"DN 50");
                return true;
            },
            AcDbObjectId(), 7);
        addScripted(
            [](AcGiWorldDraw* wd) {
                static const AcGePoint3d corners[] = {{6, 1, 0}, {8, 1, 0}, {8, 3, 0}, {6, 3, 0},
                                                      {6, 1, 2}, {8, 1, 2}, {8, 3, 2}, {6, 3, 2}};
                // Six quads, each written as a count of 4 followed by four corner indices, 30
                // entries in all. Together they close a 2 x 2 x 2 box from z 0 to z 2. The 30
                // passed to shell is the length of this list, not a face count.
                static const int32_t faces[] = {4, 0, 3, 2, 1, 4, 4, 5, 6, 7, 4, 0, 1, 5, 4,
                                                4, 1, 2, 6, 5, 4, 2, 3, 7, 6, 4, 3, 0, 4, 7};
                wd->geometry().shell(8, corners, 30, faces);
                return true;
            },
            green);
    }

    // The shared canvas: 480 x 360 pixels with a 16-pixel margin leaves 448 x 328 for the drawing.
    // The pixel-position tests below derive their scales from these numbers.
    RenderOptions smallPicture(const ViewSpec& view) const
    {
        RenderOptions options;
        options.view = view;
        options.width = 480;
        options.height = 360;
        options.margin = 16;
        return options;
    }

    // Writes outDir/name.png and reads it back. Failures are reported with EXPECT rather than
    // ASSERT, so the caller still gets an image and the test carries on to its own checks.
    RasterImage renderToImage(const RenderOptions& options, const std::string& name)
    {
        RasterImage image;
        std::string error;
        const std::string path = (outDir / (name + ".png")).string();
        EXPECT_EQ(cadhostRender(db.get(), options, path, &error), Acad::eOk) << error;
        EXPECT_TRUE(cadhostReadPng(path, image, &error)) << error;
        return image;
    }

    fs::path outDir;
};

TEST_F(RenderTest, PlanViewMatchesTheReference)
{
    buildSampleDrawing();
    std::string error;
    const std::string path = (outDir / "plan.png").string();
    // ASSERT stops the test before a reference comparison on a file that was never written.
    ASSERT_EQ(cadhostRender(db.get(), smallPicture(ViewSpec::plan()), path, &error), Acad::eOk) << error;
    EXPECT_TRUE(matchesReference(path, "sample_plan"));
}

TEST_F(RenderTest, IsometricViewMatchesTheReference)
{
    buildSampleDrawing();
    std::string error;
    const std::string path = (outDir / "iso.png").string();
    ASSERT_EQ(cadhostRender(db.get(), smallPicture(ViewSpec::isometric()), path, &error), Acad::eOk) << error;
    EXPECT_TRUE(matchesReference(path, "sample_isometric"));
}

// The visible layer is colour 1 (red); the off and frozen layers are colour 5, and the frozen line
// also sets 5 itself. Any bluish pixel at all therefore means a hidden line was drawn.
TEST_F(RenderTest, LayersThatAreOffOrFrozenAreNotDrawn)
{
    AcDbObjectId red = addLayer(L"RED", 1);
    AcDbObjectId off = addLayer(L"OFF", 5, true);
    AcDbObjectId frozen = addLayer(L"FROZEN", 5, false, true);
    addLine({0, 0, 0}, {10, 0, 0}, red);
    addLine({0, 1, 0}, {10, 1, 0}, off);
    addLine({0, -1, 0}, {10, -1, 0}, frozen, 5);
    const RasterImage image = renderToImage(smallPicture(ViewSpec::plan()), "layers");
    int red_pixels = 0, blue_pixels = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            red_pixels += isReddish(image.at(x, y));
            blue_pixels += isBluish(image.at(x, y));
        }
    }
    // Every reddish pixel in the picture comes from the one visible line, so the count bounds its
    // drawn length.
    EXPECT_GT(red_pixels, 300) << "the line on a visible layer, in the layer's colour";
    EXPECT_EQ(blue_pixels, 0);
}

TEST_F(RenderTest, NearerPrimitivesPaintOverFartherOnes)
{
    // A red line along the x axis at z = 0 and a blue square face over its middle at z = +1 or
    // -1, drawn before or after the line: in plan the nearer one shows at the centre.
    struct Case {
        double faceHeight;
        bool faceDrawnFirst;
        bool faceShows;
    } cases[] = {{1, false, true}, {1, true, true}, {-1, false, false}, {-1, true, false}};
    for (const Case& c : cases) {
        // Re-running SetUp keeps entities and files from earlier cases out of this one.
        SetUp();
        // The lambda captures c by reference. This holds because the entity is drawn inside
        // renderToImage, within the same loop iteration.
        auto addFace = [&] {
            addScripted(
                [&](AcGiWorldDraw* wd) {
                    const double z = c.faceHeight;
                    const AcGePoint3d corners[] = {{4, -1, z}, {6, -1, z}, {6, 1, z}, {4, 1, z}};
                    // One quad: the count 4, then corner indices 0 to 3. The 5 passed to shell is
                    // the list length.
                    const int32_t face[] = {4, 0, 1, 2, 3};
                    wd->geometry().shell(4, corners, 5, face);
                    return true;
                },
                AcDbObjectId(), 5);
        };
        if (c.faceDrawnFirst)
            addFace();
        addLine({0, 0, 0}, {10, 0, 0}, AcDbObjectId(), 1);
        if (!c.faceDrawnFirst)
            addFace();
        const RasterImage image = renderToImage(smallPicture(ViewSpec::plan()), "depth");
        // The face covers x 4..6, y -1..1 and the line runs x 0..10 at y 0. Both therefore sit
        // under the picture centre, at drawing point (5, 0), the middle of the extents.
        const GiRgb centre = image.at(image.width / 2, image.height / 2);
        EXPECT_EQ(isBluish(centre), c.faceShows) << "face at z " << c.faceHeight << (c.faceDrawnFirst ? " first" : " last");
        // Checked from the other side as well: a red channel above 100 at the centre means the
        // line was painted over the face.
        EXPECT_EQ(centre.r > 100, !c.faceShows) << "the line shows over the face at z " << c.faceHeight;
    }
}

TEST_F(RenderTest, DashedLinetypesBreakTheLine)
{
    struct Case {
        const char* what;
        std::vector<double> dashes;
        bool broken;
    } cases[] = {{"continuous", {}, false}, {"dashed", {0.5, -0.25}, true}, {"dash dot", {0.5, -0.25, 0, -0.25}, true}};
    for (const Case& c : cases) {
        SetUp();
        // An empty pattern takes the database's continuous linetype instead of defining a linetype
        // with no dashes.
        AcDbObjectId linetype = c.dashes.empty() ? db->continuousLinetype() : addLinetype(L"PATTERN", c.dashes);
        addLine({0, 0, 0}, {10, 0, 0}, AcDbObjectId(), 1, linetype);
        addLine({0, 1, 0}, {10, 1, 0}, AcDbObjectId(), 3);  // gives the picture height
        const RasterImage image = renderToImage(smallPicture(ViewSpec::plan()), "dashes");
        // The red line's row is the one with the most red in it; then count the gaps along it.
        int row = -1, mostRed = 0;
        for (int y = 0; y < image.height; ++y) {
            int red = 0;
            for (int x = 0; x < image.width; ++x)
                red += isReddish(image.at(x, y));
            if (red > mostRed) {
                mostRed = red;
                row = y;
            }
        }
        ASSERT_GE(row, 0) << c.what;
        int gaps = 0;
        bool inGap = false;
        // Skipping 30 pixels at each side keeps the white beyond the line's ends and the margin
        // from counting as gaps. A gap counts once, on the pixel where a white run begins.
        for (int x = 30; x < image.width - 30; ++x) {
            const bool white = isWhite(image.at(x, row));
            gaps += white && !inGap;
            inGap = white;
        }
        // A 0.5 dash and 0.25 gap repeat every 0.75 units, about 13 times along 10 units. The
        // dash-dot pattern gives two gaps per unit. Either way the count passes 10.
        if (c.broken)
            EXPECT_GT(gaps, 10) << c.what;
        else
            EXPECT_EQ(gaps, 0) << c.what;
    }
}

TEST_F(RenderTest, VectorAndRasterFormatsFollowTheEnding)
{
    buildSampleDrawing();
    struct Case {
        const char* file;
        const char* start;
    } cases[] = {{"sample.png", "\x89PNG"}, {"sample.SVG", "<?xml"}, {"sample.pdf", "%PDF-"}};
    for (const Case& c : cases) {
        std::string error;
        const fs::path path = outDir / c.file;
        ASSERT_EQ(cadhostRender(db.get(), smallPicture(ViewSpec::isometric()), path.string(), &error), Acad::eOk)
            << error;
        EXPECT_GT(fs::file_size(path), 1000u) << c.file;
        // Compares only as many leading bytes as the expected start has.
        EXPECT_EQ(readStart(path, std::string(c.start).size()), c.start) << c.file;
        // No leftover ".partial" file may remain after a successful render.
        EXPECT_FALSE(fs::exists(path.string() + ".partial")) << c.file;
    }
    // Reopens the SVG file to check that an svg element follows the XML declaration.
    std::ifstream svg(outDir / "sample.SVG");
    const std::string text((std::istreambuf_iterator<char>(svg)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("<svg"), std::string::npos);
}

TEST_F(RenderTest, BadRequestsGiveAStatusAndOneLineNamingTheFile)
{
    buildSampleDrawing();
    RenderOptions tooWide = smallPicture(ViewSpec::plan());
    // One pixel past the largest side the renderer accepts.
    tooWide.width = kMaxRenderSide + 1;
    RenderOptions noWidth = smallPicture(ViewSpec::plan());
    noWidth.width = 0;
    RenderOptions hugeMargin = smallPicture(ViewSpec::plan());
    // A 400-pixel margin on each side of a 480-pixel picture leaves no room for the drawing.
    hugeMargin.margin = 400;
    // A zero vector gives the view no direction.
    RenderOptions noDirection = smallPicture(ViewSpec{AcGeVector3d(0, 0, 0)});
    const std::string missingDir = (outDir / "no-such-folder" / "x.png").string();
    struct Case {
        const char* what;
        bool withDatabase;
        RenderOptions options;
        std::string path;
        Acad::ErrorStatus expected;
    } cases[] = {
        {"folder that does not exist", true, smallPicture(ViewSpec::plan()), missingDir, Acad::eFileAccessError},
        {"svg in a folder that does not exist", true, smallPicture(ViewSpec::plan()),
         (outDir / "no-such-folder" / "x.svg").string(), Acad::eFileAccessError},
        {"pdf in a folder that does not exist", true, smallPicture(ViewSpec::plan()),
         (outDir / "no-such-folder" / "x.pdf").string(), Acad::eFileAccessError},
        {"unknown ending", true, smallPicture(ViewSpec::plan()), (outDir / "x.bmp").string(), Acad::eInvalidInput},
        {"no ending", true, smallPicture(ViewSpec::plan()), (outDir / "x").string(), Acad::eInvalidInput},
        {"too wide", true, tooWide, (outDir / "x.png").string(), Acad::eInvalidInput},
        {"no width", true, noWidth, (outDir / "x.png").string(), Acad::eInvalidInput},
        {"margin larger than the picture", true, hugeMargin, (outDir / "x.png").string(), Acad::eInvalidInput},
        {"view without a direction", true, noDirection, (outDir / "x.png").string(), Acad::eInvalidInput},
        {"no drawing", false, smallPicture(ViewSpec::plan()), (outDir / "x.png").string(), Acad::eNoDatabase},
    };
    for (const Case& c : cases) {
        std::string error;
        // The no-drawing case passes nullptr for the database.
        EXPECT_EQ(cadhostRender(c.withDatabase ? db.get() : nullptr, c.options, c.path, &error), c.expected) << c.what;
        // rfind with start position 0 can only match at the beginning, so this checks that the
        // message begins with the path followed by ": ".
        EXPECT_EQ(error.rfind(c.path + ": ", 0), 0u) << c.what << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.what;
        // A refused request must leave neither the file nor a ".partial" file behind.
        EXPECT_FALSE(fs::exists(c.path)) << c.what;
        EXPECT_FALSE(fs::exists(c.path + ".partial")) << c.what;
    }
    // The same failure with a null error pointer must still return the status without writing a
    // message.
    EXPECT_EQ(cadhostRender(db.get(), smallPicture(ViewSpec::plan()), missingDir, nullptr), Acad::eFileAccessError)
        << "the error line is optional";
}

TEST_F(RenderTest, AnEmptyDrawingGivesABlankPicture)
{
    // With no entities, the picture must still come out at the requested size.
    const RasterImage image = renderToImage(smallPicture(ViewSpec::plan()), "empty");
    ASSERT_EQ(image.width, 480);
    ASSERT_EQ(image.height, 360);
    // Each packed pixel is masked to its low 24 bits, which must all be set. The top byte is not
    // checked.
    for (uint32_t p : image.pixels)
        ASSERT_EQ(p & 0xffffff, 0xffffffu);
}

TEST_F(RenderTest, TextsTooSmallToReadAreALineAndSmallerOnesNothing)
{
    // A green line 100 units long sets the scale to 4.48 pixels a unit; a red text lies below it.
    // Cap heights on the page: 1.1 px (left out), 2.2 px (a line), 13 px (glyphs).
    struct Case {
        double height;
        int tallest;      // rows with red, at most (0: no red at all)
        int fewestWide;   // columns with red, at least
        int fewestTall;   // rows with red, at least
    } cases[] = {{0.25, 0, 0, 0}, {0.5, 2, 20, 1}, {3.0, 20, 60, 9}};
    for (const Case& c : cases) {
        SetUp();
        // The green line makes the drawing 100 units wide, and 448 / 100 gives the 4.48 pixels a
        // unit. The drawing's height, about 10 units plus the text, limits nothing.
        addLine({0, 10, 0}, {100, 10, 0}, AcDbObjectId(), 3);
        const double height = c.height;
        addScripted(
            [height](AcGiWorldDraw* wd) {
                wd->geometry().text(AcGePoint3d(10, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, height, 1.0,
                                    0.0, L"ROOM 101 NORTH");
                return true;
            },
            AcDbObjectId(), 1);
        const RasterImage image = renderToImage(smallPicture(ViewSpec::plan()), "small-text");
        int top = image.height, bottom = -1, left = image.width, right = -1;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const GiRgb p = image.at(x, y);
                // Stricter than isReddish: red must lead both green and blue by more than 60.
                // Greys and the antialiased edges of the green line are therefore not counted.
                if (p.r > 200 && p.r - p.g > 60 && p.r - p.b > 60) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        // With no red pixel, bottom and right stay at -1, and both extents count as 0.
        const int rows = bottom < 0 ? 0 : bottom - top + 1, columns = right < 0 ? 0 : right - left + 1;
        EXPECT_LE(rows, c.tallest) << "height " << c.height;
        EXPECT_GE(rows, c.fewestTall) << "height " << c.height;
        EXPECT_GE(columns, c.fewestWide) << "height " << c.height;
    }
}

TEST_F(RenderTest, FacesOfOneColourShowTheirUnionAndHolesStayOpen)
{
    // Two blue squares overlapping in the middle, one wound each way, and a green square with a
    // square hole: the overlap is blue, the hole white.
    addScripted(
        [](AcGiWorldDraw* wd) {
            static const AcGePoint3d corners[] = {{0, 0, 0}, {6, 0, 0}, {6, 6, 0}, {0, 6, 0},
                                                  {4, 4, 0}, {4, 10, 0}, {10, 10, 0}, {10, 4, 0}};
            // The two quads share the area x 4..6, y 4..6. The first is listed counter-clockwise
            // and the second clockwise, so the union must fill whatever the winding.
            static const int32_t faces[] = {4, 0, 1, 2, 3, 4, 4, 5, 6, 7};
            wd->geometry().shell(8, corners, 10, faces);
            return true;
        },
        AcDbObjectId(), 5);
    addScripted(
        [](AcGiWorldDraw* wd) {
            static const AcGePoint3d corners[] = {{12, 0, 0}, {20, 0, 0}, {20, 8, 0}, {12, 8, 0},
                                                  {14, 2, 0}, {18, 2, 0}, {18, 6, 0}, {14, 6, 0}};
            // The negative count, -4, makes the second loop a hole in the face before it.
            static const int32_t faces[] = {4, 0, 1, 2, 3, -4, 4, 5, 6, 7};
            wd->geometry().shell(8, corners, 10, faces);
            return true;
        },
        AcDbObjectId(), 3);
    const RasterImage image = renderToImage(smallPicture(ViewSpec::plan()), "faces");
    // The picture is 480 x 360 with a margin of 16 around the 20 x 10 drawing: 22.4 px a unit.
    const auto at = [&](double x, double y) { return image.at(static_cast<int>(240 + (x - 10) * 22.4),
                                                              static_cast<int>(180 - (y - 5) * 22.4)); };
    // (5, 5) lies in both blue squares. (16, 4) lies inside the hole. (13, 4) lies on the green
    // ring, between the outer edge at 12 and the hole's edge at 14.
    const GiRgb overlap = at(5, 5), hole = at(16, 4), ring = at(13, 4);
    EXPECT_TRUE(overlap.b > 120 && overlap.r < 80 && overlap.g < 80)
        << "overlap " << int(overlap.r) << "," << int(overlap.g) << "," << int(overlap.b);
    EXPECT_TRUE(isWhite(hole)) << "hole " << int(hole.r) << "," << int(hole.g) << "," << int(hole.b);
    EXPECT_TRUE(ring.g > 120 && ring.r < 80 && ring.b < 80) << "ring " << int(ring.r) << "," << int(ring.g) << "," << int(ring.b);
}
