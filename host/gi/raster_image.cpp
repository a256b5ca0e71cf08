/*
 * Reads and writes PNG files through cairo, converting between cairo image surfaces and
 * RasterImage's packed pixel rows. Reading paints the decoded file onto a fresh ARGB32 surface and
 * copies each row without its stride padding. Writing copies rows the other way into an RGB24
 * surface, so the alpha byte is ignored. Both report failure through a false return and an
 * optional one-line message.
 */
#include "host/gi/raster_image.h"

#include <cairo.h>

#include <cstring>

bool cadhostReadPng(const std::string& path, RasterImage& image, std::string* error)
{
    // cairo gives an error surface rather than null on failure, so the status is checked and the
    // surface destroyed on both paths.
    cairo_surface_t* source = cairo_image_surface_create_from_png(path.c_str());
    const cairo_status_t status = cairo_surface_status(source);
    if (status != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(source);
        if (error)
            *error = path + ": cannot read a PNG picture (" + cairo_status_to_string(status) + ")";
        return false;
    }
    // Redrawn on a surface of known layout, whatever the file's colour type.
    const int width = cairo_image_surface_get_width(source), height = cairo_image_surface_get_height(source);
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(target);
    cairo_set_source_surface(cr, source, 0, 0);
    // SOURCE copies pixels as they are, alpha included, instead of blending them over the empty
    // target.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    // Pending drawing must reach memory before the raw data is read; ARGB32 holds premultiplied
    // colour.
    cairo_surface_flush(target);
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * height);
    const unsigned char* data = cairo_image_surface_get_data(target);
    const int stride = cairo_image_surface_get_stride(target);
    // Rows are copied one at a time because the stride can exceed width times four bytes.
    for (int y = 0; y < height; ++y)
        std::memcpy(&image.pixels[static_cast<size_t>(y) * width], data + static_cast<size_t>(y) * stride,
                    sizeof(uint32_t) * width);
    cairo_surface_destroy(target);
    cairo_surface_destroy(source);
    return true;
}

bool cadhostWritePng(const std::string& path, const RasterImage& image, std::string* error)
{
    // A pixel vector whose size is not exactly width times height is refused before any row is
    // copied.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height) {
        if (error)
            *error = path + ": the picture has no pixels to write";
        return false;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width, image.height);
    // Flush before writing raw data, and mark_dirty afterwards, so cairo sees the changed pixels.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // If the surface could not be made, data is null and no rows are copied.
    if (data) {
        for (int y = 0; y < image.height; ++y)
            std::memcpy(data + static_cast<size_t>(y) * stride, &image.pixels[static_cast<size_t>(y) * image.width],
                        sizeof(uint32_t) * image.width);
        cairo_surface_mark_dirty(surface);
    }
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        if (error)
            *error = path + ": cannot write (" + cairo_status_to_string(status) + ")";
        return false;
    }
    return true;
}
