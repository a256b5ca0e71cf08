/*
 * Parses paper size text into a PaperSize. The input is first reduced to a lowercase key without
 * spaces, dashes, underscores or commas, and a trailing orientation word is removed. The key is
 * matched against the named sheets, and otherwise read as a custom "WxH" size with a unit suffix.
 * Named sheets default to landscape; custom sizes keep the order given and reject an orientation
 * word.
 */
#include "host/gi/paper.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace {
constexpr double kMmPerInch = 25.4;
// Once converted to millimetres, a custom size fails if either side falls outside these bounds.
constexpr double kSmallestSideMm = 10, kLargestSideMm = 10000;

// The named sheets, short side first.
struct NamedSheet {
    const char* key;   // lower case, no blanks or dashes
    const char* name;  // as printed in a title block
    double shortMm, longMm;
};
constexpr NamedSheet kSheets[] = {
    {"a4", "A4", 210, 297},
    {"a3", "A3", 297, 420},
    {"a2", "A2", 420, 594},
    {"a1", "A1", 594, 841},
    {"a0", "A0", 841, 1189},
    {"archa", "ARCH A", 9 * kMmPerInch, 12 * kMmPerInch},
    {"archb", "ARCH B", 12 * kMmPerInch, 18 * kMmPerInch},
    {"archc", "ARCH C", 18 * kMmPerInch, 24 * kMmPerInch},
    {"archd", "ARCH D", 24 * kMmPerInch, 36 * kMmPerInch},
    {"arche", "ARCH E", 36 * kMmPerInch, 48 * kMmPerInch},
};

struct Unit {
    const char* suffix;
    double mm;
};
// Suffixes are tried in this order, and only the first that ends the key is used; if the numbers
// before it fail, no other unit is tried.
constexpr Unit kUnits[] = {{"mm", 1}, {"cm", 10}, {"in", kMmPerInch}, {"\"", kMmPerInch}};

bool endsWith(const std::string& s, std::string_view end)
{
    return s.size() >= end.size() && std::string_view(s).substr(s.size() - end.size()) == end;
}

bool readNumber(std::string_view text, double& value)
{
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(text.data(), last, value);
    // Negative values pass here and are then rejected by the smallest-side check.
    return ec == std::errc() && end == last && std::isfinite(value);
}

// "WxH" followed by a unit.
bool readCustom(const std::string& key, PaperSize& paper)
{
    for (const Unit& unit : kUnits) {
        if (!endsWith(key, unit.suffix))
            continue;
        const std::string_view size(key.data(), key.size() - std::string_view(unit.suffix).size());
        const size_t by = size.find('x');
        double w = 0, h = 0;
        if (by == std::string_view::npos || !readNumber(size.substr(0, by), w) || !readNumber(size.substr(by + 1), h))
            return false;
        w *= unit.mm;
        h *= unit.mm;
        if (std::min(w, h) < kSmallestSideMm || std::max(w, h) > kLargestSideMm)
            return false;
        // The name keeps the numbers as typed and spells a double-quote suffix as "in": "11x17in"
        // gives "11 x 17 in", 279.4 by 431.8 mm.
        paper = {std::string(size.substr(0, by)) + " x " + std::string(size.substr(by + 1)) + " " +
                     (unit.suffix[0] == '"' ? "in" : unit.suffix),
                 w, h};
        return true;
    }
    return false;
}
}  // namespace

bool cadhostParsePaper(std::string_view text, PaperSize& paper)
{
    // Lower case without blanks, dashes or underscores; then the orientation word, if any.
    std::string key;
    for (char c : text) {
        // Dropping these characters reduces "ARCH D", "arch-d" and "arch_d" all to "archd".
        if (c != ' ' && c != '-' && c != '_' && c != ',')
            key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    bool portrait = false, orientationGiven = false;
    for (const char* word : {"portrait", "landscape"}) {
        // The size check leaves a key that is only the word, such as "portrait", unchanged; it
        // then matches nothing and fails.
        if (endsWith(key, word) && key.size() > std::string_view(word).size()) {
            portrait = word[0] == 'p';
            orientationGiven = true;
            key.resize(key.size() - std::string_view(word).size());
        }
    }
    for (const NamedSheet& sheet : kSheets) {
        if (key == sheet.key) {
            paper = {std::string(sheet.name) + (portrait ? " portrait" : " landscape"),
                     portrait ? sheet.shortMm : sheet.longMm, portrait ? sheet.longMm : sheet.shortMm};
            return true;
        }
    }
    PaperSize custom;
    // A custom size lies as given, so an orientation word with one is rejected; paper is written
    // only on success.
    if (orientationGiven || !readCustom(key, custom))
        return false;
    paper = custom;
    return true;
}
