#pragma once
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "host/gi/raster_image.h"

class AcDbDatabase;

// Pixels differ when any channel differs by more than the threshold; pictures match when no
// more than maxDifferentPixels differ and their sizes agree.
struct ImageTolerance {
    int channelThreshold = 48;
    int maxDifferentPixels = 60;
};

int countDifferentPixels(const RasterImage& a, const RasterImage& b, int channelThreshold);

// Compares a rendered PNG with tests/gi/reference/<name>.png. On a mismatch the actual picture is
// kept as <build>/gi-actual/<name>.png for inspection. With CADHOST_UPDATE_REFERENCES=1 in the
// environment the reference is replaced instead.
::testing::AssertionResult matchesReference(const std::string& actualPath, const std::string& name,
                                            const ImageTolerance& tolerance = {});

// The same against any picture of the source tree (the README's pictures), named by its path
// from the source folder; the actual picture is kept under its file name.
::testing::AssertionResult matchesReferenceFile(const std::string& actualPath, const std::string& sourcePath,
                                                const ImageTolerance& tolerance = {});

// The whole drawing fitted into width by height pixels (16 of margin) as folder/plan.png, then
// compared with the reference of that name.
::testing::AssertionResult planMatchesReference(AcDbDatabase* db, const std::filesystem::path& folder,
                                                const std::string& name, int width, int height);
