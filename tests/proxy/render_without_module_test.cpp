// A drawing saved with the module and opened without it: its pipes are proxies that draw their
// stored graphics, and the picture is the one the module draws.
#include "gi/image_compare.h"
#include "host/db/proxy_entity.h"
#include "host/dxf/dxf_reader.h"
#include "host/filer/drawing_file.h"
#include "host/gi/raster_image.h"
#include "host/gi/renderer.h"
#include "proxy_fixture.h"

namespace {
int differentPixels(const RasterImage& a, const RasterImage& b, int threshold)
{
    int count = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            GiRgb p = a.at(x, y), q = b.at(x, y);
            if (std::abs(p.r - q.r) > threshold || std::abs(p.g - q.g) > threshold ||
                std::abs(p.b - q.b) > threshold)
                ++count;
        }
    return count;
}

int inkedPixels(const RasterImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            GiRgb p = image.at(x, y);
            count += p.r < 200 || p.g < 200 || p.b < 200;
        }
    return count;
}

}  // namespace

TEST_F(ProxyGraphicsTest, ADrawingOpenedWithoutTheModuleLooksAsWithIt)
{
    // Labels are left to the module's own display: the stored graphics do not hold them.
    pipeDisplaySettings().DiaVisible = L"False";
    pipeDisplaySettings().LenHide = L"True";
    addPipe(AcGePoint3d(0, 0, 120), AcGePoint3d(480, 0, 120), 4.0, kLineKind1);
    for (int i = 0; i < 4; ++i) {
        double x = 60.0 + 120.0 * i;
        addPipe(AcGePoint3d(x, 0, 120), AcGePoint3d(x, 240, 120), 2.0, kLineKind2);
        addRiser(AcGePoint3d(x, 240, 90), kRiserNipple, static_cast<short>(i));
    }
    addRiser(AcGePoint3d(480, 0, 90), kRiserNipple, 9);

    RenderOptions options;
    options.view = ViewSpec::plan();
    options.width = 800;
    options.height = 600;
    std::string withModule = outputPath("with-module.png"), withoutModule = outputPath("without-module.png");
    std::string error;
    {
        CommandLineCapture quiet;
        ASSERT_EQ(cadhostRender(db.get(), options, withModule, &error), Acad::eOk) << error;
    }
    std::vector<uint8_t> file;
    ASSERT_EQ(cadhostSaveDrawingToMemory(db.get(), file, &error), Acad::eOk) << error;
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    db.reset();  // no pipe may outlive its class

    size_t proxies = 0;
    {
        ModuleUnloaded unloaded;
        Acad::ErrorStatus status;
        std::unique_ptr<AcDbDatabase> opened =
            cadhostOpenDrawingFromMemory(file.data(), file.size(), "drawing.cadb", &status, &error);
        ASSERT_TRUE(opened) << error;
        {
            ScopedOpen<AcDbBlockTableRecord> space(opened->modelSpaceId(), AcDb::kForRead);
            for (AcDbObjectId id : space->entityIds()) {
                ScopedOpen<AcDbEntity> entity(id, AcDb::kForRead);
                auto* proxy = AcDbProxyEntity::cast(entity.get());
                proxies += proxy && !proxy->graphicsData().empty();
            }
        }
        ASSERT_EQ(cadhostRender(opened.get(), options, withoutModule, &error), Acad::eOk) << error;
    }
    EXPECT_EQ(proxies, 10u) << "every pipe a proxy with stored graphics";

    RasterImage a, b;
    ASSERT_TRUE(cadhostReadPng(withModule, a, &error)) << error;
    ASSERT_TRUE(cadhostReadPng(withoutModule, b, &error)) << error;
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    EXPECT_GT(inkedPixels(b), 2000) << "the proxies draw the pipes";
    // Seen from above a riser shows only its symbol in the module's display; its stored graphics
    // also hold its tube, which may touch a few pixels inside the symbol.
    EXPECT_LE(differentPixels(a, b, 48), 60);
}

// The same through DXF: a layout written with the module, read back without it, draws its pipes
// from their stored graphics, labels included, as the committed picture shows them.
TEST_F(ProxyGraphicsTest, ADxfOpenedWithoutTheModuleDrawsItsStoredGraphics)
{
    addPipe(AcGePoint3d(0, 0, 120), AcGePoint3d(480, 0, 120), 4.0, kLineKind1);
    for (int i = 0; i < 3; ++i) {
        const double x = 80.0 + 160.0 * i;
        addPipe(AcGePoint3d(x, 0, 120), AcGePoint3d(x, 240, 120), 2.0, kLineKind2);
        addRiser(AcGePoint3d(x, 240, 90), kRiserNipple, static_cast<short>(i));
    }
    const std::string written = outputPath("layout.dxf");
    std::string error;
    {
        CommandLineCapture quiet;
        ASSERT_EQ(cadhostWriteDxf(db.get(), written, &error), Acad::eOk) << error;
    }
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    db.reset();  // no pipe may outlive its class

    ModuleUnloaded unloaded;
    Acad::ErrorStatus status = Acad::eOk;
    std::unique_ptr<AcDbDatabase> opened = cadhostReadDxf(written, &status, &error);
    ASSERT_TRUE(opened) << error;
    size_t proxies = 0;
    {
        ScopedOpen<AcDbBlockTableRecord> space(opened->modelSpaceId(), AcDb::kForRead);
        for (AcDbObjectId id : space->entityIds()) {
            ScopedOpen<AcDbEntity> entity(id, AcDb::kForRead);
            auto* proxy = AcDbProxyEntity::cast(entity.get());
            proxies += proxy && !proxy->graphicsData().empty();
        }
    }
    EXPECT_EQ(proxies, 7u) << "every pipe a proxy with stored graphics";
    const std::string picture = outputPath("without-module-dxf.png");
    RenderOptions options;
    options.width = 480;
    options.height = 320;
    options.margin = 16;
    ASSERT_EQ(cadhostRender(opened.get(), options, picture, &error), Acad::eOk) << error;
    RasterImage image;
    ASSERT_TRUE(cadhostReadPng(picture, image, &error)) << error;
    EXPECT_GT(inkedPixels(image), 1000) << "the proxies draw the pipes";
    EXPECT_TRUE(matchesReferenceFile(picture, "tests/proxy/reference/dxf_without_module.png"));
}
