/*
 * Turns drawn primitives into a proxy-graphics byte stream. Each primitive first runs applyTraits,
 * which writes attribute commands only for traits that differ from the last ones written. Its
 * payload then sits between begin(), which reserves the stream head on first use and a size word
 * per command, and end(), which pads the command and patches that size in. takeStream() finally
 * fills the head with the total size and command count. The writer keeps a reference to the
 * tables, so they must outlive it.
 */
#include "host/gi/proxy_graphics_writer.h"

#include <cstring>

#include "host/gi/proxy_graphics_format.h"
#include "host/gi/regen.h"
#include "host/ut/wide_format.h"

using namespace proxy_graphics;

// A string ends with a zero and is padded with zeros to whole 32-bit words.
void ProxyGraphicsWriter::putString(const std::string& utf8)
{
    const uint32_t zeros = 0;
    m_stream.put(utf8.c_str(), utf8.size() + 1);
    // The outer % 4 gives no padding when already aligned: "ab" written at offset 8 ends at 11 and
    // gets one zero byte, while an end at 12 gets none.
    m_stream.put(&zeros, (4 - m_stream.size() % 4) % 4);
}

void ProxyGraphicsWriter::begin(int32_t type)
{
    // The head stays zero until takeStream fills it, so takeStream must come after the last
    // command.
    if (m_stream.size() == 0) {
        const uint8_t head[kStreamHeadSize] = {};
        m_stream.put(head, sizeof head);  // filled in by takeStream()
    }
    // Remembers where the size word lies so that end() can overwrite the placeholder.
    m_commandStart = m_stream.size();
    putInt32(0);  // the size, filled in by end()
    putInt32(type);
}

void ProxyGraphicsWriter::end()
{
    const uint32_t zeros = 0;
    // Padding is measured from the command's start: a 30-byte command gets two zero bytes and a
    // recorded size of 32.
    m_stream.put(&zeros, (4 - (m_stream.size() - m_commandStart) % 4) % 4);
    int32_t size = static_cast<int32_t>(m_stream.size() - m_commandStart);
    std::memcpy(m_stream.data() + m_commandStart, &size, 4);
    ++m_commandCount;
}

void ProxyGraphicsWriter::applyTraits(const GiTraits& traits)
{
    // m_color starts empty, so the first primitive always writes a colour and later ones only on a
    // change.
    if (m_color != traits.color) {
        m_color = traits.color;
        begin(kColor);
        putInt32(traits.color);
        end();
    }
    // A record the tables do not hold (none set) keeps the one in force.
    int32_t layer = m_tables.layerIndex(traits.layerId);
    // m_layer also starts empty, so the first layer the tables know is always written.
    if (layer >= 0 && m_layer != layer) {
        m_layer = layer;
        begin(kLayer);
        putInt32(layer);
        end();
    }
    int32_t linetype = m_tables.linetypeIndex(traits.linetypeId);
    if (linetype >= 0 && m_linetype != linetype) {
        m_linetype = linetype;
        begin(kLinetype);
        putInt32(linetype);
        end();
    }
    // m_marker starts at 0, so primitives with marker 0 write no marker command until another
    // marker has been set.
    if (m_marker != traits.marker) {
        m_marker = traits.marker;
        begin(kMarker);
        putInt32(static_cast<int32_t>(traits.marker));
        end();
    }
    // Each primitive calls applyTraits once, so this counts primitives only; takeStream uses it to
    // give an empty stream.
    ++m_primitives;
}

void ProxyGraphicsWriter::polyline(const GiTraits& traits, uint32_t count, const AcGePoint3d* points,
                                   const AcGeVector3d*, int64_t)
{
    applyTraits(traits);
    // The normal and sub-entity marker parameters are dropped; only the count and the points are
    // written.
    begin(kPolyline);
    putInt32(static_cast<int32_t>(count));
    for (uint32_t i = 0; i < count; ++i)
        putPoint(points[i].x, points[i].y, points[i].z);
    end();
}

void ProxyGraphicsWriter::circle(const GiTraits& traits, const AcGePoint3d& center, double radius,
                                 const AcGeVector3d& normal)
{
    applyTraits(traits);
    begin(kCircle);
    putPoint(center.x, center.y, center.z);
    putDouble(radius);
    putPoint(normal.x, normal.y, normal.z);
    end();
}

void ProxyGraphicsWriter::circularArc(const GiTraits& traits, const AcGePoint3d& center, double radius,
                                      const AcGeVector3d& normal, const AcGeVector3d& startVector, double sweep,
                                      AcGiArcType arcType)
{
    applyTraits(traits);
    begin(kCircularArc);
    putPoint(center.x, center.y, center.z);
    putDouble(radius);
    putPoint(normal.x, normal.y, normal.z);
    putPoint(startVector.x, startVector.y, startVector.z);
    putDouble(sweep);
    putInt32(static_cast<int32_t>(arcType));
    end();
}

void ProxyGraphicsWriter::text(const GiTraits& traits, const GiText& text)
{
    applyTraits(traits);
    std::string message = cadhostToUtf8(text.message);
    // Plain text carries height, width, oblique and then the string; styled text puts the string
    // first and adds length, raw flag, tracking, flags and fonts.
    begin(text.styled ? kStyledText : kText);
    putPoint(text.position.x, text.position.y, text.position.z);
    putPoint(text.normal.x, text.normal.y, text.normal.z);
    putPoint(text.direction.x, text.direction.y, text.direction.z);
    if (!text.styled) {
        putDouble(text.height);
        putDouble(text.widthFactor);
        putDouble(text.oblique);
        putString(message);
        end();
        return;
    }
    putString(message);
    // The length is the UTF-8 byte count without the terminating zero.
    putInt32(static_cast<int32_t>(message.size()));
    putInt32(text.raw ? 1 : 0);
    putDouble(text.height);
    putDouble(text.widthFactor);
    putDouble(text.oblique);
    putDouble(1.0);  // tracking: none
    for (int flag = 0; flag < 5; ++flag)
        putInt32(0);  // backwards, upside down, vertical, underlined, overlined
    // An empty font from the tables falls back to "txt".
    putString(m_tables.textFont().empty() ? std::string("txt") : m_tables.textFont());
    putString({});  // no big font
    end();
}

void ProxyGraphicsWriter::shell(const GiTraits& traits, const GiShell& shell)
{
    applyTraits(traits);
    begin(kShell);
    // Points and the face list go out as they lie in memory: three doubles a point, the list's
    // 32-bit entries in order.
    static_assert(sizeof(AcGePoint3d) == 3 * sizeof(double), "a point is three doubles");
    putInt32(static_cast<int32_t>(shell.vertexCount));
    m_stream.put(shell.vertices, shell.vertexCount * sizeof(AcGePoint3d));
    putInt32(static_cast<int32_t>(shell.faceListSize));
    m_stream.put(shell.faceList, shell.faceListSize * sizeof(int32_t));
    uint32_t loops = 0, edges = 0;
    // Each face list entry is a count, possibly negative, followed by that many entries;
    // {3,0,1,2,-3,3,4,5} gives 2 loops and 6 edges.
    for (uint32_t i = 0; i < shell.faceListSize;) {
        int32_t count = shell.faceList[i];
        uint32_t size = static_cast<uint32_t>(count < 0 ? -static_cast<int64_t>(count) : count);
        ++loops;
        edges += size;
        i += 1 + size;
    }
    // Readers count one colour per loop (holes too) and per loop edge: colours go out only where
    // those counts are the shell's own.
    const bool edgeColors = shell.edgeColors && shell.edgeCount == edges;
    const bool faceColors = shell.faceColors && shell.faceCount == loops;
    // Each colour block is a flag word, followed by the colours only when the flag is set.
    putInt32(edgeColors ? kShellDataHasColors : 0);
    if (edgeColors)
        putColors(shell.edgeColors, edges);
    putInt32(faceColors ? kShellDataHasColors : 0);
    if (faceColors)
        putColors(shell.faceColors, loops);
    putInt32(0);  // no vertex data
    end();
}

// Colour indices widen to 32 bits.
void ProxyGraphicsWriter::putColors(const short* colors, uint32_t count)
{
    // append makes room for every colour at once; memcpy stores each widened value without needing
    // aligned access.
    uint8_t* out = m_stream.append(count * sizeof(int32_t));
    for (uint32_t i = 0; i < count; ++i) {
        const int32_t color = colors[i];
        std::memcpy(out + i * sizeof(int32_t), &color, sizeof color);
    }
}

std::vector<uint8_t> ProxyGraphicsWriter::takeStream()
{
    // With no primitive drawn the buffer, head included, is discarded and nothing is returned.
    if (m_primitives == 0)
        return {};
    // The total is the whole stream, head included, and the count covers attribute commands as
    // well as primitives.
    int32_t total = static_cast<int32_t>(m_stream.size());
    int32_t count = static_cast<int32_t>(m_commandCount);
    std::memcpy(m_stream.data(), &total, 4);
    std::memcpy(m_stream.data() + 4, &count, 4);
    return m_stream.take();
}

std::vector<uint8_t> cadhostEncodeSaveAsGraphics(AcDbEntity* entity, const ProxyGraphicsTables& tables)
{
    ProxyGraphicsWriter writer(tables);
    // A failed save-as graphics pass discards anything already written.
    if (cadhostSaveAsGraphics(entity, writer) != Acad::eOk)
        return {};
    return writer.takeStream();
}
