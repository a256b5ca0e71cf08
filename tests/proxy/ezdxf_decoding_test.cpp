// ezdxf, an independent reader, decodes the proxy graphics our DXF documents carry into the very
// primitives the pipe drew for its save-as graphics.
#include <cmath>
#include <numbers>
#include <sstream>

#include "host/ut/wide_format.h"
#include "proxy_fixture.h"

namespace {

// One primitive as the decoding script prints it. color starts at 256, and values collects every
// number in printed order.
struct DecodedPrimitive {
    std::string kind, layer, linetype, text;
    int color = 256;
    std::vector<double> values;
};

// Splits at most parts - 1 times, so the last field keeps any further separators: split("a|b|c",
// '|', 2) gives "a" and "b|c". With fewer separators than that, the result is shorter than parts.
std::vector<std::string> split(const std::string& line, char separator, size_t parts)
{
    std::vector<std::string> out;
    size_t at = 0;
    while (out.size() + 1 < parts) {
        size_t next = line.find(separator, at);
        if (next == std::string::npos)
            break;
        out.push_back(line.substr(at, next - at));
        at = next + 1;
    }
    out.push_back(line.substr(at));
    return out;
}

// Primitives per entity, in file order.
std::vector<std::vector<DecodedPrimitive>> parseDecoded(const std::string& output)
{
    std::vector<std::vector<DecodedPrimitive>> entities;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        // An ENTITY| line opens a new entity. Lines before the first one, and lines with fewer
        // than five fields, are skipped.
        if (line.rfind("ENTITY|", 0) == 0) {
            entities.emplace_back();
            continue;
        }
        if (entities.empty())
            continue;
        // The fields are kind, layer, color, linetype, space-separated numbers and an optional
        // text. The limit of six fields lets the text itself contain |.
        std::vector<std::string> f = split(line, '|', 6);
        if (f.size() < 5)
            continue;
        DecodedPrimitive p;
        p.kind = f[0];
        p.layer = f[1];
        p.color = std::stoi(f[2]);
        p.linetype = f[3];
        std::istringstream numbers(f[4]);
        for (double v; numbers >> v;)
            p.values.push_back(v);
        if (f.size() > 5)
            p.text = f[5];
        entities.back().push_back(std::move(p));
    }
    return entities;
}

std::string upper(std::wstring text)
{
    // Uppercases the UTF-8 bytes one at a time, so linetype names from the script and from the
    // database compare without regard to case.
    std::string out = cadhostToUtf8(text);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

double degrees(double radians) { return radians * 180.0 / std::numbers::pi; }

// An angle's difference from another, either way round the circle.
double angleGap(double a, double b)
{
    // fmod of the absolute difference lies in [0, 360), and the smaller of it and its complement
    // is the gap: 350 and 10 give d = 340 and a gap of 20.
    double d = std::fmod(std::abs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

void appendPoint(std::vector<double>& out, const AcGePoint3d& p) { out.insert(out.end(), {p.x, p.y, p.z}); }

// What ezdxf should print for one recorded call: its kind and numbers (angles separately).
DecodedPrimitive expectedFor(const RecordedCall& call)
{
    // Numbers are appended in the order the script prints them. Arc and text angles are in
    // degrees, and the comparison treats them modulo 360.
    DecodedPrimitive p;
    p.color = call.color;
    switch (call.kind) {
    case RecordedCall::kPolyline:
        p.kind = "POLYLINE";
        for (const AcGePoint3d& pt : call.points)
            appendPoint(p.values, pt);
        break;
    case RecordedCall::kCircle:
        p.kind = "CIRCLE";
        appendPoint(p.values, call.center);
        p.values.insert(p.values.end(), {call.radius, call.normal.x, call.normal.y, call.normal.z});
        break;
    case RecordedCall::kArc: {
        p.kind = "ARC";
        appendPoint(p.values, call.center);
        // The start angle is the direction of startVector in the XY plane, and the end is start
        // plus the sweep. A start vector of (0, 1) and a sweep of pi/2 give 90 and 180, and the
        // end may exceed 360.
        double start = degrees(std::atan2(call.startVector.y, call.startVector.x));
        p.values.insert(p.values.end(), {call.radius, start, start + degrees(call.sweep), call.normal.x,
                                         call.normal.y, call.normal.z});
        break;
    }
    case RecordedCall::kText:
        p.kind = "TEXT";
        appendPoint(p.values, call.position);
        // Rotation comes from the direction vector and obliquing from the stored angle, both in
        // degrees, after height and width.
        p.values.insert(p.values.end(), {call.height, call.width, degrees(std::atan2(call.direction.y, call.direction.x)),
                                         degrees(call.oblique)});
        p.text = cadhostToUtf8(call.text);
        break;
    case RecordedCall::kShell:
        p.kind = "SHELL";
        // faceList holds, for each face, a vertex count followed by that many indices into points.
        // i skips the count and its indices while face counts faces, so 3,0,1,2,4,... is a
        // triangle and then a quad. Each face prints its count, its color (256 when there are no
        // face colors) and its vertices' coordinates.
        for (size_t i = 0, face = 0; i < call.faceList.size(); ++face) {
            int32_t count = call.faceList[i];
            p.values.push_back(count);
            p.values.push_back(call.faceColors.empty() ? 256 : call.faceColors[face]);
            for (int32_t k = 1; k <= count; ++k)
                appendPoint(p.values, call.points[static_cast<size_t>(call.faceList[i + static_cast<size_t>(k)])]);
            i += 1 + static_cast<size_t>(count);
        }
        break;
    }
    return p;
}

struct PipeCase {
    const char* name;
    int pipeMode;  // 0: centre line only; 1: with the tube
    isrnE kind;
    short symbol;
};

}  // namespace

TEST_F(ProxyGraphicsTest, EzdxfDecodesEveryKindOfPipeIntoTheSaveAsPrimitives)
{
    const PipeCase cases[] = {
        {"plain", 0, kPlainPipe, 0},         {"tube", 1, kPlainPipe, 0},      {"riser-symbol-0", 1, kRiserNipple, 0},
        {"riser-symbol-1", 1, kRiserNipple, 1}, {"riser-symbol-2", 1, kRiserNipple, 2},
        {"riser-symbol-3", 1, kRiserNipple, 3}, {"riser-invalid-symbol", 1, kRiserNipple, 7},
    };
    for (const PipeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Setup runs again at the start of each case, before that case's display mode and pipes
        // are set.
        SetUp();
        pipeDisplaySettings().pipeMode = c.pipeMode;
        // Two pipes, so that each entity's stream is found in its own place.
        AcDbObjectId ids[2];
        if (c.kind == kPlainPipe) {
            ids[0] = addPipe(AcGePoint3d(0, 0, 120), AcGePoint3d(240, 0, 120), 2.0, kLineKind2);
            ids[1] = addPipe(AcGePoint3d(10, -20, 0), AcGePoint3d(110, 60, 40), 4.0, kLineKind1);
        } else {
            ids[0] = addRiser(AcGePoint3d(100, 200, 0), c.kind, c.symbol);
            ids[1] = addRiser(AcGePoint3d(-50, 30, 10), c.kind, c.symbol);
        }
        std::string file = writeDxf(std::string(c.name) + ".dxf");
        int status = 0;
        // The script prints one ENTITY line for each entity and then its primitives. A nonzero
        // exit status fails the case and shows the output.
        std::string output = run("/usr/bin/python3 " CADHOST_SOURCE_DIR "/tests/proxy/ezdxf_proxy_graphics.py '" +
                                     file + "' ZIRUZUVOD",
                                 &status);
        ASSERT_EQ(status, 0) << output;
        std::vector<std::vector<DecodedPrimitive>> decoded = parseDecoded(output);
        // Decoded entities are matched with ids by position, so the file must list the two pipes
        // in the order they were added.
        ASSERT_EQ(decoded.size(), 2u) << output;
        for (size_t e = 0; e < 2; ++e) {
            // The recorder captures the calls the pipe makes for its save-as graphics. The
            // script's output must match them one for one and in order.
            std::vector<RecordedCall> recorded = saveAs(ids[e]);
            ASSERT_FALSE(recorded.empty());
            ASSERT_EQ(decoded[e].size(), recorded.size()) << output;
            size_t shells = 0;
            for (size_t i = 0; i < recorded.size(); ++i) {
                SCOPED_TRACE("primitive " + std::to_string(i));
                const DecodedPrimitive& got = decoded[e][i];
                DecodedPrimitive want = expectedFor(recorded[i]);
                shells += recorded[i].kind == RecordedCall::kShell;
                EXPECT_EQ(got.kind, want.kind);
                EXPECT_EQ(got.color, want.color);
                EXPECT_EQ(got.layer, cadhostToUtf8(recordName(recorded[i].layerId)));
                // Linetype names are compared in uppercase on both sides, while layer names must
                // match exactly.
                EXPECT_EQ(upper(cadhostFromUtf8(got.linetype)), upper(recordName(recorded[i].linetypeId)));
                EXPECT_EQ(got.text, want.text);
                ASSERT_EQ(got.values.size(), want.values.size());
                for (size_t k = 0; k < want.values.size(); ++k) {
                    // Values 4 and 5 of an ARC are its start and end angles, and value 5 of a TEXT
                    // is its rotation. These are compared around the circle within 1e-6 degrees,
                    // and all other values within a relative 1e-9.
                    bool angle = (want.kind == "ARC" && (k == 4 || k == 5)) || (want.kind == "TEXT" && k == 5);
                    if (angle)
                        EXPECT_LT(angleGap(got.values[k], want.values[k]), 1e-6) << "value " << k;
                    else
                        EXPECT_NEAR(got.values[k], want.values[k], 1e-9 * (1 + std::abs(want.values[k])))
                            << "value " << k;
                }
            }
            // Exactly one shell is drawn with pipe mode 1, and none with the centre line only.
            EXPECT_EQ(shells, c.pipeMode == 1 ? 1u : 0u) << "the tube is drawn with the 3D body on";
        }
    }
}
