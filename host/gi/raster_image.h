#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/gi/palette.h"

// A picture in memory, row by row from the top, one 0xAARRGGBB word per pixel.
struct RasterImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    GiRgb at(int x, int y) const
    {
        const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
        return {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p)};
    }
};

// Reads a PNG file; false with one line naming the file and the cause in *error.
bool cadhostReadPng(const std::string& path, RasterImage& image, std::string* error);
// Writes an opaque PNG file; false with one line naming the file and the cause in *error.
bool cadhostWritePng(const std::string& path, const RasterImage& image, std::string* error);
