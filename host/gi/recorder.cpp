/*
 * Keeps a copy of every primitive drawn, in call order, for tests to inspect. beginEntity sets the
 * entity and viewport that add() stamps on each later call, so it must come before an entity's
 * primitives. add() also copies the traits, and each primitive method then fills only the fields
 * of its kind. count() and clear() work over the kept list.
 */
#include "host/gi/recorder.h"

#include <algorithm>

void RecordingSink::beginEntity(AcDbObjectId entityId, int viewportIndex)
{
    m_entityId = entityId;
    m_viewportIndex = viewportIndex;
}

RecordedCall& RecordingSink::add(RecordedCall::Kind kind, const GiTraits& traits)
{
    // The reference stays valid only until the next add, because vector growth moves elements, so
    // each method fills it at once.
    RecordedCall& call = m_calls.emplace_back();
    call.kind = kind;
    call.color = traits.color;
    call.trueColor = traits.trueColor;
    call.layerId = traits.layerId;
    call.linetypeId = traits.linetypeId;
    call.lineWeight = traits.lineWeight;
    call.marker = traits.marker;
    call.entityId = m_entityId;
    call.viewportIndex = m_viewportIndex;
    return call;
}

void RecordingSink::polyline(const GiTraits& traits, uint32_t count, const AcGePoint3d* points,
                             const AcGeVector3d* normal, int64_t subEntityMarker)
{
    RecordedCall& call = add(RecordedCall::kPolyline, traits);
    // The points are copied, so the record does not depend on the caller's buffer.
    call.points.assign(points, points + count);
    // hasNormal tells a polyline with no normal apart from one whose normal equals the default
    // vector.
    call.hasNormal = normal != nullptr;
    if (normal)
        call.normal = *normal;
    call.subEntityMarker = subEntityMarker;
}

void RecordingSink::circle(const GiTraits& traits, const AcGePoint3d& center, double radius,
                           const AcGeVector3d& normal)
{
    RecordedCall& call = add(RecordedCall::kCircle, traits);
    call.center = center;
    call.radius = radius;
    call.normal = normal;
}

void RecordingSink::circularArc(const GiTraits& traits, const AcGePoint3d& center, double radius,
                                const AcGeVector3d& normal, const AcGeVector3d& startVector, double sweep,
                                AcGiArcType arcType)
{
    RecordedCall& call = add(RecordedCall::kArc, traits);
    call.center = center;
    call.radius = radius;
    call.normal = normal;
    call.startVector = startVector;
    call.sweep = sweep;
    call.arcType = arcType;
}

void RecordingSink::text(const GiTraits& traits, const GiText& text)
{
    RecordedCall& call = add(RecordedCall::kText, traits);
    call.text.assign(text.message);
    call.position = text.position;
    call.normal = text.normal;
    call.direction = text.direction;
    call.height = text.height;
    call.width = text.widthFactor;
    call.oblique = text.oblique;
    call.styled = text.styled;
    call.raw = text.raw;
}

void RecordingSink::shell(const GiTraits& traits, const GiShell& shell)
{
    RecordedCall& call = add(RecordedCall::kShell, traits);
    call.points.assign(shell.vertices, shell.vertices + shell.vertexCount);
    call.faceList.assign(shell.faceList, shell.faceList + shell.faceListSize);
    // Colours are copied only when given, leaving the vectors empty otherwise; edgeCount and
    // faceCount are used as given, without checking them against the face list.
    if (shell.edgeColors)
        call.edgeColors.assign(shell.edgeColors, shell.edgeColors + shell.edgeCount);
    if (shell.faceColors)
        call.faceColors.assign(shell.faceColors, shell.faceColors + shell.faceCount);
}

size_t RecordingSink::count(RecordedCall::Kind kind) const
{
    // A linear scan over every kept call.
    return static_cast<size_t>(
        std::count_if(m_calls.begin(), m_calls.end(), [kind](const RecordedCall& c) { return c.kind == kind; }));
}
