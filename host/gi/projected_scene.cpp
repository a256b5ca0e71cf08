/*
 * Projects the primitives that an entity's geometry produces onto an orthographic view plane and
 * stores them in flat arrays for a renderer. Each Sink callback gets the primitive's layer
 * visibility, colour, dash pattern and lineweight, projects its points with the ViewFrame, appends
 * them to m_points and one Item to m_items, and widens the scene's bounds. Items refer to the
 * shared point, loop-size and UTF-8 text arrays by offset. A shell is stored as an outline item
 * followed by its face items, and paintOrder picks one of the two for a given scale and sorts
 * everything from far to near by depth.
 */
#include "host/gi/projected_scene.h"

#include <algorithm>
#include <cmath>

#include "host/ut/wide_format.h"

namespace {
constexpr double kPi = 3.14159265358979323846;

bool isFinite(ViewPoint p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Returns fallback when v is zero, tiny or not finite, so a degenerate normal or direction still
// gives a usable unit axis.
AcGeVector3d unitOr(const AcGeVector3d& v, const AcGeVector3d& fallback)
{
    const double length = v.length();
    return (std::isfinite(length) && length > 1e-12) ? v / length : fallback;
}

// Newell's normal of one loop of a face; its length is twice the loop's area.
AcGeVector3d loopNormal(const AcGePoint3d* vertices, const int32_t* loop, uint32_t size)
{
    AcGeVector3d n;
    // Each edge a to b adds its share, and the modulo closes the loop. For the square
    // (0,0,0),(1,0,0),(1,1,0),(0,1,0) only z gathers: it reaches 2, twice the area of 1, along +Z
    // for that counter-clockwise order.
    for (uint32_t i = 0; i < size; ++i) {
        const AcGePoint3d& a = vertices[loop[i]];
        const AcGePoint3d& b = vertices[loop[(i + 1) % size]];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    return n;
}
}  // namespace

ViewFrame::ViewFrame(const ViewSpec& view)
{
    toward = view.unitDirection();
    // Up on the screen is the world's Z where the view allows it, else Y (looking straight
    // down or up).
    AcGeVector3d across = AcGeVector3d::kZAxis.crossProduct(toward);
    // Z × toward vanishes when the view looks along Z, and X is then taken as right. For example,
    // toward (0,−1,0) gives across (1,0,0), and up = toward × right comes out as (0,0,1).
    if (across.length() < 1e-9)
        across = AcGeVector3d::kXAxis;
    right = unitOr(across, AcGeVector3d::kXAxis);
    // toward and right are unit length and perpendicular, so up needs no normalising.
    up = toward.crossProduct(right);
}

// m_darkInk is set when the channels of the background sum to 384 or more, that is, on a light
// background. White sums to 765 and sets it; black sums to 0 and clears it.
ProjectedScene::ProjectedScene(AcDbDatabase* db, const ViewSpec& view, GiRgb background)
    : m_styles(db), m_frame(view), m_darkInk(background.r + background.g + background.b >= 3 * 128)
{
    // A light straight from the eye would shade the three faces of a box seen in isometric
    // alike; one a little above and to the left of the eye tells them apart.
    m_light = unitOr(m_frame.toward + m_frame.up * 0.5 - m_frame.right * 0.25, m_frame.toward);
}

// Writes colour, dashes, dash scale and width into item. A hidden layer returns false before item
// is touched, and every caller then drops the primitive. An empty dash pattern is stored as null,
// so renderers need only test the pointer for a continuous line.
bool ProjectedScene::styleFor(const GiTraits& traits, uint16_t color, Item& item)
{
    const LayerStyle& layer = m_styles.layer(traits.layerId);
    if (!layer.visible)
        return false;
    const int32_t rgb = trueColorOf(traits, color, layer);
    if (rgb >= 0)
        setRgb(rgb, 1.0, item);
    else
        setColor(cadhostResolveColorIndex(color, layer.colorIndex), 1.0, item);
    item.dashes = &m_styles.dashes(traits.linetypeId, traits.layerId);
    if (item.dashes->empty())
        item.dashes = nullptr;
    const double dashScale = m_styles.globalLinetypeScale() * traits.linetypeScale;
    // A product that is zero, negative or not finite falls back to 1, so dash lengths stay
    // positive.
    item.dashScale = std::isfinite(dashScale) && dashScale > 0 ? static_cast<float>(dashScale) : 1.0f;
    // By block outside a block, and the default, are the thinnest line.
    const int16_t weight = traits.lineWeight == -1 ? layer.lineWeight : traits.lineWeight;
    // lineWeight −1 takes the layer's weight. Positive weights are hundredths of a millimetre, so
    // 50 becomes 0.5 mm, and zero or negative weights become 0.
    item.widthMm = weight > 0 ? static_cast<float>(weight / 100.0) : 0.0f;
    return true;
}

// The entity's own true colour wins. Otherwise colour 256 (by layer) takes the layer's true
// colour, and any negative result sends the caller on to the colour index.
int32_t ProjectedScene::trueColorOf(const GiTraits& traits, uint16_t color, const LayerStyle& layer)
{
    if (traits.trueColor >= 0)
        return traits.trueColor;
    return color == 256 ? layer.trueColor : -1;
}

// For example, 0xFF8000 at shade 0.5 gives red 0.5, green about 0.25 and blue 0. Faces pass a
// shade below 1 to darken them.
void ProjectedScene::setRgb(int32_t rgb, double shade, Item& item)
{
    item.red = static_cast<float>(((rgb >> 16) & 0xFF) / 255.0 * shade);
    item.green = static_cast<float>(((rgb >> 8) & 0xFF) / 255.0 * shade);
    item.blue = static_cast<float>((rgb & 0xFF) / 255.0 * shade);
}

void ProjectedScene::setColor(uint16_t colorIndex, double shade, Item& item) const
{
    GiRgb rgb = cadhostPaletteColor(colorIndex);
    // Depends on item.kind, so callers set the kind before styling. On a light background index 7
    // becomes black for lines, arcs and text, and grey 170 for faces and shells.
    if (colorIndex == 7 && m_darkInk)
        rgb = item.kind == ItemKind::kFace || item.kind == ItemKind::kShell ? GiRgb{170, 170, 170} : GiRgb{0, 0, 0};
    item.red = static_cast<float>(rgb.r / 255.0 * shade);
    item.green = static_cast<float>(rgb.g / 255.0 * shade);
    item.blue = static_cast<float>(rgb.b / 255.0 * shade);
}

void ProjectedScene::addPoint(ViewPoint p) { m_points.push_back(p); }

// An empty box is marked by min greater than max (1 and 0 initially), so the first point sets both
// corners instead of merging with those placeholder values.
void ProjectedScene::grow(ViewPoint p)
{
    if (isEmpty()) {
        m_minX = m_maxX = p.x;
        m_minY = m_maxY = p.y;
        return;
    }
    m_minX = std::min(m_minX, p.x);
    m_maxX = std::max(m_maxX, p.x);
    m_minY = std::min(m_minY, p.y);
    m_maxY = std::max(m_maxY, p.y);
}

void ProjectedScene::polyline(const GiTraits& traits, uint32_t count, const AcGePoint3d* points,
                              const AcGeVector3d*, int64_t)
{
    Item item;
    item.kind = ItemKind::kPolyline;
    // Fewer than two points, or a hidden layer, draws nothing.
    if (count < 2 || !styleFor(traits, traits.color, item))
        return;
    item.first = static_cast<uint32_t>(m_points.size());
    item.count = count;
    double depth = 0;
    for (uint32_t i = 0; i < count; ++i) {
        ViewPoint p = m_frame.project(points[i]);
        depth += m_frame.depth(points[i]);
        // A non-finite point cuts off the points added so far. Bounds are grown only after the
        // loop, so a rejected polyline leaves no trace.
        if (!isFinite(p)) {
            m_points.resize(item.first);
            return;
        }
        addPoint(p);
    }
    for (uint32_t i = 0; i < count; ++i)
        grow(m_points[item.first + i]);
    // The mean depth of the points is the value paintOrder sorts by.
    item.depth = depth / count;
    m_items.push_back(item);
}

void ProjectedScene::ray(const GiTraits& traits, const AcGePoint3d& base, const AcGeVector3d& direction,
                         bool bothWays)
{
    const ViewPoint along = m_frame.projectVector(direction);
    // Seen end on, it is its base point.
    if (std::hypot(along.x, along.y) < 1e-9) {
        // A two-point polyline at the base draws the end-on ray as a dot, with the same styling.
        const AcGePoint3d dot[2] = {base, base};
        polyline(traits, 2, dot, nullptr, 0);
        return;
    }
    Item item;
    item.kind = ItemKind::kRay;
    const ViewPoint p = m_frame.project(base);
    if (!isFinite(p) || !styleFor(traits, traits.color, item))
        return;
    item.first = static_cast<uint32_t>(m_points.size());
    item.count = 2;
    // extra 1 marks a line unbounded both ways. The second point is a direction, not a position,
    // so it is kept out of the bounds.
    item.extra = bothWays ? 1 : 0;
    item.depth = m_frame.depth(base);
    addPoint(p);
    addPoint(along);
    grow(p);
    m_items.push_back(item);
}

void ProjectedScene::circle(const GiTraits& traits, const AcGePoint3d& center, double radius,
                            const AcGeVector3d& normal)
{
    // A full turn from any vector perpendicular to the unit normal: for a whole circle the start
    // direction does not matter.
    AcGeVector3d n = unitOr(normal, AcGeVector3d::kZAxis);
    circularArc(traits, center, radius, n, n.perpVector(), 2 * kPi, kAcGiArcSimple);
}

void ProjectedScene::circularArc(const GiTraits& traits, const AcGePoint3d& center, double radius,
                                 const AcGeVector3d& normal, const AcGeVector3d& startVector, double sweep,
                                 AcGiArcType arcType)
{
    Item item;
    item.kind = ItemKind::kArc;
    if (!styleFor(traits, traits.color, item))
        return;
    const AcGeVector3d n = unitOr(normal, AcGeVector3d::kZAxis);
    // The start vector is taken in the arc's plane; one along the normal falls back to the
    // normal's own reference direction.
    AcGeVector3d u = unitOr(startVector - n * startVector.dotProduct(n), unitOr(n.perpVector(), AcGeVector3d::kXAxis));
    const AcGeVector3d v = n.crossProduct(u);
    // Projecting both radius vectors keeps a tilted arc as an ellipse: each of its points is c +
    // pu·cos t + pv·sin t.
    const ViewPoint c = m_frame.project(center), pu = m_frame.projectVector(u * radius),
                    pv = m_frame.projectVector(v * radius);
    if (!isFinite(c) || !isFinite(pu) || !isFinite(pv))
        return;
    item.first = static_cast<uint32_t>(m_points.size());
    item.count = 3;
    // A sweep beyond a full turn is clamped to ±2π and so draws as a whole ellipse.
    item.sweep = std::clamp(sweep, -2 * kPi, 2 * kPi);
    item.arcType = static_cast<uint8_t>(arcType);
    item.depth = m_frame.depth(center);
    addPoint(c);
    addPoint(pu);
    addPoint(pv);
    if (std::abs(item.sweep) >= 2 * kPi) {
        // A whole ellipse: its box is exact.
        const double halfWidth = std::hypot(pu.x, pv.x), halfHeight = std::hypot(pu.y, pv.y);
        grow({c.x - halfWidth, c.y - halfHeight});
        grow({c.x + halfWidth, c.y + halfHeight});
        m_items.push_back(item);
        return;
    }
    // Sampled bounds of a part: close enough to fit the view.
    constexpr int kSamples = 32;
    // The 33 samples include both ends, t = 0 and t = sweep. A sector also spans its centre, where
    // its two radii meet.
    for (int i = 0; i <= kSamples; ++i) {
        const double t = item.sweep * i / kSamples;
        grow({c.x + pu.x * std::cos(t) + pv.x * std::sin(t), c.y + pu.y * std::cos(t) + pv.y * std::sin(t)});
    }
    if (arcType == kAcGiArcSector)
        grow(c);
    m_items.push_back(item);
}

void ProjectedScene::text(const GiTraits& traits, const GiText& text)
{
    Item item;
    item.kind = ItemKind::kText;
    // Empty text, or a height that is zero, negative or NaN, draws nothing.
    if (text.message.empty() || !(text.height > 0) || !std::isfinite(text.height) ||
        !styleFor(traits, traits.color, item))
        return;
    const AcGeVector3d n = unitOr(text.normal, AcGeVector3d::kZAxis);
    const AcGeVector3d along =
        unitOr(text.direction - n * text.direction.dotProduct(n), unitOr(n.perpVector(), AcGeVector3d::kXAxis));
    const AcGeVector3d up = n.crossProduct(along);
    // The stored height is a cap height, and dividing by 0.73 gives the em. For example, a height
    // of 2.5 makes an em of about 3.42.
    const double em = text.height / kCapHeightPerEm;
    const double width = (std::isfinite(text.widthFactor) && text.widthFactor > 0) ? text.widthFactor : 1.0;
    // The oblique angle is in radians. It is clamped to ±1.4 so that its tangent stays bounded.
    const double slant = std::isfinite(text.oblique) ? std::tan(std::clamp(text.oblique, -1.4, 1.4)) : 0.0;
    const ViewPoint origin = m_frame.project(text.position);
    const ViewPoint emAlong = m_frame.projectVector(along * (em * width));
    // Glyph space runs downwards; an oblique angle leans the up direction along the baseline.
    const ViewPoint emDown = m_frame.projectVector((up + along * slant) * -em);
    if (!isFinite(origin) || !isFinite(emAlong) || !isFinite(emDown))
        return;
    const std::string utf8 = cadhostToUtf8(text.message);
    item.first = static_cast<uint32_t>(m_points.size());
    item.count = 3;
    // extra and extraCount locate this text's UTF-8 bytes inside m_texts.
    item.extra = static_cast<uint32_t>(m_texts.size());
    item.extraCount = static_cast<uint32_t>(utf8.size());
    item.depth = m_frame.depth(text.position);
    m_texts += utf8;
    addPoint(origin);
    addPoint(emAlong);
    addPoint(emDown);
    // The parallelogram of the two em vectors has area em²·width times the view's foreshortening,
    // and slant leaves that area unchanged. Dividing by width and taking the root gives the em as
    // seen, so face-on text of height 2.5 comes back as 2.5.
    const double capHeight = kCapHeightPerEm * std::sqrt(std::abs(emAlong.x * emDown.y - emAlong.y * emDown.x) / width);
    // Texts whose seen cap height falls below a thousandth of their height, nearly edge-on, do not
    // count as the smallest.
    if (capHeight > 1e-3 * text.height && (m_smallestText == 0 || capHeight < m_smallestText))
        m_smallestText = capHeight;
    // An estimate of the text's box: about 0.6 em per character, cap height above the baseline.
    const double advance = 0.6 * static_cast<double>(text.message.size());
    // Corners lie at 0 and at advance em along the baseline, and at 0 and at cap height upward (a
    // negative count of em down).
    for (double a : {0.0, advance}) {
        for (double d : {0.0, -kCapHeightPerEm}) {
            grow({origin.x + emAlong.x * a + emDown.x * d, origin.y + emAlong.y * a + emDown.y * d});
        }
    }
    m_items.push_back(item);
}

void ProjectedScene::shell(const GiTraits& traits, const GiShell& shell)
{
    // Faces may carry their own colours, so only layer visibility is checked here, not through
    // styleFor.
    const LayerStyle& layer = m_styles.layer(traits.layerId);
    if (!layer.visible)
        return;
    const uint32_t shellIndex = static_cast<uint32_t>(m_items.size()), firstPoint = static_cast<uint32_t>(m_points.size());
    Item outline;
    outline.kind = ItemKind::kShell;
    // The outline item goes first as a placeholder so that the faces follow it. It is completed or
    // removed after the loop.
    m_items.push_back(outline);
    uint16_t outlineColor = 0;
    // at walks faceList, and face counts faces for indexing faceColors.
    uint32_t at = 0, face = 0;
    while (at < shell.faceListSize) {
        // One face: its outer loop and the holes that follow it.
        Item item;
        item.kind = ItemKind::kFace;
        item.first = static_cast<uint32_t>(m_points.size());
        item.extra = static_cast<uint32_t>(m_loopSizes.size());
        const int32_t* outer = shell.faceList + at + 1;
        // A loop is a vertex count followed by that many vertex indices. Loops with a negative
        // count that directly follow a face are its holes.
        const uint32_t outerSize = static_cast<uint32_t>(shell.faceList[at]);
        double depth = 0;
        bool finite = true;
        // For example, faceList {4,0,1,2,3,−3,4,5,6} is one face of 7 points in two loops, with at
        // moving 0, then 5, then 9.
        do {
            const uint32_t size = static_cast<uint32_t>(std::abs(shell.faceList[at]));
            for (uint32_t i = 0; i < size; ++i) {
                const AcGePoint3d& p = shell.vertices[shell.faceList[at + 1 + i]];
                const ViewPoint q = m_frame.project(p);
                finite = finite && isFinite(q);
                addPoint(q);
                depth += m_frame.depth(p);
            }
            m_loopSizes.push_back(size);
            item.count += size;
            ++item.extraCount;
            at += 1 + size;
        } while (at < shell.faceListSize && shell.faceList[at] < 0);

        // Faces seen edge-on cover nothing and are left out. The others are shaded by the angle
        // to a light near the eye (lit on both sides, as winding is not known).
        const AcGeVector3d normal = loopNormal(shell.vertices, outer, outerSize);
        // facing is the cosine between the outer loop's normal and the view direction, and lit is
        // the cosine to the light. The absolute values make both sides count alike.
        const double area = normal.length();
        const double facing = area > 0 ? std::abs(normal.dotProduct(m_frame.toward)) / area : 0.0;
        const double lit = area > 0 ? std::abs(normal.dotProduct(m_light)) / area : 0.0;
        // With per-face colours, each face uses its own index and true colour is not used for that
        // shell.
        const uint16_t color = shell.faceColors ? static_cast<uint16_t>(shell.faceColors[face]) : traits.color;
        const int32_t rgb = shell.faceColors ? -1 : trueColorOf(traits, color, layer);
        // face advances before the rejection test, so faceColors stays indexed by face even when a
        // face is dropped.
        ++face;
        // Non-finite points, or a face seen edge-on (facing below 1e-6), roll back this face's
        // points and loop sizes.
        if (!finite || !std::isfinite(facing) || facing < 1e-6) {
            m_points.resize(item.first);
            m_loopSizes.resize(item.extra);
            continue;
        }
        // Shade runs from 0.35 for a face lit edge-on to 1 for one that faces the light.
        if (rgb >= 0)
            setRgb(rgb, 0.35 + 0.65 * lit, item);
        else
            setColor(cadhostResolveColorIndex(color, layer.colorIndex), 0.35 + 0.65 * lit, item);
        item.depth = depth / item.count;
        for (uint32_t i = 0; i < item.count; ++i)
            grow(m_points[item.first + i]);
        // Only the first kept face sets the outline colour, while no face item follows the
        // placeholder yet.
        if (m_items.size() == shellIndex + 1)
            outlineColor = cadhostResolveColorIndex(color, layer.colorIndex);
        m_items.push_back(item);
    }
    // The reference is taken only now because push_back in the loop may move m_items. addOutline
    // appends only to m_points, so the reference stays valid.
    Item& kept = m_items[shellIndex];
    kept.extraCount = static_cast<uint32_t>(m_items.size()) - shellIndex - 1;
    // When every face is rejected the placeholder is the last item and is popped; no points of the
    // shell remain.
    if (kept.extraCount == 0) {
        m_items.pop_back();
        return;
    }
    setColor(outlineColor, 1.0, kept);
    for (uint32_t i = shellIndex + 1; i < m_items.size(); ++i)
        kept.depth += m_items[i].depth / kept.extraCount;
    addOutline(kept, firstPoint);
}

void ProjectedScene::addOutline(Item& shell, uint32_t firstPoint)
{
    // The principal axis of the shell's face corners on the view plane: its outline runs along
    // it through their middle, from the least to the most far along, and its width is their
    // spread across it. For a tube that is the centre line and the diameter.
    const uint32_t count = static_cast<uint32_t>(m_points.size()) - firstPoint;
    // The points from firstPoint on are exactly those of the kept faces, because rejected faces
    // were rolled back.
    const ViewPoint* p = m_points.data() + firstPoint;
    double cx = 0, cy = 0;
    for (uint32_t i = 0; i < count; ++i) {
        cx += p[i].x;
        cy += p[i].y;
    }
    cx /= count;
    cy /= count;
    double sxx = 0, sxy = 0, syy = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const double dx = p[i].x - cx, dy = p[i].y - cy;
        sxx += dx * dx;
        sxy += dx * dy;
        syy += dy * dy;
    }
    // Half the angle of (2·sxy, sxx−syy) is the direction of widest spread. Points spread along
    // the x axis give sxy 0 and an angle of 0.
    const double angle = 0.5 * std::atan2(2 * sxy, sxx - syy);
    const ViewPoint along{std::cos(angle), std::sin(angle)}, across{-along.y, along.x};
    double lo = INFINITY, hi = -INFINITY, left = INFINITY, right = -INFINITY;
    for (uint32_t i = 0; i < count; ++i) {
        const double dx = p[i].x - cx, dy = p[i].y - cy;
        const double a = dx * along.x + dy * along.y, b = dx * across.x + dy * across.y;
        lo = std::min(lo, a);
        hi = std::max(hi, a);
        left = std::min(left, b);
        right = std::max(right, b);
    }
    // middle recentres the line across the axis, since the centroid need not lie midway between
    // the extremes.
    const double middle = (left + right) / 2;
    shell.across = right - left;
    // The two outline points go after the faces' points, and first now refers to them rather than
    // to the faces.
    shell.first = static_cast<uint32_t>(m_points.size());
    shell.count = 2;
    for (double a : {lo, hi})
        addPoint({cx + along.x * a + across.x * middle, cy + along.y * a + across.y * middle});
}

// Non-shell items, faces included, go in unchanged. A shell below a pixel, for example 0.5 units
// across at 1 pixel per unit, goes in alone and i skips its extraCount faces. A wider shell is
// left out, and its faces go in.
std::vector<uint32_t> ProjectedScene::paintOrder(double pixelsPerUnit) const
{
    std::vector<uint32_t> order;
    order.reserve(m_items.size());
    for (uint32_t i = 0; i < m_items.size(); ++i) {
        const Item& item = m_items[i];
        if (item.kind != ItemKind::kShell) {
            order.push_back(i);
        } else if (item.across * pixelsPerUnit < 1) {
            order.push_back(i);
            i += item.extraCount;
        }
    }
    // A smaller depth is farther, so ascending order paints far items first. stable_sort keeps
    // drawing order among equal depths.
    const auto farther = [this](uint32_t a, uint32_t b) { return m_items[a].depth < m_items[b].depth; };
    if (!std::is_sorted(order.begin(), order.end(), farther))
        std::stable_sort(order.begin(), order.end(), farther);
    return order;
}
