// The text family: one-line texts, attribute definitions and attributes, multiline texts. They
// draw through the styled text call with their codes already read, so the characters sent are
// the characters shown.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "host/db/database.h"
#include "host/db/open_object.h"
#include "host/db/text_style_table.h"
#include "host/entities/entity_type.h"
#include "host/entities/text_codes.h"
#include "host/gi/geometry.h"
#include "host/gi/sub_entity_traits.h"
#include "host/gi/world_draw.h"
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

// Group 71 of the text part. An attribute's own part (R2018) uses 71 for its kind, 2 or 4 when
// it carries a multiline text, which must not read as backward or upside down.
int generationFlags(const Groups& g)
{
    const DxfGroupList& groups = g.list();
    for (size_t i = 0; i < g.dataEnd(); ++i) {
        if (groups[i].code == 100 && groups[i].value.find("AcDbAttribute") != std::string::npos)
            return 0;  // AcDbAttribute or AcDbAttributeDefinition
        if (groups[i].code == 71)
            return static_cast<int>(g.numberAt(i));
    }
    return 0;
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
    const int flags = generationFlags(g);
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

// Stacked parts are 0.7 of the height; the upper one's baseline lies 0.6 of the height up, the
// lower one's top 0.4 up, the bar of a fraction halfway; a diagonal bar leans across 0.4 of it.
constexpr double kStackScale = 0.7, kUpperBaseline = 0.6, kLowerTop = 0.4, kFractionBar = 0.5, kDiagonalRun = 0.4;
// Underlines lie 0.2 of the height below the baseline, overlines as far above the cap height.
constexpr double kUnderline = -0.2, kOverline = 1.2;

double widthOf(const std::wstring& text, const RunTraits& traits)
{
    return cadhostTextWidth(text, traits.height, traits.widthFactor);
}

RunTraits stackPart(const RunTraits& traits)
{
    RunTraits part = traits;
    part.height *= kStackScale;
    return part;
}

double stackWidth(const TextRun& run)
{
    const RunTraits part = stackPart(run.traits);
    const double upper = widthOf(run.text, part), lower = widthOf(run.lower, part);
    return run.stack == Stack::kDiagonal ? upper + kDiagonalRun * run.traits.height + lower : std::max(upper, lower);
}

// Characters of one run, or a whole stack, and how far it reaches along the baseline.
struct Piece {
    const TextRun* run;
    std::wstring text;
    double width;
};

// A paragraph broken into lines no longer than width (0: not broken), at spaces; the spaces of a
// break are dropped. A word longer than the width has a line of its own.
std::vector<std::vector<Piece>> wrap(const TextParagraph& runs, double width)
{
    const bool wraps = width > 0;
    auto measure = [wraps](const std::wstring& text, const RunTraits& traits) {
        return wraps ? widthOf(text, traits) : 0.0;  // an unbroken paragraph is measured once, joined
    };
    std::vector<std::vector<Piece>> lines(1);
    std::vector<Piece> word, spaces;  // read, not yet placed
    double used = 0, wordWidth = 0, spaceWidth = 0;
    bool lineHasWord = false;
    auto place = [&](std::vector<Piece>& pieces) {
        lines.back().insert(lines.back().end(), pieces.begin(), pieces.end());
        pieces.clear();
    };
    auto endWord = [&] {
        if (word.empty())
            return;
        if (wraps && lineHasWord && used + spaceWidth + wordWidth > width) {
            lines.emplace_back();
            spaces.clear();
            used = 0;
        }
        used += spaceWidth + wordWidth;
        place(spaces);
        place(word);
        lineHasWord = true;
        wordWidth = spaceWidth = 0;
    };
    for (const TextRun& run : runs) {
        if (run.stack != Stack::kNone) {
            word.push_back({&run, {}, wraps ? stackWidth(run) : 0.0});
            wordWidth += word.back().width;
            continue;
        }
        for (size_t from = 0; from < run.text.size();) {
            const size_t space = std::min(run.text.find(L' ', from), run.text.size());
            if (space > from) {
                word.push_back({&run, run.text.substr(from, space - from), 0});
                word.back().width = measure(word.back().text, run.traits);
                wordWidth += word.back().width;
            }
            if (space < run.text.size()) {
                endWord();
                spaces.push_back({&run, L" ", measure(L" ", run.traits)});
                spaceWidth += spaces.back().width;
            }
            from = space + 1;
        }
    }
    endWord();
    place(spaces);
    return lines;
}

// A line as drawn: its pieces of one run joined, how wide and how high it is.
struct Line {
    std::vector<Piece> pieces;
    double width = 0, height = 0;
};

Line joined(const std::vector<Piece>& pieces, double emptyHeight)
{
    Line line;
    for (const Piece& piece : pieces) {
        if (!line.pieces.empty() && line.pieces.back().run == piece.run && piece.run->stack == Stack::kNone)
            line.pieces.back().text += piece.text;
        else
            line.pieces.push_back(piece);
        line.height = std::max(line.height, piece.run->traits.height);
    }
    for (Piece& piece : line.pieces) {
        for (wchar_t& c : piece.text)
            c = c == kNoBreakSpace ? L' ' : c;
        piece.width = piece.run->stack == Stack::kNone ? widthOf(piece.text, piece.run->traits) : stackWidth(*piece.run);
        line.width += piece.width;
    }
    line.height = line.pieces.empty() ? emptyHeight : line.height;
    return line;
}

// Where a multiline text draws: points given along its baseline direction and up from it.
struct Frame {
    AcGePoint3d origin;
    AcGeVector3d along, up, normal;
    std::wstring font;
    AcGePoint3d at(double x, double y) const { return origin + along * x + up * y; }
};

// Gives the draw the colour a run sets, and back the colour it had after. A colour index of the
// run's own sets aside a true colour the entity has.
class RunColor {
public:
    RunColor(AcGiSubEntityTraits* traits, const RunTraits& run) : m_traits(traits)
    {
        if (!traits)
            return;
        m_color = traits->color();
        m_trueColor = traits->trueColor();
        if (run.trueColor != kNoTrueColor) {
            traits->setTrueColor(run.trueColor);
        } else if (run.colorIndex > 0) {  // by block (0) keeps the entity's
            traits->setColor(static_cast<uint16_t>(run.colorIndex));
            traits->setTrueColor(-1);
        }
    }
    ~RunColor()
    {
        if (m_traits) {
            m_traits->setColor(m_color);
            m_traits->setTrueColor(m_trueColor);
        }
    }
    RunColor(const RunColor&) = delete;
    RunColor& operator=(const RunColor&) = delete;

private:
    AcGiSubEntityTraits* m_traits;
    uint16_t m_color = 256;
    int32_t m_trueColor = -1;
};

void drawBar(const AcGiGeometry& geometry, const Frame& frame, double x0, double y0, double x1, double y1)
{
    const AcGePoint3d ends[2] = {frame.at(x0, y0), frame.at(x1, y1)};
    geometry.polyline(2, ends, &frame.normal);
}

void drawRun(const AcGiGeometry& geometry, const Frame& frame, double x, double y, const std::wstring& text,
             const RunTraits& t)
{
    drawLine(geometry, frame.at(x, y), frame.normal, frame.along, text, t.height, t.widthFactor, radians(t.oblique),
             frame.font);
}

// A piece from x along the baseline at y, with its lines over and under.
void drawPiece(const AcGiGeometry& geometry, const Frame& frame, const Piece& piece, double x, double y)
{
    const TextRun& run = *piece.run;
    const double h = run.traits.height;
    if (run.stack == Stack::kNone) {
        drawRun(geometry, frame, x, y, piece.text, run.traits);
    } else {
        const RunTraits part = stackPart(run.traits);
        const double upper = widthOf(run.text, part), lower = widthOf(run.lower, part);
        const double upperY = y + kUpperBaseline * h, lowerY = y + kLowerTop * h - part.height;
        if (run.stack == Stack::kDiagonal) {
            drawRun(geometry, frame, x, upperY, run.text, part);
            drawBar(geometry, frame, x + upper, lowerY, x + upper + kDiagonalRun * h, upperY + part.height);
            drawRun(geometry, frame, x + upper + kDiagonalRun * h, lowerY, run.lower, part);
        } else {
            const bool centred = run.stack == Stack::kFraction;
            drawRun(geometry, frame, x + (centred ? (piece.width - upper) / 2 : 0), upperY, run.text, part);
            drawRun(geometry, frame, x + (centred ? (piece.width - lower) / 2 : 0), lowerY, run.lower, part);
            if (centred)
                drawBar(geometry, frame, x, y + kFractionBar * h, x + piece.width, y + kFractionBar * h);
        }
    }
    if (run.traits.underline)
        drawBar(geometry, frame, x, y + kUnderline * h, x + piece.width, y + kUnderline * h);
    if (run.traits.overline)
        drawBar(geometry, frame, x, y + kOverline * h, x + piece.width, y + kOverline * h);
}

// Group 71 of a multiline text: 1 to 9, top left to bottom right, row by row. Each line is as
// high as its highest run; from one baseline to the next lies the spacing factor times 2/3 of the
// line above and the whole of the line below, 5/3 of the height when the heights agree. Runs
// with a colour of their own draw in it when the traits are given.
void drawMultilineText(const Groups& g, const AcGiGeometry& geometry, AcGiSubEntityTraits* traits)
{
    const double height = g.number(40);
    if (!(height > 0) || !std::isfinite(height))
        return;
    const StyleFacts style = styleOf(g);
    Frame frame;
    frame.normal = g.normal();
    frame.font = style.font;
    AcGeVector3d direction;
    if (g.has(11)) {
        AcGeVector3d d = g.point(11) - AcGePoint3d::kOrigin;
        direction = d - frame.normal * d.dotProduct(frame.normal);
    }
    if (direction.length() < 1e-12) {
        AcGeVector3d ax, ay;
        ocsAxes(frame.normal, ax, ay);
        const double rotation = radians(g.number(50));
        direction = ax * std::cos(rotation) + ay * std::sin(rotation);
    }
    frame.along = direction.normal();
    frame.up = frame.normal.crossProduct(frame.along);

    RunTraits start;
    start.height = height;
    start.widthFactor = style.widthFactor;
    start.oblique = style.oblique * 180 / std::numbers::pi;
    const std::vector<TextParagraph> paragraphs = mtextRuns(g.text(), start);
    std::vector<Line> lines;
    for (const TextParagraph& paragraph : paragraphs)
        for (const std::vector<Piece>& pieces : wrap(paragraph, g.number(41)))
            lines.push_back(joined(pieces, height));
    double factor = g.number(44, 1);
    factor = factor > 0 && std::isfinite(factor) ? factor : 1;
    std::vector<double> baselines;  // down from the top of the block
    for (size_t i = 0; i < lines.size(); ++i)
        baselines.push_back(i == 0 ? lines[0].height
                                   : baselines.back() + factor * (kLineSpacing - 1) * lines[i - 1].height +
                                         factor * lines[i].height);
    const double block = baselines.back();
    int attachment = whole(g, 71, 1);
    attachment = attachment >= 1 && attachment <= 9 ? attachment : 1;
    const int column = (attachment - 1) % 3, row = (attachment - 1) / 3;
    const double top = row == 0 ? 0 : row == 1 ? block / 2 : block;  // of the block, from the point
    frame.origin = g.point(10);
    for (size_t i = 0; i < lines.size(); ++i) {
        double x = column == 0 ? 0 : column == 1 ? -lines[i].width / 2 : -lines[i].width;
        for (const Piece& piece : lines[i].pieces) {
            RunColor color(traits, piece.run->traits);
            drawPiece(geometry, frame, piece, x, top - baselines[i]);
            x += piece.width;
        }
    }
}

void drawMultiline(const Groups& g, const AcGiGeometry& geometry) { drawMultilineText(g, geometry, nullptr); }
void drawMultilineInDrawing(const Groups& g, AcGiWorldDraw& wd)
{
    drawMultilineText(g, wd.geometry(), &wd.subEntityTraits());
}

// The multiline text an attribute carries after its marker (group 101), as groups of its own;
// none for a one-line attribute.
DxfGroupList embeddedText(const DxfGroupList& groups)
{
    const size_t end = Groups(groups).dataEnd();
    for (size_t i = 0; i < end; ++i)
        if (groups[i].code == 101)
            return DxfGroupList(groups.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                groups.begin() + static_cast<std::ptrdiff_t>(end));
    return {};
}

// An attribute shows its value: on one line, or as the multiline text it carries.
void drawAttributeText(const Groups& g, const AcGiGeometry& geometry, AcGiSubEntityTraits* traits)
{
    if (whole(g, 70) & kInvisible)
        return;
    const DxfGroupList embedded = embeddedText(g.list());
    if (embedded.empty())
        drawOneLine(g, geometry, plainText(g.string(1)), 74);
    else
        drawMultilineText(Groups(embedded, g.database()), geometry, traits);
}

void drawAttribute(const Groups& g, const AcGiGeometry& geometry) { drawAttributeText(g, geometry, nullptr); }
void drawAttributeInDrawing(const Groups& g, AcGiWorldDraw& wd)
{
    drawAttributeText(g, wd.geometry(), &wd.subEntityTraits());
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

// The multiline text of an attribute (or its definition) went through the attribute's fields:
// its direction (group 11) moved as if a point, its widths (41, 46) kept as numbers. The move is
// taken back off the direction, the widths scaled, and the text kept readable as a multiline
// text is.
void transformAttribute(DxfGroupList& groups, const AcGeMatrix3d& xform)
{
    transformOneLine<74>(groups, xform);
    DxfGroupList text = embeddedText(groups);
    if (text.empty())
        return;
    AcGePoint3d moved = AcGePoint3d::kOrigin;
    moved.transformBy(xform);
    const double shift[3] = {moved.x, moved.y, moved.z};
    const double scale = AcGeVector3d(xform(0, 0), xform(1, 0), xform(2, 0)).length();
    for (size_t i = 0; i < text.size(); ++i) {
        const int code = text[i].code;
        const double value = Groups(text).numberAt(i, std::numeric_limits<double>::quiet_NaN());
        if (!std::isfinite(value))
            continue;  // not a number: kept as it came, as other fields are
        if (code == 11 || code == 21 || code == 31)
            text[i].value = formatNumber((value - shift[(code - 11) / 10]) / scale);
        else if (code == 41 || code == 46)
            text[i].value = formatNumber(value * scale);
    }
    transformMultiline(text, xform);
    const size_t first = indexOf(groups, 101) + 1, end = Groups(groups).dataEnd();
    groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(first), groups.begin() + static_cast<std::ptrdiff_t>(end));
    groups.insert(groups.begin() + static_cast<std::ptrdiff_t>(first), text.begin(), text.end());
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
    {L"ATTDEF", kAttributeFields, drawAttributeDefinition, true, transformAttribute},
    {L"ATTRIB", kAttributeFields, drawAttribute, true, transformAttribute, drawAttributeInDrawing},
    {L"MTEXT", kMultilineFields, drawMultiline, true, transformMultiline, drawMultilineInDrawing},
};

}  // namespace

std::span<const EntityType> textTypes() { return kTexts; }

}  // namespace entities
