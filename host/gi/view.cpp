/*
 * Checks view directions and reads a view from text: first against the named views, then as three
 * comma-separated numbers, with the view written only on success.
 */
#include "host/gi/view.h"

#include <cmath>
#include <cstdlib>
#include <string>

bool ViewSpec::isValid() const
{
    const double length = direction.length();
    return std::isfinite(length) && length > 1e-12;
}

AcGeVector3d ViewSpec::unitDirection() const
{
    // A zero, infinite or NaN direction falls back to plan, (0,0,1).
    return isValid() ? direction / direction.length() : AcGeVector3d(0, 0, 1);
}

namespace {
bool parseDirection(std::string_view text, ViewSpec& view)
{
    // strtod needs a NUL-terminated string, which a string_view does not promise.
    std::string copy(text);
    const char* at = copy.c_str();
    double values[3];
    for (int i = 0; i < 3; ++i) {
        char* end = nullptr;
        // strtod skips leading blanks, so "1, -1, 1" is read as (1,-1,1). A blank before a comma
        // or at the end is rejected, and so is "0,0,0", which isValid refuses.
        values[i] = std::strtod(at, &end);
        if (end == at)
            return false;
        at = end;
        if (i < 2) {
            if (*at != ',')
                return false;
            ++at;
        }
    }
    if (*at != '\0')
        return false;
    ViewSpec parsed{AcGeVector3d(values[0], values[1], values[2])};
    if (!parsed.isValid())
        return false;
    view = parsed;
    return true;
}
}  // namespace

bool cadhostParseView(std::string_view text, ViewSpec& view)
{
    struct Named {
        std::string_view name;
        ViewSpec (*make)();
    };
    static const Named named[] = {
        {"plan", &ViewSpec::plan},   {"top", &ViewSpec::plan},         {"front", &ViewSpec::front},
        {"side", &ViewSpec::side},   {"right", &ViewSpec::side},       {"iso", &ViewSpec::isometric},
        {"isometric", &ViewSpec::isometric},
    };
    for (const Named& n : named) {
        // Names match exactly and are case-sensitive, so "Plan" goes on to the direction parser
        // and fails there.
        if (text == n.name) {
            view = n.make();
            return true;
        }
    }
    return parseDirection(text, view);
}
