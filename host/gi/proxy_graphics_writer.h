#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "host/gi/proxy_graphics_tables.h"
#include "host/gi/sink.h"
#include "host/ut/byte_buffer.h"

// A back end that writes what is drawn as a proxy-graphics stream (proxy_graphics_format.h).
// Colour, layer, linetype and selection marker go out as attribute commands before the first
// primitive and again whenever they change. Polylines go out without their normal, which a
// world-coordinate polyline does not need.
class ProxyGraphicsWriter : public Sink {
public:
    explicit ProxyGraphicsWriter(const ProxyGraphicsTables& tables) : m_tables(tables) {}

    void polyline(const GiTraits& traits, uint32_t count, const AcGePoint3d* points, const AcGeVector3d* normal,
                  int64_t subEntityMarker) override;
    void circle(const GiTraits& traits, const AcGePoint3d& center, double radius, const AcGeVector3d& normal) override;
    void circularArc(const GiTraits& traits, const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
                     const AcGeVector3d& startVector, double sweep, AcGiArcType arcType) override;
    void text(const GiTraits& traits, const GiText& text) override;
    void shell(const GiTraits& traits, const GiShell& shell) override;

    // Primitives written so far (attribute commands not counted).
    uint32_t primitiveCount() const { return m_primitives; }
    // The whole stream, handed over once; empty when nothing was drawn, so that entities without
    // graphics carry none.
    std::vector<uint8_t> takeStream();

private:
    void applyTraits(const GiTraits& traits);
    void begin(int32_t type);
    void end();
    // Values go out in the host's byte order, which is the stream's (little-endian).
    void putInt32(int32_t value) { m_stream.putValue(value); }
    void putDouble(double value) { m_stream.putValue(value); }
    void putPoint(double x, double y, double z)
    {
        const double xyz[3] = {x, y, z};
        m_stream.putValue(xyz);
    }
    void putString(const std::string& utf8);
    void putColors(const short* colors, uint32_t count);

    const ProxyGraphicsTables& m_tables;
    // The stream's head, then the commands: taking the stream copies nothing. The first room
    // holds a pipe's tube and centre line.
    ByteBuffer m_stream{2048};
    size_t m_commandStart = 0;
    uint32_t m_commandCount = 0;
    uint32_t m_primitives = 0;
    std::optional<uint16_t> m_color;
    std::optional<int32_t> m_layer, m_linetype;
    int64_t m_marker = 0;  // readers start from marker 0
};

// Encodes the save-as graphics of an entity open for read; empty when it draws nothing.
class AcDbEntity;
std::vector<uint8_t> cadhostEncodeSaveAsGraphics(AcDbEntity* entity, const ProxyGraphicsTables& tables);
