#pragma once
#include <string>
#include <vector>

#include "host/gi/sink.h"

// One primitive as it was drawn, with the traits in force. Fields a kind does not use keep
// their defaults.
struct RecordedCall {
    enum Kind { kPolyline, kCircle, kArc, kText, kShell };
    Kind kind = kPolyline;

    // Traits and origin.
    uint16_t color = 256;
    int32_t trueColor = -1;  // 0xRRGGBB, or -1
    AcDbObjectId layerId;
    AcDbObjectId linetypeId;
    int16_t lineWeight = -1;  // hundredths of a millimetre; -1 by layer, -2 by block
    int64_t marker = 0;
    AcDbObjectId entityId;
    int viewportIndex = -1;  // -1: save-as graphics

    // Polyline vertices or shell vertices.
    std::vector<AcGePoint3d> points;
    bool hasNormal = false;  // a polyline given a normal
    int64_t subEntityMarker = -1;

    // Circle and arc (normal also for polyline and text).
    AcGePoint3d center;
    double radius = 0.0;
    AcGeVector3d normal;
    AcGeVector3d startVector;
    double sweep = 0.0;
    AcGiArcType arcType = kAcGiArcSimple;

    // Text.
    std::wstring text;
    AcGePoint3d position;
    AcGeVector3d direction;
    double height = 0.0;
    double width = 1.0;
    double oblique = 0.0;
    bool styled = false;
    bool raw = false;

    // Shell.
    std::vector<int32_t> faceList;
    std::vector<short> edgeColors;  // empty when none were given
    std::vector<short> faceColors;
};

// A back end that keeps every call, for tests.
class RecordingSink : public Sink {
public:
    void beginEntity(AcDbObjectId entityId, int viewportIndex) override;
    void polyline(const GiTraits& traits, uint32_t count, const AcGePoint3d* points, const AcGeVector3d* normal,
                  int64_t subEntityMarker) override;
    void circle(const GiTraits& traits, const AcGePoint3d& center, double radius, const AcGeVector3d& normal) override;
    void circularArc(const GiTraits& traits, const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
                     const AcGeVector3d& startVector, double sweep, AcGiArcType arcType) override;
    void text(const GiTraits& traits, const GiText& text) override;
    void shell(const GiTraits& traits, const GiShell& shell) override;

    const std::vector<RecordedCall>& calls() const { return m_calls; }
    size_t count(RecordedCall::Kind kind) const;
    void clear() { m_calls.clear(); }

private:
    RecordedCall& add(RecordedCall::Kind kind, const GiTraits& traits);

    std::vector<RecordedCall> m_calls;
    AcDbObjectId m_entityId;
    int m_viewportIndex = -1;
};
