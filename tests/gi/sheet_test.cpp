/*
 * Checks how papers and drawing scales are parsed from text, and how renders placed on paper come
 * out: line lengths against scale and dpi, the PDF page size, text kept as text in SVG and PDF,
 * haloes, colour 7 against the background, fitted and one-sided picture sizes, the legend panel,
 * and requests that cannot be met. The parser tests call cadhostParsePaper and cadhostParseScale
 * directly and check that a refused text leaves the output value as it was. SheetTest renders
 * through cadhostRender into outDir, reads PNGs back, and measures them with the row-scanning
 * helpers longestRun and inkHeight.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>

#include "gi_fixture.h"
#include "host/db/line.h"
#include "host/gi/renderer.h"
#include "image_compare.h"

namespace fs = std::filesystem;

namespace {
bool isReddish(GiRgb c) { return c.r > 200 && c.g < 190 && c.b < 190; }
bool isBluish(GiRgb c) { return c.b > 200 && c.r < 190 && c.g < 190; }
// Paper tests for the colour-7 cases, applied to a corner pixel.
bool isDark(GiRgb c) { return c.r < 100 && c.g < 100 && c.b < 100; }
bool isLight(GiRgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }
// A one-pixel line may straddle two rows at half strength.
bool isDarkInk(GiRgb c) { return c.r < 160 && c.g < 160 && c.b < 160; }
// Ink test for dark backgrounds. A grey between 120 and 160 counts as both dark and light ink.
bool isLightInk(GiRgb c) { return c.r > 120 && c.g > 120 && c.b > 120; }

// Reads the whole file in binary, so PDF bytes come through unchanged. A missing file gives an
// empty string.
std::string readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The longest unbroken run of pixels of one kind along any row.
template <class Test>
int longestRun(const RasterImage& image, Test test)
{
    int longest = 0;
    for (int y = 0; y < image.height; ++y) {
        // The run restarts at each row and at every failing pixel, so a run never carries from the
        // end of one row into the next.
        int run = 0;
        for (int x = 0; x < image.width; ++x) {
            run = test(image.at(x, y)) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

// Rows from the first to the last that hold a pixel of one kind, or 0.
template <class Test>
int inkHeight(const RasterImage& image, Test test)
{
    int top = -1, bottom = -1;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Only the first hit in a row matters. It marks the row, and the break moves on to the
            // next one.
            if (test(image.at(x, y))) {
                top = top < 0 ? y : top;
                bottom = y;
                break;
            }
        }
    }
    // Rows between top and bottom count even when they hold no match.
    return top < 0 ? 0 : bottom - top + 1;
}
}  // namespace

// A bare name is landscape (A4 is 297 x 210), and "portrait" swaps the sides. Custom sizes need a
// unit (mm, cm or in), keep their sides as written, and take no orientation. For example, 11x17in
// is 279.4 x 431.8 at 25.4 mm an inch. Zero, huge or non-numeric sizes are refused.
TEST(PaperTest, PapersAreReadByNameOrientationOrSize)
{
    struct Case {
        const char* text;
        bool valid;
        double widthMm, heightMm;
    } cases[] = {
        {"A4", true, 297, 210},
        {"a4 portrait", true, 210, 297},
        {"A4-portrait", true, 210, 297},
        {"A0 landscape", true, 1189, 841},
        {"A1", true, 841, 594},
        {"ARCH D", true, 914.4, 609.6},
        {"archd", true, 914.4, 609.6},
        {"arch-e portrait", true, 914.4, 1219.2},
        {"ARCH A", true, 304.8, 228.6},
        {"420x297mm", true, 420, 297},
        {"11x17in", true, 279.4, 431.8},
        {"50x40cm", true, 500, 400},
        {"B5", false, 0, 0},
        {"A5", false, 0, 0},
        {"arch f", false, 0, 0},
        {"", false, 0, 0},
        {"portrait", false, 0, 0},
        {"420x297", false, 0, 0},
        {"420x297mm portrait", false, 0, 0},
        {"0x297mm", false, 0, 0},
        {"1e9x297mm", false, 0, 0},
        {"nanxinfmm", false, 0, 0},
    };
    for (const Case& c : cases) {
        // Starting from a known name shows that a refused text leaves the paper untouched.
        PaperSize paper{"unchanged", 1, 2};
        EXPECT_EQ(cadhostParsePaper(c.text, paper), c.valid) << c.text;
        if (c.valid) {
            EXPECT_NEAR(paper.widthMm, c.widthMm, 1e-9) << c.text;
            EXPECT_NEAR(paper.heightMm, c.heightMm, 1e-9) << c.text;
        } else {
            EXPECT_EQ(paper.name, "unchanged") << c.text;
        }
    }
}

// ratio is real length over paper length. For example, 1/8" = 1'-0" is 12 in / 0.125 in = 96,
// 1-1/2" = 1'-0" is 12 / 1.5 = 8, 1" = 10'-6" is 126 / 1 = 126, and 2:1 is 0.5. Zero, negative,
// huge or unitless forms are refused.
TEST(DrawingScaleTest, ScalesAreRatiosOfRealToPaperLength)
{
    struct Case {
        const char* text;
        bool valid;
        bool fit;
        double ratio;
    } cases[] = {
        {"fit", true, true, 0},
        {"1:100", true, false, 100},
        {"1:96", true, false, 96},
        {"2:1", true, false, 0.5},
        {"1/8\"=1'-0\"", true, false, 96},
        {"1/8\" = 1'-0\"", true, false, 96},
        {"1/4\"=1'", true, false, 48},
        {"3/16\"=1'-0\"", true, false, 64},
        {"1-1/2\"=1'-0\"", true, false, 8},
        {"1\"=20'", true, false, 240},
        {"1\"=10'-6\"", true, false, 126},
        {"1:0", false, false, 0},
        {"0:1", false, false, 0},
        {"1:-5", false, false, 0},
        {"1/8=1", false, false, 0},
        {"1/0\"=1'", false, false, 0},
        {"1:1e9", false, false, 0},
        {"100", false, false, 0},
        {"", false, false, 0},
        {"fit please", false, false, 0},
    };
    for (const Case& c : cases) {
        DrawingScale scale{false, 7, "unchanged"};
        EXPECT_EQ(cadhostParseScale(c.text, scale), c.valid) << c.text;
        if (!c.valid) {
            EXPECT_EQ(scale.text, "unchanged") << c.text;
            continue;
        }
        EXPECT_EQ(scale.fit, c.fit) << c.text;
        // ratio is only compared for fixed scales, since "fit" has no ratio to check.
        if (!c.fit) {
            EXPECT_NEAR(scale.ratio, c.ratio, 1e-9) << c.text;
        }
    }
}

class SheetTest : public GiTest {
protected:
    void SetUp() override
    {
        GiTest::SetUp();
        outDir = freshOutputFolder();
    }

    // Colour 1, the red that isReddish looks for, on no layer.
    AcDbObjectId addLine(AcGePoint3d a, AcGePoint3d b, uint16_t color = 1)
    {
        return addEntity(new AcDbLine(a, b), AcDbObjectId(), color);
    }

    AcDbObjectId addText(AcGePoint3d at, double height, const wchar_t* message, uint16_t color)
    {
        // The message is copied into a wstring that the lambda captures by value, so the scripted
        // entity owns its text and the caller's buffer need not outlive it.
        std::wstring text = message;
        return addScripted(
            [at, height, text](AcGiWorldDraw* wd) {
                wd->geometry().text(at, AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, height, 1.0, 0.0, text.c_str());
                return true;
            },
            AcDbObjectId(), color);
    }

    // Static so it can build options inside case tables. emplace() creates the optional paper and
    // hands the new value to the parser. Parse failures are EXPECTs, so a bad name fails the test
    // but options are still returned.
    static RenderOptions onPaper(const char* paper, const char* scale)
    {
        RenderOptions options;
        EXPECT_TRUE(cadhostParsePaper(paper, options.paper.emplace())) << paper;
        EXPECT_TRUE(cadhostParseScale(scale, options.scale)) << scale;
        return options;
    }

    RasterImage render(const RenderOptions& options, const std::string& file)
    {
        RasterImage image;
        std::string error;
        const std::string path = (outDir / file).string();
        EXPECT_EQ(cadhostRender(db.get(), options, path, &error), Acad::eOk) << error;
        // Only PNGs are read back. For SVG and PDF the returned image stays empty, and callers
        // read the file's text instead.
        if (fs::path(file).extension() == ".png") {
            EXPECT_TRUE(cadhostReadPng(path, image, &error)) << error;
        }
        return image;
    }

    fs::path outDir;
};

TEST_F(SheetTest, APipeOnPaperIsAsLongAsTheScaleSays)
{
    // One red line; its length in pixels is its length on paper times the resolution.
    struct Case {
        const char* what;
        double userr1;
        double length;  // drawing units
        const char* scale;
        double dpi;
        double pixels;
    } cases[] = {
        {"eight feet at 1/8\" = 1'-0\" is an inch", 1.0, 96, "1/8\"=1'-0\"", 100, 100},
        {"twenty feet at 1\" = 20' is an inch", 0.0, 240, "1\"=20'", 150, 150},
        {"a metre at 1:100 is a centimetre", 25.4, 1000, "1:100", 254, 100},
        {"ten metres at 1:50 is twenty centimetres", 25.4, 10000, "1:50", 50, 393.7},
    };
    // For example, in the last case 10000 units at 1:50 is 200 mm on paper, and 200 / 25.4 * 50
    // dpi ≈ 393.7 pixels. The 1.5-pixel tolerance allows for how the line's ends round.
    for (const Case& c : cases) {
        SetUp();
        // Each case sets its own userr1 before the line is added, and the expected pixel counts
        // are given per case.
        db->setUserr1(c.userr1);
        addLine({0, 0, 0}, {c.length, 0, 0});
        // 300 mm across leaves room for the longest case, 200 mm on paper.
        RenderOptions options = onPaper("300x120mm", c.scale);
        options.dpi = c.dpi;
        const RasterImage image = render(options, "line.png");
        EXPECT_NEAR(longestRun(image, isReddish), c.pixels, 1.5) << c.what;
    }
}

TEST_F(SheetTest, ThePdfPageIsThePaperAskedFor)
{
    addLine({0, 0, 0}, {100, 0, 0});
    struct Case {
        const char* paper;
        double widthPt, heightPt;
    } cases[] = {{"A4 portrait", 595.276, 841.89}, {"ARCH D", 2592, 1728}, {"A0", 3370.39, 2383.94},
                 {"11x17in", 792, 1224}};
    for (const Case& c : cases) {
        render(onPaper(c.paper, "fit"), "sheet.pdf");
        const std::string pdf = readAll(outDir / "sheet.pdf");
        std::smatch box;
        // Captures the four numbers of the first /MediaBox. The page must start at 0 0 and span
        // the paper's width and height in points.
        const std::regex mediaBox(R"(/MediaBox\s*\[\s*([-0-9.]+)\s+([-0-9.]+)\s+([-0-9.]+)\s+([-0-9.]+)\s*\])");
        ASSERT_TRUE(std::regex_search(pdf, box, mediaBox)) << c.paper;
        EXPECT_DOUBLE_EQ(std::stod(box[1]), 0) << c.paper;
        EXPECT_DOUBLE_EQ(std::stod(box[2]), 0) << c.paper;
        EXPECT_NEAR(std::stod(box[3]), c.widthPt, 0.01) << c.paper;
        EXPECT_NEAR(std::stod(box[4]), c.heightPt, 0.01) << c.paper;
    }
}

TEST_F(SheetTest, SvgAndPdfKeepTheTextsAsText)
{
    addLine({0, 0, 0}, {100, 0, 0});
    // The label holds &, < and >, so the SVG check can see them escaped as entities.
    addText({10, 5, 0}, 3, L"DN 50 & <2>", 7);
    RenderOptions options = onPaper("A3", "1:10");
    // The quotes in the title must come out as &quot; in the SVG.
    options.titleBlock = TitleBlock{"Pipes \"north\"", "site.cadb", "2026-01-02", "plan"};
    // The legend keeps only the raw pointer, so the unique_ptr must keep the sample alive through
    // both renders below.
    auto sample = std::make_unique<ScriptedEntity>();
    sample->onWorldDraw = [](AcGiWorldDraw* wd) {
        const AcGePoint3d ends[] = {{-50, 0, 0}, {50, 0, 0}};
        wd->geometry().polyline(2, ends);
        return true;
    };
    options.legend.push_back({"Main line", {sample.get()}});
    render(options, "sheet.svg");
    const std::string svg = readAll(outDir / "sheet.svg");
    // Each expected string ends in </text>, so every label must be the escaped content of a text
    // element rather than drawn outlines.
    for (const char* text : {">DN 50 &amp; &lt;2&gt;</text>", ">Pipes &quot;north&quot;</text>", ">site.cadb</text>",
                             ">2026-01-02</text>", ">1:10</text>", ">Main line</text>", ">LEGEND</text>"}) {
        EXPECT_NE(svg.find(text), std::string::npos) << text;
    }
    EXPECT_NE(svg.find("font-family=\"DejaVu Sans\""), std::string::npos);
    EXPECT_EQ(svg.find("<symbol"), std::string::npos) << "no glyph outlines";
    EXPECT_EQ(svg.find("glyph"), std::string::npos) << "no glyph outlines";
    // The last text element closes before the document does.
    EXPECT_GT(svg.rfind("</svg>"), svg.rfind("</text>"));

    // The PDF's page content is compressed; it must at least carry the font and its text map.
    render(options, "sheet.pdf");
    const std::string pdf = readAll(outDir / "sheet.pdf");
    EXPECT_NE(pdf.find("DejaVuSans"), std::string::npos);
    EXPECT_NE(pdf.find("/ToUnicode"), std::string::npos) << "the text can be searched and copied";
}

TEST_F(SheetTest, AHaloKeepsALabelClearOfTheLinesUnderIt)
{
    // A red line through the middle of a blue label: no red pixel touches a blue one.
    addLine({0, 1.5, 0}, {40, 1.5, 0}, 1);
    // The line at y 1.5 runs through the middle of the 3-unit-high label.
    addText({2, 0, 0}, 3, L"HEH 10-0", 5);
    RenderOptions options;
    options.width = 800;
    options.height = 200;
    const RasterImage image = render(options, "halo.png");
    int blue = 0, touching = 0;
    // Starting at 1 and stopping one short of each edge keeps every neighbour lookup inside the
    // image. Each blue pixel's four direct neighbours are checked for red.
    for (int y = 1; y + 1 < image.height; ++y) {
        for (int x = 1; x + 1 < image.width; ++x) {
            if (!isBluish(image.at(x, y)))
                continue;
            ++blue;
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                touching += isReddish(image.at(x + dx, y + dy));
        }
    }
    EXPECT_GT(blue, 500);
    EXPECT_EQ(touching, 0);
    EXPECT_GT(longestRun(image, isReddish), 100) << "the line is there";
}

TEST_F(SheetTest, ColourSevenIsBlackOnLightAndWhiteOnDark)
{
    addLine({0, 0, 0}, {10, 0, 0}, 7);
    addLine({0, 1, 0}, {10, 1, 0}, 7);
    struct Case {
        GiRgb background;
        bool (*ink)(GiRgb);
        bool (*paper)(GiRgb);
    } cases[] = {{{255, 255, 255}, isDarkInk, isLight}, {{33, 40, 48}, isLightInk, isDark}};
    for (const Case& c : cases) {
        RenderOptions options;
        options.width = 400;
        options.height = 300;
        options.background = c.background;
        const RasterImage image = render(options, "seven.png");
        EXPECT_GT(longestRun(image, c.ink), 300);
        // Pixel (2, 2) sits in the margin, so it shows the background.
        EXPECT_TRUE(c.paper(image.at(2, 2)));
    }
}

TEST_F(SheetTest, AFittedPictureTakesTheDrawingsShapeAndLegibleText)
{
    // A drawing ten times wider than high, with a label 0.4 units high.
    addLine({0, 0, 0}, {100, 0, 0});
    addLine({0, 10, 0}, {100, 10, 0});
    addText({5, 4, 0}, 0.4, L"HHHH", 3);
    RenderOptions options;
    // The checks below expect the picture to take the drawing's 10:1 shape and a scale at which
    // the 0.4-unit label reaches about kLegibleTextPixels.
    options.sizeToDrawing = true;
    const RasterImage image = render(options, "fitted.png");
    // Compares the shape of the area inside the margins, not the whole picture.
    EXPECT_NEAR(static_cast<double>(image.width - 2 * options.margin) / (image.height - 2 * options.margin), 10.0, 0.2);
    // Only the label is green (colour 3). The two lines are red.
    const int capPixels = inkHeight(image, [](GiRgb c) { return c.g > 100 && c.r < 100 && c.b < 100; });
    EXPECT_GE(capPixels, kLegibleTextPixels - 1);
    EXPECT_LE(capPixels, kLegibleTextPixels + 3);
}

// Given one side only, the other follows the drawing's shape: a drawing ten times wider than
// high, inside the margins.
TEST_F(SheetTest, OneSideGivenTheOtherFollowsTheDrawing)
{
    addLine({0, 0, 0}, {100, 0, 0});
    addLine({0, 10, 0}, {100, 10, 0});
    struct Case {
        int width, height;
        int expectedWidth, expectedHeight;
    };
    const Case cases[] = {
        {840, kSideFollowsDrawing, 840, 120},  // 800 inside the margins across, 80 high
        {kSideFollowsDrawing, 120, 840, 120},  // 80 inside the margins high, 800 across
        {1600, 1200, 1600, 1200},  // both given: as given
    };
    // kSideFollowsDrawing marks the side to derive from the other one.
    for (const Case& c : cases) {
        RenderOptions options;
        options.width = c.width;
        options.height = c.height;
        const RasterImage image = render(options, "side.png");
        EXPECT_EQ(image.width, c.expectedWidth) << c.width << "x" << c.height;
        EXPECT_EQ(image.height, c.expectedHeight) << c.width << "x" << c.height;
    }
}

TEST_F(SheetTest, TheLegendDrawsItsSamplesInTheirCellsBesideTheDrawing)
{
    addLine({0, 0, 0}, {100, 0, 0}, 5);
    auto sample = std::make_unique<ScriptedEntity>();
    sample->onWorldDraw = [](AcGiWorldDraw* wd) {
        // The sample sets red itself. The drawing's own line is colour 5 (blue).
        wd->subEntityTraits().setColor(1);
        // The ends reach far past any cell, so a red length of only 30 mm shows that the sample is
        // held to its cell.
        const AcGePoint3d ends[] = {{-1000, 0, 0}, {1000, 0, 0}};
        wd->geometry().polyline(2, ends);
        return true;
    };
    RenderOptions options = onPaper("A4", "fit");
    options.dpi = 100;
    options.legend.push_back({"Red pipe", {sample.get()}});
    const RasterImage image = render(options, "legend.png");
    // A4 landscape at 100 dpi is 1169 px wide; the panel is the right 90 mm inside a 10 mm border.
    const int panelLeft = static_cast<int>((297 - 10 - 90) / 25.4 * 100);
    int redInPanel = 0, redInDrawing = 0, blueInPanel = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            (x > panelLeft ? redInPanel : redInDrawing) += isReddish(image.at(x, y));
            blueInPanel += x > panelLeft && isBluish(image.at(x, y));
        }
    }
    // 30 mm at 100 dpi is about 118 pixels. The expected count assumes the sample line is one
    // pixel thick.
    EXPECT_NEAR(redInPanel, 30 / 25.4 * 100, 6) << "the sample fills its 30 mm cell and no more";
    EXPECT_EQ(redInDrawing, 0);
    EXPECT_EQ(blueInPanel, 0) << "the drawing keeps out of the panel";
}

TEST_F(SheetTest, RequestsThatCannotBeMetFailWithOneLineAndNoFile)
{
    addLine({0, 0, 0}, {1200, 0, 0});  // a hundred feet
    addText({0, 5, 0}, 1, L"x", 7);
    RenderOptions tooLarge = onPaper("A4", "1/8\"=1'-0\"");  // 12.5 inches on an 11.7-inch sheet
    // ARCH E at 600 dpi: 1219.2 mm is 48 in, which makes 28800 pixels on the long side, beyond the
    // 10000 the message names.
    RenderOptions tooFine = onPaper("ARCH E", "fit");
    tooFine.dpi = 600;
    // A 100 x 60 mm sheet with a title block leaves no room for the drawing.
    RenderOptions smallPaperWithFurniture = onPaper("100x60mm", "fit");
    smallPaperWithFurniture.titleBlock = TitleBlock{"t", "d", "x", "plan"};
    // A picture sized to the drawing at 1:1, which the expected message says passes 10000 pixels.
    RenderOptions fixedAndTooLarge;
    fixedAndTooLarge.sizeToDrawing = true;
    cadhostParseScale("1:1", fixedAndTooLarge.scale);
    struct Case {
        const char* what;
        RenderOptions options;
        const char* cause;
    } cases[] = {
        {"the drawing is larger than the paper at its scale", tooLarge, "use a larger paper or a smaller scale"},
        {"too many pixels", tooFine, "more than 10000"},
        {"no room for the title block", smallPaperWithFurniture, "too small for the legend and title block"},
        {"a picture at a fixed scale larger than allowed", fixedAndTooLarge, "more than 10000"},
    };
    for (const Case& c : cases) {
        const std::string path = (outDir / "x.png").string();
        std::string error;
        EXPECT_EQ(cadhostRender(db.get(), c.options, path, &error), Acad::eInvalidInput) << c.what;
        // Each refusal must name the path first, then its cause, on a single line, and leave no
        // file or ".partial" file behind.
        EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << c.what << ": " << error;
        EXPECT_NE(error.find(c.cause), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.what;
        EXPECT_FALSE(fs::exists(path)) << c.what;
        EXPECT_FALSE(fs::exists(path + ".partial")) << c.what;
    }
}
