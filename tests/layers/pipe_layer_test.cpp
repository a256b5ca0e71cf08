/*
 * Tests the colour given to the pipe layer and to new pipes by line kind, and the permanence flag
 * read from a pipe's additional item. PipeLayerTest adds layers to the fixture's drawing and reads
 * back the ZUZAREVOVA layer's colour. A pipe's default colour follows the reference layers
 * SPRKDAT1 and SPRKDAT2 for some kinds, and when a reference layer is missing or cannot be opened
 * a message goes to the command line, which the tests capture.
 */
#include "host/db/layer_table.h"
#include "layers/layer_color.h"
#include "pipe_fixture.h"

namespace {
class PipeLayerTest : public PipeTest {
protected:
    // Adds a layer record under a write open of the table, closes the record and returns its id;
    // the table closes when the function returns.
    AcDbObjectId addLayer(const wchar_t* name, uint16_t color)
    {
        ScopedOpen<AcDbLayerTable> table(db->layerTableId(), AcDb::kForWrite);
        auto* layer = new AcDbLayerTableRecord;
        layer->setName(name);
        layer->setColor(AcCmColor::fromIndex(color));
        AcDbObjectId id;
        EXPECT_EQ(table->add(id, layer), Acad::eOk);
        layer->close();
        return id;
    }
    // Looks up ZUZAREVOVA, expects it to be non-plottable and returns its colour index.
    uint16_t pipeLayerColor()
    {
        ScopedOpen<AcDbLayerTable> table(db->layerTableId(), AcDb::kForRead);
        AcDbObjectId id;
        EXPECT_EQ(table->getAt(L"ZUZAREVOVA", id), Acad::eOk);
        ScopedOpen<AcDbLayerTableRecord> layer(id, AcDb::kForRead);
        EXPECT_FALSE(layer->isPlottable());
        return layer->color().colorIndex();
    }
};
}  // namespace

// The first pipe, of kind 3, creates the layer with colour 5; a later pipe of kind 2, which alone
// would give 2, reuses the existing layer and leaves its colour at 5.
TEST_F(PipeLayerTest, TheFirstPipeChoosesThePipeLayersColourAndLaterOnesReuseIt)
{
    addPipe(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), 2.0, kLineKind3);
    EXPECT_EQ(pipeLayerColor(), 5);
    addPipe(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), 2.0, kLineKind2);
    EXPECT_EQ(pipeLayerColor(), 5);
}

TEST_F(PipeLayerTest, LayerColourByKind)
{
    struct Case {
        Line_MainE kind;
        uint16_t color;
    } cases[] = {{kLineKind2, 2}, {kLineKind3, 5}, {kLineKind5, 3}, {kLineKind6, 3}, {kLineKind1, 7},
                 {static_cast<Line_MainE>(4), 7}};
    for (const Case& c : cases) {
        // SetUp and TearDown are called by hand for each case so that every case starts from a
        // fresh drawing and its pipe is the first one, creating the layer.
        SetUp();
        ziruzUvod p;
        p.set(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), 1.0, c.kind, L"");
        EXPECT_EQ(pipeLayerColor(), c.color) << c.kind;
        TearDown();
    }
}

// With SPRKDAT1 at 4 and SPRKDAT2 at 6, kind 1 takes 4 and kind 2 takes 6, while kinds 3, 5 and 6
// have fixed colours; the unnamed values 4, 0 and -3 fall back to SPRKDAT1's 4, and nothing is
// printed.
TEST_F(PipeLayerTest, DefaultColoursFollowTheReferenceLayersAndTheKind)
{
    addLayer(L"SPRKDAT1", 4);
    addLayer(L"SPRKDAT2", 6);
    struct Case {
        Line_MainE kind;
        uint16_t color;
    } cases[] = {{kLineKind1, 4}, {kLineKind2, 6}, {kLineKind3, 5}, {kLineKind5, 3}, {kLineKind6, 1},
                 {static_cast<Line_MainE>(4), 4}, {static_cast<Line_MainE>(0), 4}, {static_cast<Line_MainE>(-3), 4}};
    for (const Case& c : cases) {
        ziruzUvod p;
        CommandLineCapture quiet;
        p.set(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), 1.0, c.kind, L"");
        EXPECT_EQ(p.colorIndex(), c.color) << c.kind;
        EXPECT_EQ(quiet.text(), L"");
    }
}

// Without the reference layer the colour is 256, and the message repeats on each change of kind;
// take() clears the capture, so the second take holds only the second message.
TEST_F(PipeLayerTest, AMissingReferenceLayerGivesColourByLayerAndAMessageEachTime)
{
    ziruzUvod p;
    CommandLineCapture capture;
    p.set(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), 1.0, kLineKind1, L"");
    EXPECT_EQ(p.colorIndex(), 256);
    EXPECT_EQ(capture.take(), L"\nLayer SPRKDAT1 does not exist.");
    p.setLine_Main(kLineKind2);
    EXPECT_EQ(capture.take(), L"\nLayer SPRKDAT2 does not exist.");
    EXPECT_EQ(getLayerColorIndex(L"ABSENT"), 256);
}

// A reference layer held open for write cannot be read, so the colour is 256 and a different
// message is printed.
TEST_F(PipeLayerTest, AnUnreadableReferenceLayerSaysSo)
{
    AcDbObjectId id = addLayer(L"SPRKDAT1", 4);
    ScopedOpen<AcDbLayerTableRecord> busy(id, AcDb::kForWrite);
    CommandLineCapture capture;
    EXPECT_EQ(getLayerColorIndex(L"SPRKDAT1"), 256);
    EXPECT_EQ(capture.text(), L"\nCannot open layer SPRKDAT1!");
}

// Another reader holds the layer table, so makeAndSetLayer fails with eHadMultipleReaders, leaves
// the id null and adds no pipe layer.
TEST_F(PipeLayerTest, ABusyLayerTableLeavesNoLayerAndNoLeak)
{
    ScopedOpen<AcDbLayerTable> reader(db->layerTableId(), AcDb::kForRead);
    ziruzUvod p;
    AcDbObjectId id;
    EXPECT_EQ(p.makeAndSetLayer(id), Acad::eHadMultipleReaders);
    EXPECT_TRUE(id.isNull());
    EXPECT_FALSE(reader->has(L"ZUZAREVOVA"));
}

// notPerm is true when the item is empty or the first character after "PERMANENT;" is missing or
// '0': "07" gives true from its '0', while "1", "2…", "Y" and " 0", whose first character is a
// space, give false.
TEST_F(PipeLayerTest, PermanenceReadsTheFirstCharacterOfThePermanentItem)
{
    struct Case {
        const wchar_t* item;
        bool notPermanent;
    } cases[] = {{L"", true},           {L"PERMANENT;;", true},   {L"PERMANENT;0;", true},
                 {L"PERMANENT;07;", true}, {L"PERMANENT;1;", false}, {L"PERMANENT;2-Permanent - User Defined;", false},
                 {L"PERMANENT;Y;", false}, {L"PERMANENT; 0;", false}};
    for (const Case& c : cases) {
        ziruzUvod p;
        p.setAdditionalCalcReference(c.item);
        EXPECT_EQ(p.notPerm(), c.notPermanent) << std::string(c.item, c.item + wcslen(c.item));
    }
}
