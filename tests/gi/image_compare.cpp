/*
 * Compares rendered pictures with reference PNGs of the source tree. Both are read as
 * RasterImages. A pixel counts as different when its largest channel difference passes the
 * threshold, and the match fails when more pixels differ than the tolerance allows. With
 * CADHOST_UPDATE_REFERENCES=1 the actual picture is copied over the reference instead. A failing
 * picture is copied to <build>/gi-actual for inspection. planMatchesReference renders a database
 * first and goes the same way.
 */
#include "image_compare.h"

#include "host/gi/renderer.h"

#include <cstdlib>
#include <filesystem>

namespace {
int channelDistance(uint32_t a, uint32_t b)
{
    int largest = 0;
    // Only the low 24 bits, three 8-bit channels; the top byte is not looked at. For 0x102030
    // against 0x153030 the channels differ by 0, 16 and 5, so the distance is 16.
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff));
        largest = std::max(largest, d);
    }
    return largest;
}
}  // namespace

int countDifferentPixels(const RasterImage& a, const RasterImage& b, int channelThreshold)
{
    if (a.width != b.width || a.height != b.height)
        return a.width * a.height + b.width * b.height;
    int different = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        different += channelDistance(a.pixels[i], b.pixels[i]) > channelThreshold;
    return different;
}

::testing::AssertionResult matchesReference(const std::string& actualPath, const std::string& name,
                                            const ImageTolerance& tolerance)
{
    return matchesReferenceFile(actualPath, "tests/gi/reference/" + name + ".png", tolerance);
}

::testing::AssertionResult matchesReferenceFile(const std::string& actualPath, const std::string& sourcePath,
                                                const ImageTolerance& tolerance)
{
    namespace fs = std::filesystem;
    const fs::path referencePath = fs::path(CADHOST_SOURCE_DIR) / sourcePath;
    const std::string name = referencePath.stem().string();
    const char* update = std::getenv("CADHOST_UPDATE_REFERENCES");
    // Checked before anything is read: the reference is replaced and the match succeeds without a
    // comparison.
    if (update && std::string(update) == "1") {
        fs::copy_file(actualPath, referencePath, fs::copy_options::overwrite_existing);
        return ::testing::AssertionSuccess() << "reference updated";
    }
    std::string error;
    RasterImage actual, reference;
    if (!cadhostReadPng(actualPath, actual, &error))
        return ::testing::AssertionFailure() << error;
    if (!cadhostReadPng(referencePath.string(), reference, &error))
        return ::testing::AssertionFailure() << error;
    const int different = countDifferentPixels(actual, reference, tolerance.channelThreshold);
    if (different <= tolerance.maxDifferentPixels)
        return ::testing::AssertionSuccess();
    // Kept under the reference's stem, so demo-plan.png is kept as gi-actual/demo-plan.png.
    const fs::path keep = fs::path(CADHOST_BINARY_DIR) / "gi-actual" / (name + ".png");
    // Errors in keeping the copy are ignored, so the mismatch is still reported.
    std::error_code ignored;
    fs::create_directories(keep.parent_path(), ignored);
    fs::copy_file(actualPath, keep, fs::copy_options::overwrite_existing, ignored);
    return ::testing::AssertionFailure() << name << ": " << different << " pixels differ from " << referencePath
                                         << " (at most " << tolerance.maxDifferentPixels << " allowed); actual kept as "
                                         << keep;
}

::testing::AssertionResult planMatchesReference(AcDbDatabase* db, const std::filesystem::path& folder,
                                                const std::string& name, int width, int height)
{
    RenderOptions options;
    options.width = width;
    options.height = height;
    options.margin = 16;
    // Always folder/plan.png, so a second render into the same folder replaces the first.
    const std::string path = (folder / "plan.png").string();
    std::string error;
    if (cadhostRender(db, options, path, &error) != Acad::eOk)
        return ::testing::AssertionFailure() << "render: " << error;
    // Compared with the default tolerance of 48 per channel and 60 pixels.
    return matchesReference(path, name);
}
