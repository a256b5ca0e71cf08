// The text family: one-line texts, attribute definitions and attributes, multiline texts. They
// draw through the styled text call with their codes already read, so the characters sent are
// the characters shown.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "host/db/database.h"
#include "host/db/open_object.h"
#include "host/db/text_style_table.h"
#include "host/entities/entity_type.h"
#include "host/entities/text_codes.h"
#include "host/gi/geometry.h"
#include "host/gi/text_metrics.h"
#include "host/gi/text_style.h"
#include "host/ut/strings.h"
#include "host/ut/wide_format.h"

namespace entities {
namespace {

using K = FieldKind;

// A multiline text's lines lie 5/3 of its height apart, times its spacing factor (group 44).
constexpr double kLineSpacing = 5.0 / 3.0;

double radians(double degrees) { return degrees * std::numbers::pi / 180; }

// What a text takes from its style (group 7): the font, and for a multiline text the width
// factor and obliquing angle (a one-line text carries its own).
struct StyleFacts {
    std::wstring font;
    double widthFactor = 1.0;
    double oblique = 0.0;  // radians
};

StyleFacts styleOf(const Groups& g)
{
    StyleFacts facts;
    AcDbDatabase* db = g.database();
    std::wstring name = cadhostFromUtf8(g.string(7));
    if (!db)
        return facts;
    AcDbObjectId id;
    {
        ScopedOpen<AcDbTextStyleTable> table(db->textStyleTableId(), AcDb::kForRead);
        if (!table || table->getAt(name.empty() ? L"Standard" : name.c_str(), id) != Acad::eOk)
            return facts;
    }
    ScopedOpen<AcDbTextStyleTableRecord> style(id, AcDb::kForRead);
    if (!style)
        return facts;
    wchar_t* font = nullptr;
    if (style->fileName(font) == Acad::eOk && font)
        facts.font = font;
    acutDelBuffer(font);
    if (std::isfinite(style->xScale()) && style->xScale() > 0)
        facts.widthFactor = style->xScale();
    if (std::isfinite(style->obliquingAngle()))
        facts.oblique = radians(style->obliquingAngle());  // kept in degrees, as the file gives it
    return facts;
}

// One line of text from its start on the baseline, reading along direction, up being
// normal x direction.
void drawLine(const AcGiGeometry& geometry, const AcGePoint3d& start, const AcGeVector3d& normal,
              const AcGeVector3d& direction, const std::wstring& message, double height, double widthFactor,
              double oblique, const std::wstring& font)
{
    if (message.empty())
        return;
    AcGiTextStyle style;
    style.setFileName(font.c_str());
    style.setTextSize(height);
    style.setXScale(widthFactor);
    style.setObliquingAngle(oblique);
    geometry.text(start, normal, direction, message.c_str(), -1, true, style);
}

// Group 71 of a one-line text: mirrored along its baseline, upside down.
constexpr int kBackward = 2, kUpsideDown = 4;
// Group 72: the horizontal alignments.
enum Horizontal { kLeft = 0, kCenter = 1, kRight = 2, kAligned = 3, kMiddle = 4, kFit = 5 };
// Group 73 (74 of attributes): the vertical ones.
enum Vertical { kBaseline = 0, kBottom = 1, kVerticalMiddle = 2, kTop = 3 };

int whole(const Groups& g, int code, int otherwise = 0)
{
    double v = g.number(code, otherwise);
    return v >= -1e9 && v <= 1e9 ? static_cast<int>(v) : otherwise;
}

bool fitsBetweenPoints(int horizontal, int vertical)
{
    return (horizontal == kAligned || horizontal == kFit) && vertical == kBaseline;
}

// A one-line text: message is what it shows, verticalCode the group of its vertical alignment.
void drawOneLine(const Groups& g, const AcGiGeometry& geometry, const std::wstring& message, int verticalCode)
{
    double height = g.number(40), widthFactor = g.number(41, 1);
    if (message.empty() || !(height > 0))
        return;
    if (!(widthFactor > 0))
        widthFactor = 1;
    const AcGeVector3d n = g.normal();
    AcGeVector3d ax, ay;
    ocsAxes(n, ax, ay);
    const int horizontal = whole(g, 72), vertical = whole(g, verticalCode);
    const AcGePoint3d first = g.point(10), second = g.has(11) ? g.point(11) : first;
    double width = cadhostTextWidth(message, height, widthFactor);
    AcGePoint3d start = first;  // in the object coordinate system
    AcGeVector3d along(std::cos(radians(g.number(50))), std::sin(radians(g.number(50))), 0);
    const double baseline = std::hypot(second.x - first.x, second.y - first.y);
    if (fitsBetweenPoints(horizontal, vertical) && baseline > 1e-12 && width > 0) {
        // Aligned keeps the width factor and sizes the height; fit keeps the height.
        along = AcGeVector3d(second.x - first.x, second.y - first.y, 0) * (1 / baseline);
        if (horizontal == kAligned)
            height *= baseline / width;
        else
            widthFactor *= baseline / width;
        width = baseline;
    } else if (horizontal != kLeft || vertical != kBaseline) {
        const AcGeVector3d up(-along.y, along.x, 0);
        const double x = horizontal == kRight ? -width : horizontal == kLeft || horizontal > kFit ? 0 : -width / 2;
        const double y = vertical == kTop                                            ? -height
                         : vertical == kVerticalMiddle || (horizontal == kMiddle && vertical == kBaseline) ? -height / 2
                         : vertical == kBottom                                       ? height * kTextDescentPerHeight
                                                                                     : 0;
        start = second + along * x + up * y;
    }
    // A mirrored text fills the same box: it starts from the far end, or hangs from the top.
    const int flags = whole(g, 71);
    AcGeVector3d normal = n, up(-along.y, along.x, 0);
    if (flags & kBackward) {
        start += along * width;
        along = -along;
        normal = -normal;
    }
    if (flags & kUpsideDown) {
        start += up * height;
        normal = -normal;
    }
    const AcGeVector3d direction = ax * along.x + ay * along.y;
    drawLine(geometry, ocsToWorld(start, n), normal, direction, message, height, widthFactor, radians(g.number(51)),
             styleOf(g).font);
}

void drawText(const Groups& g, const AcGiGeometry& geometry)
{
    drawOneLine(g, geometry, plainText(g.string(1)), 73);
}

// Attribute flag 70: invisible.
constexpr int kInvisible = 1;

// A definition shows its tag.
void drawAttributeDefinition(const Groups& g, const AcGiGeometry& geometry)
{
    drawOneLine(g, geometry, plainText(g.string(2)), 74);
}

void drawAttribute(const Groups& g, const AcGiGeometry& geometry)
{
    if (!(whole(g, 70) & kInvisible))
        drawOneLine(g, geometry, plainText(g.string(1)), 74);
}

// A paragraph broken into lines no longer than width (0: not broken), at spaces. A word longer
// than the width has a line of its own.
std::vector<std::wstring> wrap(const std::wstring& paragraph, double width, double height, double widthFactor)
{
    std::vector<std::wstring> lines(1);
    if (!(width > 0)) {
        lines.back() = paragraph;
    } else {
        const double space = cadhostTextWidth(L" ", height, widthFactor);
        double used = 0;
        size_t from = 0;
        while (from <= paragraph.size()) {
            size_t end = std::min(paragraph.find(L' ', from), paragraph.size());
            const std::wstring word = paragraph.substr(from, end - from);
            const double wordWidth = cadhostTextWidth(word, height, widthFactor);
            if (from > 0 && used + space + wordWidth > width && !lines.back().empty()) {
                lines.emplace_back(word);
                used = wordWidth;
            } else {
                if (from > 0) {
                    lines.back() += L' ';
                    used += space;
                }
                lines.back() += word;
                used += wordWidth;
            }
            from = end + 1;
        }
    }
    for (std::wstring& line : lines)
        for (wchar_t& c : line)
            c = c == kNoBreakSpace ? L' ' : c;
    return lines;
}

// Group 71 of a multiline text: 1 to 9, top left to bottom right, row by row.
void drawMultiline(const Groups& g, const AcGiGeometry& geometry)
{
    const double height = g.number(40);
    if (!(height > 0))
        return;
    const StyleFacts style = styleOf(g);
    const AcGeVector3d n = g.normal();
    AcGeVector3d direction;
    if (g.has(11)) {
        AcGeVector3d d = g.point(11) - AcGePoint3d::kOrigin;
        direction = d - n * d.dotProduct(n);
    }
    if (direction.length() < 1e-12) {
        AcGeVector3d ax, ay;
        ocsAxes(n, ax, ay);
        const double rotation = radians(g.number(50));
        direction = ax * std::cos(rotation) + ay * std::sin(rotation);
    }
    direction = direction.normal();
    const AcGeVector3d up = n.crossProduct(direction);

    std::vector<std::wstring> lines;
    for (const std::wstring& paragraph : mtextParagraphs(g.text()))
        for (std::wstring& line : wrap(paragraph, g.number(41), height, style.widthFactor))
            lines.push_back(std::move(line));
    double spacing = g.number(44, 1);
    spacing = (spacing > 0 ? spacing : 1) * kLineSpacing * height;
    const double block = height + spacing * static_cast<double>(lines.size() - 1);
    int attachment = whole(g, 71, 1);
    attachment = attachment >= 1 && attachment <= 9 ? attachment : 1;
    const int column = (attachment - 1) % 3, row = (attachment - 1) / 3;
    const double top = row == 0 ? 0 : row == 1 ? block / 2 : block;  // of the first line, from the point
    const AcGePoint3d at = g.point(10);
    for (size_t i = 0; i < lines.size(); ++i) {
        const double width = cadhostTextWidth(lines[i], height, style.widthFactor);
        const double x = column == 0 ? 0 : column == 1 ? -width / 2 : -width;
        const double y = top - height - spacing * static_cast<double>(i);
        drawLine(geometry, at + direction * x + up * y, n, direction, lines[i], height, style.widthFactor,
                 style.oblique, style.font);
    }
}

// Index of the first group of a code in the entity's own data, or the size.
size_t indexOf(const DxfGroupList& groups, int code)
{
    for (size_t i = 0; i < groups.size() && groups[i].code != 1001; ++i)
        if (groups[i].code == code)
            return i;
    return groups.size();
}

// The rotation (group 50) a transform gave a text that had none: the file left it at 0, which
// turns as the X axis does. It goes after the text (or the height), where readers expect it.
void completeRotation(DxfGroupList& groups, const AcGeMatrix3d& xform)
{
    if (Groups(groups).has(50))
        return;
    const double angle = std::atan2(xform(1, 0), xform(0, 0)) * 180 / std::numbers::pi;
    size_t after = indexOf(groups, 1);
    after = after < groups.size() ? after : indexOf(groups, 40);
    const size_t at = after < groups.size() ? after + 1 : indexOf(groups, 1001);
    groups.insert(groups.begin() + static_cast<std::ptrdiff_t>(at),
                  DxfGroup{50, formatNumber(std::fabs(angle) < 1e-10 ? 0.0 : angle < 0 ? angle + 360 : angle)});
}

// Whether a mirror turned a baseline of the given direction (after the mirror) back, rather
// than upside down: the line of the mirror lies closer to the text's up than to its baseline.
// The plane part of a mirror is its own inverse, so the direction before it is the mirror's.
bool turnedBack(const AcGeVector3d& after, const AcGeMatrix3d& xform)
{
    const AcGeVector3d ex(xform(0, 0), xform(1, 0), xform(2, 0)), ey(xform(0, 1), xform(1, 1), xform(2, 1));
    const AcGeVector3d before = ex * after.x + ey * after.y;
    return xform.det() < 0 && before.dotProduct(after) < 0;
}

AcGeVector3d directionOf(double degrees) { return {std::cos(radians(degrees)), std::sin(radians(degrees)), 0}; }

// Turns group 50 half round.
void turnRound(DxfGroupList& groups)
{
    const size_t i = indexOf(groups, 50);
    groups[i].value = formatNumber(std::fmod(Groups(groups).number(50) + 180, 360));
}

// After the fields moved: the rotation completed, and a mirror keeps the text readable. A
// baseline the mirror turned back is turned round once more (an aligned or fitted text trading
// its two points); one it turned upside down reads on as drawn now, up being normal x baseline.
template <int VerticalCode>
void transformOneLine(DxfGroupList& groups, const AcGeMatrix3d& xform)
{
    completeRotation(groups, xform);
    Groups g(groups);
    if (!turnedBack(directionOf(g.number(50)), xform))
        return;
    turnRound(groups);
    if (!fitsBetweenPoints(whole(g, 72), whole(g, VerticalCode)) || !g.has(11))
        return;
    for (int axis = 0; axis < 3; ++axis) {
        const size_t a = indexOf(groups, 10 + 10 * axis), b = indexOf(groups, 11 + 10 * axis);
        if (a < groups.size() && b < groups.size())
            std::swap(groups[a].value, groups[b].value);
    }
}

void transformMultiline(DxfGroupList& groups, const AcGeMatrix3d& xform)
{
    Groups g(groups);
    if (!g.has(11)) {
        completeRotation(groups, xform);
        if (turnedBack(directionOf(g.number(50)), xform))
            turnRound(groups);
        return;
    }
    if (!turnedBack(g.point(11) - AcGePoint3d::kOrigin, xform))
        return;
    for (int axis = 0; axis < 3; ++axis) {
        const size_t i = indexOf(groups, 11 + 10 * axis);
        if (i < groups.size())
            groups[i].value = formatNumber(-g.number(11 + 10 * axis) + 0.0);
    }
    if (g.has(50))  // the direction wins over it; both say the same
        turnRound(groups);
}

constexpr Field kTextFields[] = {
    {10, K::kPoint, L"Start point:"},      {11, K::kPoint, L"Alignment point:"}, {40, K::kDistance, L"Height:"},
    {1, K::kText, L"Text:"},               {50, K::kAngle, L"Rotation angle:"}, {41, K::kNumber, L"Width factor:"},
    {51, K::kNumber, L"Obliquing angle:"}, {7, K::kName, L"Style:"},           {71, K::kInteger, L"Generation:"},
    {72, K::kInteger, L"Horizontal:"},     {73, K::kInteger, L"Vertical:"},    {39, K::kDistance, nullptr}};
// Attributes: the tag and flags besides; 73 is a field length, the vertical alignment is 74.
constexpr Field kAttributeFields[] = {
    {10, K::kPoint, L"Start point:"},      {11, K::kPoint, L"Alignment point:"}, {40, K::kDistance, L"Height:"},
    {2, K::kName, L"Tag:"},                {1, K::kName, L"Value:"},           {3, K::kName, L"Prompt:"},
    {70, K::kInteger, L"Flags:"},          {50, K::kAngle, L"Rotation angle:"}, {41, K::kNumber, L"Width factor:"},
    {51, K::kNumber, L"Obliquing angle:"}, {7, K::kName, L"Style:"},           {71, K::kInteger, L"Generation:"},
    {72, K::kInteger, L"Horizontal:"},     {74, K::kInteger, L"Vertical:"},    {39, K::kDistance, nullptr}};
constexpr Field kMultilineFields[] = {
    {10, K::kPoint, L"Location:"},         {40, K::kDistance, L"Text height:"}, {41, K::kDistance, L"Width:"},
    {71, K::kInteger, L"Attachment:"},     {11, K::kDirection, L"Direction:"},  {50, K::kAngle, L"Rotation angle:"},
    {7, K::kName, L"Style:"},              {44, K::kNumber, L"Line spacing:"},  {1, K::kText, L"Contents:"},
    {210, K::kVector, nullptr},            {42, K::kDistance, nullptr},         {43, K::kDistance, nullptr},
    {46, K::kDistance, nullptr}};

constexpr EntityType kTexts[] = {
    {L"TEXT", kTextFields, drawText, true, transformOneLine<73>},
    {L"ATTDEF", kAttributeFields, drawAttributeDefinition, true, transformOneLine<74>},
    {L"ATTRIB", kAttributeFields, drawAttribute, true, transformOneLine<74>},
    {L"MTEXT", kMultilineFields, drawMultiline, true, transformMultiline},
};

}  // namespace

std::span<const EntityType> textTypes() { return kTexts; }

}  // namespace entities
