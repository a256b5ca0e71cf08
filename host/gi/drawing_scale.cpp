/*
 * Parses the user's drawing scale text into a DrawingScale and gives the size of a drawing unit.
 * Small helpers read unsigned decimals, mixed numbers and feet-and-inches lengths, each trimming
 * spaces and rejecting anything left unread. cadhostParseScale tries "fit", then a colon ratio,
 * then a paper=real equation, and writes scale only after the ratio passes the range check.
 */
#include "host/gi/drawing_scale.h"

#include <charconv>
#include <cmath>

#include "host/db/database.h"

namespace {
// Bounds on real length per paper length; cadhostParseScale rejects ratios outside them.
constexpr double kSmallestRatio = 1e-3, kLargestRatio = 1e6;

std::string_view trimmed(std::string_view s)
{
    // Only spaces are trimmed; a tab stays and makes from_chars fail or leave text unread.
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

bool readDecimal(std::string_view text, double& value)
{
    text = trimmed(text);
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(text.data(), last, value);
    // Fails on empty text, anything from_chars leaves unread, infinity, NaN or a negative value.
    return !text.empty() && ec == std::errc() && end == last && std::isfinite(value) && value >= 0;
}

// "3", "0.125", "1/8" or "1-1/2" (also "1 1/2").
bool readMixedNumber(std::string_view text, double& value)
{
    text = trimmed(text);
    const size_t slash = text.find('/');
    if (slash == std::string_view::npos)
        return readDecimal(text, value);
    double whole = 0, numerator = 0, denominator = 0;
    std::string_view fraction = text;
    // A dash or space before the slash separates the whole part: "1-1/2" gives whole 1 and
    // fraction "1/2", so value 1 + 1/2 = 1.5.
    const size_t split = text.find_first_of("- ");
    if (split != std::string_view::npos && split < slash) {
        if (!readDecimal(text.substr(0, split), whole))
            return false;
        fraction = text.substr(split + 1);
    }
    const size_t at = fraction.find('/');
    // The slash is always in fraction here, since a split is used only when it lies before the
    // slash. The denominator must be positive, so "3/0" fails.
    if (!readDecimal(fraction.substr(0, at), numerator) || !readDecimal(fraction.substr(at + 1), denominator) ||
        !(denominator > 0))
        return false;
    value = whole + numerator / denominator;
    return true;
}

// A length in inches: 12", 1'-0", 1'6", 1', 20'.
bool readFeetAndInches(std::string_view text, double& inches)
{
    text = trimmed(text);
    double feet = 0, rest = 0;
    // Feet come before an apostrophe, and what follows may start with a dash: 1'-6" reads feet 1
    // and rest 6, giving 18 inches.
    const size_t foot = text.find('\'');
    if (foot != std::string_view::npos) {
        if (!readDecimal(text.substr(0, foot), feet))
            return false;
        text = trimmed(text.substr(foot + 1));
        if (!text.empty() && text.front() == '-')
            text = trimmed(text.substr(1));
        // Feet alone: 20' gives 240 inches.
        if (text.empty()) {
            inches = 12 * feet;
            return true;
        }
    }
    // Without an apostrophe the text must be inches ending in a double quote.
    if (text.empty() || text.back() != '"' || !readMixedNumber(text.substr(0, text.size() - 1), rest))
        return false;
    inches = 12 * feet + rest;
    return true;
}
}  // namespace

bool cadhostParseScale(std::string_view text, DrawingScale& scale)
{
    const std::string_view t = trimmed(text);
    if (t == "fit" || t == "FIT" || t == "Fit") {
        scale = {true, 0, "fit"};
        return true;
    }
    double ratio = 0;
    // Colon ratio is real over paper, so "1:100" gives 100 and "2:1" gives 0.5; paper must be
    // positive.
    if (const size_t colon = t.find(':'); colon != std::string_view::npos) {
        double paper = 0, real = 0;
        if (!readDecimal(t.substr(0, colon), paper) || !readDecimal(t.substr(colon + 1), real) || !(paper > 0))
            return false;
        ratio = real / paper;
    } else if (const size_t equals = t.find('='); equals != std::string_view::npos) {
        double paper = 0, real = 0;
        const std::string_view left = trimmed(t.substr(0, equals));
        // Equation: left side inches ending in a quote, right side feet and inches. For
        // 1/8"=1'-0", paper is 0.125 and real is 12, so the ratio is 96.
        if (left.empty() || left.back() != '"' || !readMixedNumber(left.substr(0, left.size() - 1), paper) ||
            !readFeetAndInches(t.substr(equals + 1), real) || !(paper > 0))
            return false;
        ratio = real / paper;
    } else {
        return false;
    }
    // The negated test also rejects a ratio that overflowed to infinity. Every failure returns
    // before scale is written.
    if (!(ratio >= kSmallestRatio && ratio <= kLargestRatio))
        return false;
    // text keeps the trimmed spelling, for the title block.
    scale = {false, ratio, std::string(t)};
    return true;
}

// USERR1 above 1 gives 1 mm per unit. A null database or USERR1 at most 1 gives inches, 25.4 mm
// per unit.
double cadhostDrawingUnitMm(const AcDbDatabase* db) { return db && db->userr1() > 1.0 ? 1.0 : 25.4; }
