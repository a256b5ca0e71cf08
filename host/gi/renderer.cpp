#include "host/gi/renderer.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <dlfcn.h>

#include <cctype>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "host/gi/regen.h"
#include "host/gi/scene_painter.h"

namespace {
enum class PictureType { kPng, kSvg, kPdf, kUnknown };

PictureType pictureTypeOf(const std::string& path)
{
    std::string ending = std::filesystem::path(path).extension().string();
    std::transform(ending.begin(), ending.end(), ending.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ending == ".png")
        return PictureType::kPng;
    if (ending == ".svg")
        return PictureType::kSvg;
    if (ending == ".pdf")
        return PictureType::kPdf;
    return PictureType::kUnknown;
}

Acad::ErrorStatus fail(Acad::ErrorStatus status, const std::string& path, const std::string& cause, std::string* error)
{
    if (error)
        *error = path + ": " + cause;
    return status;
}

// One picture on a cairo surface; the surface and its context are released on every path.
class Picture {
public:
    Picture(PictureType type, const std::string& path, int width, int height)
    {
        switch (type) {
        case PictureType::kPng: m_surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height); break;
        case PictureType::kSvg: m_surface = cairo_svg_surface_create(path.c_str(), width, height); break;
        default: m_surface = cairo_pdf_surface_create(path.c_str(), width, height); break;
        }
        m_cr = cairo_create(m_surface);
    }
    ~Picture()
    {
        cairo_destroy(m_cr);
        cairo_surface_destroy(m_surface);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    cairo_t* context() const { return m_cr; }
    cairo_status_t status() const
    {
        cairo_status_t s = cairo_surface_status(m_surface);
        return s != CAIRO_STATUS_SUCCESS ? s : cairo_status(m_cr);
    }
    // Completes the picture: PNG to the path, vector formats flushed to their file.
    cairo_status_t finish(PictureType type, const std::string& path)
    {
        if (status() != CAIRO_STATUS_SUCCESS)
            return status();
        if (type == PictureType::kPng)
            return cairo_surface_write_to_png(m_surface, path.c_str());
        cairo_surface_finish(m_surface);
        return cairo_surface_status(m_surface);
    }

private:
    cairo_surface_t* m_surface = nullptr;
    cairo_t* m_cr = nullptr;
};

// cairo and the font library keep caches for the life of the process, which leak checkers report
// at exit; they are released then, once anything has been rendered.
void releaseFontCaches()
{
    cairo_debug_reset_static_data();
    using FontLibraryFini = void (*)();
    if (auto fini = reinterpret_cast<FontLibraryFini>(dlsym(RTLD_DEFAULT, "FcFini")))
        fini();
}

std::string cairoCause(cairo_status_t status)
{
    // cairo reports a failed open or write without the system's reason; errno still has it.
    if (status == CAIRO_STATUS_WRITE_ERROR && errno != 0)
        return std::string("cannot write (") + std::strerror(errno) + ")";
    return std::string("cannot write (") + cairo_status_to_string(status) + ")";
}
}  // namespace

Acad::ErrorStatus cadhostRender(AcDbDatabase* db, const RenderOptions& options, const std::string& outPath,
                                std::string* error)
{
    if (!db)
        return fail(Acad::eNoDatabase, outPath, "no drawing to render", error);
    const PictureType type = pictureTypeOf(outPath);
    if (type == PictureType::kUnknown)
        return fail(Acad::eInvalidInput, outPath, "unknown picture type (use .png, .svg or .pdf)", error);
    if (options.width < 1 || options.height < 1 || options.width > kMaxRenderSide || options.height > kMaxRenderSide)
        return fail(Acad::eInvalidInput, outPath,
                    "picture size must be 1 to " + std::to_string(kMaxRenderSide) + " pixels a side", error);
    if (!std::isfinite(options.margin) || options.margin < 0 || 2 * options.margin >= std::min(options.width, options.height))
        return fail(Acad::eInvalidInput, outPath, "margin must leave room for the drawing", error);
    if (!options.view.isValid())
        return fail(Acad::eInvalidInput, outPath, "view direction has no length", error);

    static const int releaseAtExit = std::atexit(releaseFontCaches);
    (void)releaseAtExit;

    ProjectedScene scene(db, options.view, options.background);
    Acad::ErrorStatus es = cadhostRegen(db, {options.view}, scene);
    if (es != Acad::eOk)
        return fail(es, outPath, std::string("cannot draw the drawing (") + Acad::statusName(es) + ")", error);

    // Written beside the target and renamed over it, so that a failure leaves no half picture.
    const std::string partialPath = outPath + ".partial";
    cairo_status_t status;
    errno = 0;
    {
        Picture picture(type, partialPath, options.width, options.height);
        cairo_t* cr = picture.context();
        if (picture.status() == CAIRO_STATUS_SUCCESS) {
            cairo_set_source_rgb(cr, options.background.r / 255.0, options.background.g / 255.0,
                                 options.background.b / 255.0);
            cairo_paint(cr);
            cadhostPaintScene(cr, scene, PageFit(scene, options.width, options.height, options.margin));
        }
        status = picture.finish(type, partialPath);
    }
    std::error_code ignored;
    if (status != CAIRO_STATUS_SUCCESS) {
        const std::string cause = cairoCause(status);
        std::filesystem::remove(partialPath, ignored);
        return fail(Acad::eFileAccessError, outPath, cause, error);
    }
    std::error_code renamed;
    std::filesystem::rename(partialPath, outPath, renamed);
    if (renamed) {
        std::filesystem::remove(partialPath, ignored);
        return fail(Acad::eFileAccessError, outPath, "cannot write (" + renamed.message() + ")", error);
    }
    return Acad::eOk;
}
