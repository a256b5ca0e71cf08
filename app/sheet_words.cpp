/*
 * Turns single script words into render options and builds a sheet's title block. Each set
 * function parses one word. On failure it leaves a message in cause that lists the accepted forms,
 * and the caller puts the option name in front of it. Paper and resolution go into the options
 * only after they parse; the scale is parsed straight into options.scale. titleBlockFor dates the
 * block from the clock, or from SOURCE_DATE_EPOCH when that variable holds a readable number.
 */
#include "app/sheet_words.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>

bool setPaperWord(const std::string& word, RenderOptions& options, std::string& cause)
{
    PaperSize paper;
    if (!cadhostParsePaper(word, paper)) {
        cause = "unknown paper (A4 to A0 or ARCH A to E, landscape or portrait, or WxH in mm, cm or in)";
        return false;
    }
    options.paper = paper;
    return true;
}

bool setScaleWord(const std::string& word, RenderOptions& options, std::string& cause)
{
    if (!cadhostParseScale(word, options.scale)) {
        cause = "unknown scale (fit, a ratio such as 1:100, or such as 1/8\"=1'-0\")";
        return false;
    }
    return true;
}

bool setBackgroundWord(const std::string& word, RenderOptions& options, std::string& cause)
{
    if (word == "light")
        options.background = {255, 255, 255};
    else if (word == "dark")
        options.background = {33, 40, 48};
    else {
        cause = "unknown background (light or dark)";
        return false;
    }
    return true;
}

bool setDpiWord(const std::string& word, RenderOptions& options, std::string& cause)
{
    double dpi = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), dpi);
    // The end check rejects trailing text such as "300dpi". The negated range test also rejects a
    // NaN that from_chars may produce. So "300" passes, while "5" and "3000" fail.
    if (ec != std::errc() || end != word.data() + word.size() || !(dpi >= 10 && dpi <= 2400)) {
        cause = "resolution must be 10 to 2400 dots per inch";
        return false;
    }
    options.dpi = dpi;
    return true;
}

TitleBlock titleBlockFor(const std::string& title, const std::string& drawingPath, const std::string& viewWord)
{
    std::time_t now = std::time(nullptr);
    std::tm day{};
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    long long seconds = 0;
    // An epoch date is taken in UTC, so the same seconds give the same date on every machine. When
    // the variable is unset or has no number, the local date is used.
    if (epoch && std::from_chars(epoch, epoch + std::char_traits<char>::length(epoch), seconds).ec == std::errc()) {
        now = static_cast<std::time_t>(seconds);
        gmtime_r(&now, &day);
    } else {
        localtime_r(&now, &day);
    }
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%d", &day);
    // Only the path's file name goes into the block, so /out/site/plan.png gives plan.png.
    return {title, std::filesystem::path(drawingPath).filename().string(), date, viewWord};
}
