#include "host/gi/png_file.h"

#include <png.h>

#include <bit>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace {
// The file and libpng's state, released on every path.
struct PngFile {
    explicit PngFile(const std::string& path) : file(std::fopen(path.c_str(), "wb")) {}
    ~PngFile()
    {
        png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
        if (file)
            std::fclose(file);
    }
    bool close()
    {
        const bool closed = std::fclose(file) == 0;
        file = nullptr;
        return closed;
    }
    PngFile(const PngFile&) = delete;
    PngFile& operator=(const PngFile&) = delete;

    std::FILE* file;
    png_structp png = nullptr;
    png_infop info = nullptr;
    char message[128] = "";
};

void recordError(png_structp png, png_const_charp message)
{
    auto* state = static_cast<PngFile*>(png_get_error_ptr(png));
    std::snprintf(state->message, sizeof state->message, "%s", message);
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// libpng reports errors by a long jump back here; nothing with a destructor lives in between.
bool encode(PngFile& state, const unsigned char* rows, int width, int height, int stride)
{
    if (setjmp(png_jmpbuf(state.png)))
        return false;
    png_init_io(state.png, state.file);
    png_set_IHDR(state.png, state.info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Rows of a drawing mostly repeat the one above: the "up" filter alone turns them into runs
    // of zeros without trying every filter on every row.
    png_set_filter(state.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level(state.png, 1);
    png_write_info(state.png, state.info);
    // Each 32-bit word to R, G, B: its low byte is blue where the machine is little-endian.
    if constexpr (std::endian::native == std::endian::little) {
        png_set_bgr(state.png);
        png_set_filler(state.png, 0, PNG_FILLER_AFTER);
    } else {
        png_set_filler(state.png, 0, PNG_FILLER_BEFORE);
    }
    for (int y = 0; y < height; ++y)
        png_write_row(state.png, rows + static_cast<size_t>(y) * stride);
    png_write_end(state.png, nullptr);
    return std::fflush(state.file) == 0;
}
}  // namespace

bool cadhostWritePngRows(const std::string& path, const unsigned char* rows, int width, int height, int stride,
                         std::string* cause)
{
    errno = 0;
    PngFile state(path);
    if (!state.file) {
        *cause = std::strerror(errno);
        return false;
    }
    state.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, recordError, ignoreWarning);
    state.info = state.png ? png_create_info_struct(state.png) : nullptr;
    if (!state.info) {
        *cause = "out of memory";
        return false;
    }
    if (!encode(state, rows, width, height, stride) || !state.close()) {
        *cause = state.message[0] ? state.message : std::strerror(errno);
        return false;
    }
    return true;
}
