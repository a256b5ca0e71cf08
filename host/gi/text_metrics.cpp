/*
 * Measures a line of text in the picture font with cairo and fontconfig, and frees both libraries'
 * process-long caches at exit. cadhostTextWidth builds its own unhinted scaled font at a fixed
 * large size and takes the advance of the UTF-8 text. It then turns that advance into ems and into
 * drawing units through the cap height. Each measurement first makes sure the release at exit is
 * registered.
 */
#include "host/gi/text_metrics.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstdlib>
#include <dlfcn.h>

#include "host/gi/page_text.h"
#include "host/gi/projected_scene.h"
#include "host/ut/wide_format.h"

namespace {
// The size the font is measured at: large enough that outline rounding does not show.
constexpr double kMeasureSize = 256.0;
void releaseFontCaches()
{
    // FcFini is looked up at run time rather than called directly; when the symbol is not found,
    // only cairo's static data is reset.
    cairo_debug_reset_static_data();
    using FontLibraryFini = void (*)();
    if (auto fini = reinterpret_cast<FontLibraryFini>(dlsym(RTLD_DEFAULT, "FcFini")))
        fini();
}
}  // namespace

void cadhostReleaseFontCachesAtExit()
{
    // A function-local static runs its initialiser once, even with concurrent callers, so
    // std::atexit registers the release a single time however often this is called.
    static const int registered = std::atexit(releaseFontCaches);
    (void)registered;
}

double cadhostTextWidth(std::wstring_view text, double height, double widthFactor)
{
    // Returns 0 before any font is created, for empty text or a non-finite height or width factor.
    if (text.empty() || !std::isfinite(height) || !std::isfinite(widthFactor))
        return 0.0;
    cadhostReleaseFontCachesAtExit();
    // A face of its own, not the toy face pictures select: measuring unhinted must not change how
    // that face draws later in the process.
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(kPictureFont));
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(pattern);
    FcPatternDestroy(pattern);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_matrix_t size, device;
    cairo_matrix_init_scale(&size, kMeasureSize, kMeasureSize);
    cairo_matrix_init_identity(&device);
    cairo_scaled_font_t* font = cairo_scaled_font_create(face, &size, &device, options);
    cairo_text_extents_t extents{};
    const std::string utf8 = cadhostToUtf8(text);
    cairo_scaled_font_text_extents(font, utf8.c_str(), &extents);
    // The status is read before the font is destroyed; any failure in creating or measuring gives
    // a width of 0.
    const bool measured = cairo_scaled_font_status(font) == CAIRO_STATUS_SUCCESS;
    cairo_scaled_font_destroy(font);
    cairo_font_options_destroy(options);
    cairo_font_face_destroy(face);
    if (!measured)
        return 0.0;
    // For example, an advance of 512 at the measuring size of 256 is 2 em; dividing the cap height
    // by the cap height per em gives the em size in drawing units, and the width factor stretches
    // the result.
    const double ems = extents.x_advance / kMeasureSize;
    return ems * height / ProjectedScene::kCapHeightPerEm * widthFactor;
}
