// The demo's sheets are the README's pictures: the program's demo is run, and its plan sheet
// (ARCH D at 1/8" = 1'-0") and isometric sheet (fitted) are compared with docs/images; the main
// on the plan sheet is as long as the scale says.
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "image_compare.h"

namespace fs = std::filesystem;

TEST(DemoSheetTest, TheDemoSheetsAreTheReadmePictures)
{
    const fs::path out = fs::path(CADHOST_BINARY_DIR) / "gi-out" / "demo-sheets";
    fs::remove_all(out);
    fs::create_directories(out.parent_path());  // the log goes beside the folder the demo makes
    // A fixed date for the title blocks, and the built-in settings.
    const std::string command = "env -u CADHOST_PREFIX SOURCE_DATE_EPOCH=1796083200 '" CADHOST_BINARY_DIR
                                "/app/cadhost' demo --out '" +
                                out.string() + "' >'" + out.string() + ".log' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << "see " << out.string() << ".log";
    // The pictures come out the same pixel for pixel with the same cairo and fonts; a few
    // pixels are allowed, and a missing riser symbol in the legend (about a hundred) fails.
    const ImageTolerance tolerance{48, 30};
    EXPECT_TRUE(matchesReferenceFile((out / "plan.png").string(), "docs/images/demo-plan.png", tolerance));
    EXPECT_TRUE(matchesReferenceFile((out / "iso.png").string(), "docs/images/demo-iso.png", tolerance));

    // The cross main's blue tube runs 1434 inches along X (1440 less a cut-back of 6): at
    // 1/8" = 1'-0" that is 1434 / 96 inches of the 36-inch sheet (its outline adds a pixel at
    // each end). Measured across the drawing area, left of the legend's own blue sample.
    RasterImage plan;
    std::string error;
    ASSERT_TRUE(cadhostReadPng((out / "plan.png").string(), plan, &error)) << error;
    const double pixelsPerInch = plan.width / 36.0;
    const int legendLeft = static_cast<int>((36 - (10 + 90) / 25.4) * pixelsPerInch);
    int left = plan.width, right = -1;
    for (int y = 0; y < plan.height; ++y) {
        for (int x = 0; x < legendLeft; ++x) {
            const GiRgb c = plan.at(x, y);
            if (c.b > 150 && c.r < 60 && c.g < 60) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    EXPECT_NEAR(right - left + 1, 1434.0 / 96 * pixelsPerInch, 3);
}
