/*
 * Checks the colour and style lookups the drawing code relies on: the fixed index-to-RGB palette,
 * how by-layer and by-block colour indexes resolve against a layer, how LayerStyleCache reports a
 * layer's visibility and a linetype's dash pattern, and how a view name or a comma-separated
 * direction parses into a ViewSpec. The palette and view tests need no database. The other two
 * build layers and linetypes on the fixture's database and read them back through one
 * LayerStyleCache.
 */
#include "gi_fixture.h"
#include "host/gi/layer_styles.h"
#include "host/gi/palette.h"
#include "host/gi/view.h"

using PaletteTest = GiTest;

// Indexes 0 and 256 have no colour of their own in this lookup and come back white, as 7 and 255
// do. 10 repeats 1 and 250 is a dark grey, so the table covers both ends of the wheel and the grey
// run.
TEST(Palette, StandardColoursWheelAndGreys)
{
    struct Case {
        uint16_t index;
        GiRgb rgb;
    } cases[] = {
        {1, {255, 0, 0}},     {2, {255, 255, 0}},   {3, {0, 255, 0}},     {4, {0, 255, 255}},
        {5, {0, 0, 255}},     {6, {255, 0, 255}},   {7, {255, 255, 255}}, {8, {128, 128, 128}},
        {9, {192, 192, 192}}, {10, {255, 0, 0}},    {11, {255, 127, 127}}, {12, {165, 0, 0}},
        {13, {165, 82, 82}},  {20, {255, 63, 0}},   {21, {255, 159, 127}}, {30, {255, 127, 0}},
        {50, {255, 255, 0}},  {90, {0, 255, 0}},    {130, {0, 255, 255}}, {170, {0, 0, 255}},
        {210, {255, 0, 255}}, {250, {51, 51, 51}},  {255, {255, 255, 255}}, {0, {255, 255, 255}},
        {256, {255, 255, 255}},
    };
    for (const Case& c : cases) {
        const GiRgb rgb = cadhostPaletteColor(c.index);
        EXPECT_EQ(rgb, c.rgb) << "index " << c.index << " gave " << int(rgb.r) << "," << int(rgb.g) << ","
                              << int(rgb.b);
    }
}

TEST_F(PaletteTest, ByLayerTakesTheLayersColourAndByBlockDrawsAsSeven)
{
    // Colour 256 is by-layer and takes the layer's index: 5 on BLUE and 7 on layer zero. 0 is
    // by-block and 257 lies past the range, and both draw as 7. A null layer id still lets an
    // explicit colour 5 through unchanged.
    AcDbObjectId blue = addLayer(L"BLUE", 5);
    LayerStyleCache styles(db.get());
    struct Case {
        uint16_t color;
        AcDbObjectId layer;
        uint16_t expected;
    } cases[] = {
        {1, blue, 1}, {2, blue, 2}, {3, blue, 3}, {5, AcDbObjectId(), 5}, {7, blue, 7},
        {256, blue, 5}, {256, db->layerZero(), 7}, {0, blue, 7}, {257, blue, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cadhostResolveColorIndex(c.color, styles.layer(c.layer).colorIndex), c.expected) << c.color;
}

TEST_F(PaletteTest, LayerStylesTellVisibilityAndDashes)
{
    // The dashed pattern has a negative entry, read as a gap. The solid one has none, so the last
    // case below expects it to give no dashes at all, like continuous.
    AcDbObjectId dashed = addLinetype(L"DASHED", {0.5, -0.25});
    AcDbObjectId solidPattern = addLinetype(L"SOLIDPATTERN", {1.0});
    AcDbObjectId off = addLayer(L"OFF", 1, true);
    AcDbObjectId frozen = addLayer(L"FROZEN", 1, false, true);
    AcDbObjectId dashedLayer = addLayer(L"DASHES", 2, false, false, dashed);
    LayerStyleCache styles(db.get());
    EXPECT_FALSE(styles.layer(off).visible);
    EXPECT_FALSE(styles.layer(frozen).visible);
    EXPECT_TRUE(styles.layer(dashedLayer).visible);
    EXPECT_TRUE(styles.layer(AcDbObjectId()).visible) << "no layer reads as layer 0";

    struct Case {
        const char* what;
        AcDbObjectId linetype, layer;
        std::vector<double> expected;
    } cases[] = {
        {"own dashed linetype", dashed, db->layerZero(), {0.5, -0.25}},
        {"by layer on a dashed layer", db->byLayerLinetype(), dashedLayer, {0.5, -0.25}},
        {"no linetype on a dashed layer", AcDbObjectId(), dashedLayer, {0.5, -0.25}},
        {"continuous on a dashed layer", db->continuousLinetype(), dashedLayer, {}},
        {"by block", db->byBlockLinetype(), dashedLayer, {}},
        {"a pattern without gaps", solidPattern, db->layerZero(), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(styles.dashes(c.linetype, c.layer), c.expected) << c.what;
}

// Every rejected text must leave the direction as it was, which the (7, 7, 7) start value exposes.
// A zero vector, two components, a trailing comma, an unknown name, empty text and NaN are all
// rejected. Directions are kept as written, so iso stays (1, -1, 1) here rather than a unit
// vector.
TEST(ViewSpecs, NamedViewsAndDirectionsParse)
{
    struct Case {
        const char* text;
        bool ok;
        AcGeVector3d direction;
    } cases[] = {
        {"plan", true, {0, 0, 1}},        {"top", true, {0, 0, 1}},      {"front", true, {0, -1, 0}},
        {"side", true, {1, 0, 0}},        {"right", true, {1, 0, 0}},    {"iso", true, {1, -1, 1}},
        {"isometric", true, {1, -1, 1}},  {"0,-2,1.5", true, {0, -2, 1.5}}, {"0,0,0", false, {}},
        {"1,2", false, {}},               {"1,2,3,", false, {}},         {"sideways", false, {}},
        {"", false, {}},                  {"nan,0,1", false, {}},
    };
    for (const Case& c : cases) {
        ViewSpec view{AcGeVector3d(7, 7, 7)};
        EXPECT_EQ(cadhostParseView(c.text, view), c.ok) << c.text;
        EXPECT_TRUE(view.direction.isEqualTo(c.ok ? c.direction : AcGeVector3d(7, 7, 7))) << c.text;
    }
}
