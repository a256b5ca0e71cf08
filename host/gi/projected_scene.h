#pragma once
#include <string>
#include <vector>

#include "host/gi/layer_styles.h"
#include "host/gi/palette.h"
#include "host/gi/sink.h"
#include "host/gi/view.h"

// A point or a vector on the view plane, in drawing units: x to the right, y up.
struct ViewPoint {
    double x = 0, y = 0;
};

// The camera of an orthographic view: right and up span the view plane, toward points from the
// target to the camera (a larger depth is nearer).
struct ViewFrame {
    explicit ViewFrame(const ViewSpec& view);
    ViewPoint project(const AcGePoint3d& p) const { return {p.asVector().dotProduct(right), p.asVector().dotProduct(up)}; }
    ViewPoint projectVector(const AcGeVector3d& v) const { return {v.dotProduct(right), v.dotProduct(up)}; }
    double depth(const AcGePoint3d& p) const { return p.asVector().dotProduct(toward); }

    AcGeVector3d right, up, toward;
};

// What a renderer draws: every visible primitive projected on the view plane, with its depth,
// resolved colour and dash pattern, in flat arrays (one entry per primitive, points shared).
class ProjectedScene : public Sink {
public:
    // A shell is one kShell item followed by its faces: the shell's outline stands for them on a
    // page where the shell is below a pixel across.
    enum class ItemKind : uint8_t { kPolyline, kArc, kShell, kFace, kText, kRay };
    struct Item {
        double depth = 0;
        double sweep = 0;   // arc: radians, counter-clockwise about the normal
        double across = 0;  // shell: its width on the view plane, across the line of its outline
        const std::vector<double>* dashes = nullptr;  // null: continuous
        float dashScale = 1;                       // LTSCALE times the entity's linetype scale
        float widthMm = 0;                         // lineweight on paper; 0 the thinnest line
        uint32_t first = 0;                        // into points()
        uint32_t count = 0;
        uint32_t extra = 0;       // face: first loop in loopSizes(); text: offset in texts(); ray: 1 both ways
        uint32_t extraCount = 0;  // face: loops; text: bytes; shell: the face items after it
        float red = 0, green = 0, blue = 0;
        ItemKind kind = ItemKind::kPolyline;
        uint8_t arcType = 0;
    };

    // Primitives on layers that are off or frozen are left out; a true colour goes before the
    // colour index (an entity's own, or its layer's when it is by layer); colour 7 is drawn dark
    // on a light background and light on a dark one.
    ProjectedScene(AcDbDatabase* db, const ViewSpec& view, GiRgb background);

    void polyline(const GiTraits& traits, uint32_t count, const AcGePoint3d* points, const AcGeVector3d* normal,
                  int64_t subEntityMarker) override;
    void circle(const GiTraits& traits, const AcGePoint3d& center, double radius, const AcGeVector3d& normal) override;
    void circularArc(const GiTraits& traits, const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
                     const AcGeVector3d& startVector, double sweep, AcGiArcType arcType) override;
    void text(const GiTraits& traits, const GiText& text) override;
    void shell(const GiTraits& traits, const GiShell& shell) override;
    // Only its base point counts towards the bounds; the painter clips the rest to the page.
    void ray(const GiTraits& traits, const AcGePoint3d& base, const AcGeVector3d& direction, bool bothWays) override;

    const std::vector<Item>& items() const { return m_items; }
    // Polyline: its points. Arc: centre, then the radius vectors at angle 0 and 90 degrees.
    // Shell: the two ends of its outline, the segment through the middle along its length. Ray:
    // its base, then its direction on the view plane.
    // Face: its loops one after the other. Text: origin, then the view vectors of one em along
    // the baseline and one em down the glyphs.
    const std::vector<ViewPoint>& points() const { return m_points; }
    const std::vector<uint32_t>& loopSizes() const { return m_loopSizes; }
    const std::string& texts() const { return m_texts; }
    // The box around everything, on the view plane.
    bool isEmpty() const { return m_minX > m_maxX; }
    ViewPoint boundsMin() const { return {m_minX, m_minY}; }
    ViewPoint boundsMax() const { return {m_maxX, m_maxY}; }
    // The cap height of the smallest text as it lies on the view plane (foreshortened texts by
    // the square root of their projected area); 0 without text.
    double smallestText() const { return m_smallestText; }
    // The item indices to paint at a scale, from far to near; equal depths keep drawing order.
    // A shell below a pixel across is its outline alone, any other shell its faces alone.
    // Nothing is sorted when the depths already rise in drawing order (a plan of flat
    // entities at one elevation).
    std::vector<uint32_t> paintOrder(double pixelsPerUnit) const;

    // The cap height of the font as a share of its em.
    static constexpr double kCapHeightPerEm = 0.73;

private:
    // The style of a primitive, or false when its layer hides it.
    bool styleFor(const GiTraits& traits, uint16_t color, Item& item);
    void setColor(uint16_t colorIndex, double shade, Item& item) const;
    // The true colour a primitive is drawn in, or -1 for its colour index.
    static int32_t trueColorOf(const GiTraits& traits, uint16_t color, const LayerStyle& layer);
    static void setRgb(int32_t rgb, double shade, Item& item);
    void addPoint(ViewPoint p);
    void addOutline(Item& shell, uint32_t firstPoint);
    void grow(ViewPoint p);

    LayerStyleCache m_styles;
    ViewFrame m_frame;
    AcGeVector3d m_light;
    bool m_darkInk;
    std::vector<Item> m_items;
    std::vector<ViewPoint> m_points;
    std::vector<uint32_t> m_loopSizes;
    std::string m_texts;
    double m_minX = 1, m_minY = 1, m_maxX = 0, m_maxY = 0;
    double m_smallestText = 0;
};
