// The demo's sheets are the README's pictures: the program's demo is run, and its plan sheet
// (ARCH D at 1/8" = 1'-0") and isometric sheet (fitted) are compared with docs/images.
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "image_compare.h"

namespace fs = std::filesystem;

TEST(DemoSheetTest, TheDemoSheetsAreTheReadmePictures)
{
    const fs::path out = fs::path(CADHOST_BINARY_DIR) / "gi-out" / "demo-sheets";
    fs::remove_all(out);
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
}
