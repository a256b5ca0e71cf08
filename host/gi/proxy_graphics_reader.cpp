/*
 * Decodes a proxy-graphics byte stream into a list of RecordedCall entries and replays them
 * through AcGi geometry. cadhostDecodeProxyGraphics checks the stream and command heads, bounds
 * each command's payload with a PayloadReader, and hands it to a StreamDecoder. The StreamDecoder
 * keeps the current colour, layer, linetype and marker as state and stamps them onto each geometry
 * call it records. Any failure clears the calls, so decoding yields either the whole stream or
 * nothing. cadhostDrawProxyGraphics decodes fully and only then replays, setting the traits before
 * each call.
 */
#include "host/gi/proxy_graphics_reader.h"

#include <cmath>
#include <cstring>
#include <string>

#include "host/gi/common_draw.h"
#include "host/gi/proxy_graphics_format.h"
#include "host/gi/shell_topology.h"
#include "host/gi/text_style.h"
#include "host/ut/wide_format.h"

using namespace proxy_graphics;

namespace {

// Reads one command's payload; every read past its end fails and leaves the reader failed.
class PayloadReader {
public:
    PayloadReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    bool ok() const { return m_ok; }
    // A failed reader reports nothing left, so size checks against remaining() fail as well.
    size_t remaining() const { return m_ok ? m_size - m_pos : 0; }

    // After a failure every read gives 0, so callers check ok() once after a run of reads.
    int32_t int32()
    {
        int32_t v = 0;
        take(&v, 4);
        return v;
    }
    double real()
    {
        double v = 0;
        take(&v, 8);
        return v;
    }
    AcGePoint3d point()
    {
        double x = real(), y = real(), z = real();
        return AcGePoint3d(x, y, z);
    }
    AcGeVector3d vector()
    {
        double x = real(), y = real(), z = real();
        return AcGeVector3d(x, y, z);
    }
    // Zero-terminated, then padded to 4 bytes.
    std::string string()
    {
        if (!m_ok)
            return {};
        // The terminator must lie inside the payload; a string that runs to the end fails the
        // reader.
        const void* zero = std::memchr(m_data + m_pos, 0, m_size - m_pos);
        if (!zero) {
            m_ok = false;
            return {};
        }
        size_t length = static_cast<size_t>(static_cast<const uint8_t*>(zero) - (m_data + m_pos));
        std::string out(reinterpret_cast<const char*>(m_data + m_pos), length);
        size_t next = m_pos + length + 1;
        // Rounds the position after the terminator up to a multiple of 4 from the payload start.
        // For example, 5 characters put next at 6, which rounds to 8.
        next += (4 - next % 4) % 4;
        m_pos = next > m_size ? m_size : next;  // padding may be left off at the very end
        return out;
    }

private:
    void take(void* out, size_t n)
    {
        // Comparing the bytes left with n, rather than m_pos + n with m_size, cannot overflow.
        if (!m_ok || m_size - m_pos < n) {
            m_ok = false;
            return;
        }
        std::memcpy(out, m_data + m_pos, n);  // the host is little-endian, as the stream is
        m_pos += n;
    }

    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
    bool m_ok = true;
};

bool finite(const AcGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
bool finite(const AcGeVector3d& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class StreamDecoder {
public:
    StreamDecoder(const ProxyGraphicsTables& tables, const GiTraits& initial, std::vector<RecordedCall>& calls)
        : m_tables(tables), m_traits(initial), m_calls(calls)
    {
    }

    // False on the first command that does not read.
    bool command(int32_t type, PayloadReader& in)
    {
        switch (type) {
        case kColor: {
            int32_t color = in.int32();
            // A colour outside 0..256 is ignored and keeps the previous colour without failing the
            // command.
            if (color >= 0 && color <= 256)
                m_traits.color = static_cast<uint16_t>(color);
            return in.ok();
        }
        case kLayer:
        case kLinetype: {
            // The int32 is an index resolved through the tables. An index that gives a null id
            // leaves the current layer or linetype.
            AcDbObjectId id = type == kLayer ? m_tables.layerAt(in.int32()) : m_tables.linetypeAt(in.int32());
            if (!id.isNull())
                (type == kLayer ? m_traits.layerId : m_traits.linetypeId) = id;
            return in.ok();
        }
        case kMarker:
            m_traits.marker = in.int32();
            return in.ok();
        case kPolyline:
            return polyline(in);
        case kCircle:
            return circle(in);
        case kCircularArc:
            return arc(in);
        case kText:
        case kStyledText:
            return text(in, type == kStyledText);
        case kShell:
            return shell(in);
        default:
            return true;  // a command this host does not draw
        }
    }

private:
    // Each recorded call takes the traits set by earlier commands, so the order of commands
    // matters.
    RecordedCall& add(RecordedCall::Kind kind)
    {
        RecordedCall& call = m_calls.emplace_back();
        call.kind = kind;
        call.color = m_traits.color;
        call.layerId = m_traits.layerId;
        call.linetypeId = m_traits.linetypeId;
        call.marker = m_traits.marker;
        return call;
    }

    bool polyline(PayloadReader& in)
    {
        int32_t count = in.int32();
        // Each point takes 24 bytes, so a count larger than the payload can hold fails before any
        // allocation.
        if (!in.ok() || count < 1 || static_cast<size_t>(count) > in.remaining() / 24)
            return false;
        // A call added before a bad point is discarded along with the rest, because the decoder
        // clears calls on failure.
        RecordedCall& call = add(RecordedCall::kPolyline);
        call.points.resize(static_cast<size_t>(count));
        for (AcGePoint3d& p : call.points) {
            p = in.point();
            if (!finite(p))
                return false;
        }
        return in.ok();
    }

    bool circle(PayloadReader& in)
    {
        AcGePoint3d center = in.point();
        double radius = in.real();
        AcGeVector3d normal = in.vector();
        if (!in.ok() || !finite(center) || !finite(normal) || !std::isfinite(radius) || radius <= 0)
            return false;
        RecordedCall& call = add(RecordedCall::kCircle);
        call.center = center;
        call.radius = radius;
        call.normal = normal;
        return true;
    }

    bool arc(PayloadReader& in)
    {
        AcGePoint3d center = in.point();
        double radius = in.real();
        AcGeVector3d normal = in.vector();
        AcGeVector3d start = in.vector();
        double sweep = in.real();
        int32_t arcType = in.int32();
        if (!in.ok() || !finite(center) || !finite(normal) || !finite(start) || !std::isfinite(radius) ||
            radius <= 0 || !std::isfinite(sweep))
            return false;
        RecordedCall& call = add(RecordedCall::kArc);
        call.center = center;
        call.radius = radius;
        call.normal = normal;
        call.startVector = start;
        call.sweep = sweep;
        // Arc types other than sector and chord become simple.
        call.arcType = arcType == kAcGiArcSector || arcType == kAcGiArcChord ? static_cast<AcGiArcType>(arcType)
                                                                             : kAcGiArcSimple;
        return true;
    }

    bool text(PayloadReader& in, bool styled)
    {
        AcGePoint3d position = in.point();
        AcGeVector3d normal = in.vector();
        AcGeVector3d direction = in.vector();
        double height = 0, width = 1, oblique = 0;
        bool raw = false;
        std::string message;
        // The plain form holds height, width and oblique, then the string. The styled form puts
        // the string first and carries further fields.
        if (!styled) {
            height = in.real();
            width = in.real();
            oblique = in.real();
            message = in.string();
        } else {
            message = in.string();
            in.int32();  // the length: the terminator says it
            raw = in.int32() != 0;
            height = in.real();
            width = in.real();
            oblique = in.real();
            in.real();  // tracking
            // Five int32 flags and two strings are read only to reach the end. A payload cut short
            // there fails the whole text.
            for (int flag = 0; flag < 5; ++flag)
                in.int32();
            in.string();  // font file
            in.string();  // big font file
        }
        if (!in.ok() || !finite(position) || !finite(normal) || !finite(direction) || !std::isfinite(height) ||
            !std::isfinite(width) || !std::isfinite(oblique))
            return false;
        RecordedCall& call = add(RecordedCall::kText);
        call.position = position;
        call.normal = normal;
        call.direction = direction;
        call.height = height;
        call.width = width;
        call.oblique = oblique;
        call.text = cadhostFromUtf8(message);
        call.styled = styled;
        call.raw = raw;
        return true;
    }

    bool shell(PayloadReader& in)
    {
        int32_t vertexCount = in.int32();
        // The same 24-bytes-per-point bound as for polylines applies before allocating vertices.
        if (!in.ok() || vertexCount < 1 || static_cast<size_t>(vertexCount) > in.remaining() / 24)
            return false;
        std::vector<AcGePoint3d> vertices(static_cast<size_t>(vertexCount));
        for (AcGePoint3d& p : vertices) {
            p = in.point();
            if (!finite(p))
                return false;
        }
        int32_t listSize = in.int32();
        // Each face-list entry takes 4 bytes.
        if (!in.ok() || listSize < 1 || static_cast<size_t>(listSize) > in.remaining() / 4)
            return false;
        std::vector<int32_t> faceList(static_cast<size_t>(listSize));
        for (int32_t& entry : faceList)
            entry = in.int32();
        ShellTopology topology;
        // The shell is kept only when cadhostCheckShell accepts it and reports at least one face.
        // Its edge count sizes the edge colour list.
        if (!cadhostCheckShell(static_cast<uint32_t>(vertexCount), vertices.data(), static_cast<uint32_t>(listSize),
                               faceList.data(), topology) ||
            topology.faceCount == 0)
            return false;
        // Colours counted as the stream counts them: per loop edge, and per loop (holes too).
        uint32_t loops = 0;
        // Each loop is skipped by 1 plus its absolute count. For example, {4,0,1,2,3,−3,4,5,6}
        // counts 2 loops.
        for (size_t i = 0; i < faceList.size(); i += 1 + static_cast<size_t>(std::llabs(static_cast<int64_t>(faceList[i]))))
            ++loops;
        std::vector<short> edgeColors, faceColors;
        if (!colors(in, topology.edgeCount, edgeColors) || !colors(in, loops, faceColors))
            return false;
        // Vertex data, when present, are not drawn.
        RecordedCall& call = add(RecordedCall::kShell);
        call.points = std::move(vertices);
        call.faceList = std::move(faceList);
        call.edgeColors = std::move(edgeColors);
        // Face colours are kept only when the loop count equals topology.faceCount; otherwise the
        // shell goes out with no face colours.
        if (loops == topology.faceCount)
            call.faceColors = std::move(faceColors);
        return true;
    }

    // One flags word, then the colours when its colour bit is set; other data are not read.
    static bool colors(PayloadReader& in, uint32_t count, std::vector<short>& out)
    {
        if (in.remaining() == 0)
            return true;  // the flags may be left off after the last face
        uint32_t flags = static_cast<uint32_t>(in.int32());
        if (!(flags & kShellDataHasColors))
            return in.ok();
        // The colour list must fit in what is left of the payload before it is sized.
        if (count > in.remaining() / 4)
            return false;
        out.resize(count);
        for (short& c : out) {
            int32_t v = in.int32();
            // A colour outside 0..256 becomes 256.
            c = static_cast<short>(v >= 0 && v <= 256 ? v : 256);
        }
        return in.ok();
    }

    const ProxyGraphicsTables& m_tables;
    GiTraits m_traits;
    std::vector<RecordedCall>& m_calls;
};

// memcpy reads the int32 from any alignment.
int32_t loadInt32(const uint8_t* p)
{
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

}  // namespace

bool cadhostDecodeProxyGraphics(const uint8_t* data, size_t size, const ProxyGraphicsTables& tables,
                                const GiTraits& initial, std::vector<RecordedCall>& calls)
{
    calls.clear();
    // The stream's first int32 must equal its whole byte count.
    if (!data || size < kStreamHeadSize || loadInt32(data) != static_cast<int64_t>(size))
        return false;
    const int32_t commandCount = loadInt32(data + 4);
    if (commandCount < 0)
        return false;
    StreamDecoder decoder(tables, initial, calls);
    size_t pos = kStreamHeadSize;
    int32_t read = 0;
    // Commands are read until the bytes run out; the declared count is checked only afterwards.
    while (pos < size) {
        if (size - pos < kCommandHeadSize) {
            calls.clear();
            return false;
        }
        int32_t commandSize = loadInt32(data + pos);
        int32_t type = loadInt32(data + pos + 4);
        // A command size smaller than its own head, or one reaching past the stream's end, fails
        // the stream.
        if (commandSize < static_cast<int32_t>(kCommandHeadSize) || static_cast<size_t>(commandSize) > size - pos) {
            calls.clear();
            return false;
        }
        // The payload reader sees only this command's bytes, so no command reads into the next
        // one, and an undrawn command is skipped by its size.
        PayloadReader payload(data + pos + kCommandHeadSize, static_cast<size_t>(commandSize) - kCommandHeadSize);
        if (!decoder.command(type, payload)) {
            calls.clear();
            return false;
        }
        pos += static_cast<size_t>(commandSize);
        ++read;
    }
    // The number of commands read must match the count in the head.
    if (read != commandCount) {
        calls.clear();
        return false;
    }
    return true;
}

void cadhostReplayProxyGraphics(const std::vector<RecordedCall>& calls, AcGiCommonDraw& draw)
{
    // The traits are set again before every call, because each call carries the state it was
    // recorded with.
    AcGiSubEntityTraits& traits = draw.subEntityTraits();
    const AcGiGeometry& geometry = *draw.rawGeometry();
    for (const RecordedCall& call : calls) {
        // regenAbort is checked before each call, so replay can stop partway through a long
        // stream.
        if (draw.regenAbort())
            return;
        traits.setColor(call.color);
        traits.setLayer(call.layerId);
        traits.setLineType(call.linetypeId);
        traits.setSelectionMarker(call.marker);
        switch (call.kind) {
        case RecordedCall::kPolyline:
            geometry.polyline(static_cast<uint32_t>(call.points.size()), call.points.data());
            break;
        case RecordedCall::kCircle:
            geometry.circle(call.center, call.radius, call.normal);
            break;
        case RecordedCall::kArc:
            geometry.circularArc(call.center, call.radius, call.normal, call.startVector, call.sweep, call.arcType);
            break;
        case RecordedCall::kText:
            if (call.styled) {
                AcGiTextStyle style;
                style.setTextSize(call.height);
                style.setXScale(call.width);
                style.setObliquingAngle(call.oblique);
                geometry.text(call.position, call.normal, call.direction, call.text.c_str(), -1, call.raw, style);
            } else {
                geometry.text(call.position, call.normal, call.direction, call.height, call.width, call.oblique,
                              call.text.c_str());
            }
            break;
        case RecordedCall::kShell: {
            AcGiEdgeData edges;
            AcGiFaceData faces;
            // The colour arrays point into the call's own vectors, which outlive the shell call.
            if (!call.edgeColors.empty())
                edges.setColors(call.edgeColors.data());
            if (!call.faceColors.empty())
                faces.setColors(call.faceColors.data());
            geometry.shell(static_cast<uint32_t>(call.points.size()), call.points.data(),
                           static_cast<uint32_t>(call.faceList.size()), call.faceList.data(), &edges, &faces);
            break;
        }
        }
    }
}

bool cadhostDrawProxyGraphics(const std::vector<uint8_t>& stream, AcGiCommonDraw& draw)
{
    AcGiContext* context = draw.context();
    // Without a context, the tables are built from a null database.
    ProxyGraphicsTables tables = ProxyGraphicsTables::of(context ? context->database() : nullptr);
    const AcGiSubEntityTraits& current = draw.subEntityTraits();
    // Geometry that comes before any colour, layer or linetype command takes the entity's current
    // traits, while the marker keeps the default of GiTraits.
    GiTraits initial;
    initial.color = current.color();
    initial.layerId = current.layerId();
    initial.linetypeId = current.lineTypeId();
    std::vector<RecordedCall> calls;
    // Decoding finishes before anything is drawn, so a bad stream draws nothing and returns false.
    if (!cadhostDecodeProxyGraphics(stream.data(), stream.size(), tables, initial, calls))
        return false;
    cadhostReplayProxyGraphics(calls, draw);
    return true;
}
