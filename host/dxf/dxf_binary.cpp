/*
 * Turns a binary DXF file into the equivalent text DXF so that one text reader can handle both.
 * Each group's code picks how its value is stored through kindOf. The version in the header
 * decides whether codes take one byte or two. Values are read with memcpy at any alignment and
 * printed as text, each group becoming a code line followed by a value line. Any group cut short
 * by the end of the data stops the conversion with its byte offset.
 */
#include "host/dxf/dxf_binary.h"

#include <cstring>
#include <string_view>

#include "host/dxf/dxf_hex.h"
#include "host/dxf/dxf_text.h"

namespace dxf {
namespace {

// sizeof counts the string's terminating zero, so kMarkSize covers the mark plus that zero byte,
// and the full check compares the zero too.
constexpr char kMark[] = "AutoCAD Binary DXF\r\n\x1a";  // and a zero byte: 22 bytes in all
constexpr size_t kMarkSize = sizeof kMark;

// How a binary file holds the value of each group code.
enum class Kind { kText, kInt16, kInt32, kInt64, kDouble, kBool, kBinary };

// The ranges are tried in order and the first match wins. For example, 1071 is caught as a 32-bit
// integer before the double range 1010–1059 is tested, and any code no range covers is text.
Kind kindOf(int code)
{
    auto in = [code](int from, int to) { return code >= from && code <= to; };
    if (in(310, 319) || code == 1004)
        return Kind::kBinary;
    if (in(60, 79) || in(170, 179) || in(270, 289) || in(370, 389) || in(400, 409) || in(1060, 1070))
        return Kind::kInt16;
    if (in(90, 99) || in(420, 459) || code == 1071)
        return Kind::kInt32;
    if (in(160, 169))
        return Kind::kInt64;
    if (in(10, 59) || in(110, 149) || in(210, 239) || in(460, 469) || in(1010, 1059))
        return Kind::kDouble;
    if (in(290, 299))
        return Kind::kBool;
    return Kind::kText;
}

// Copying the bytes allows unaligned reads from the file buffer, where a pointer cast would not.
template <class T>
T load(const char* p)
{
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

// Before AC1009 ended, group codes took one byte (255 escaping a two-byte code).
bool oneByteCodes(std::string_view data)
{
    // Only the first 1024 bytes are searched, since the version variable sits near the start of
    // the header.
    size_t at = data.substr(0, 1024).find("$ACADVER");
    if (at == std::string_view::npos)
        return true;
    size_t version = data.find("AC", at + 8);
    // A plain string comparison orders these names by number, because they share the AC prefix and
    // have six characters. For example, AC1012 sorts above AC1009 and so means two-byte codes.
    // When no version is found, the file is treated as old.
    return version == std::string_view::npos || data.substr(version, 6) <= "AC1009";
}

}  // namespace

bool looksBinary(const char* data, size_t size)
{
    // Only the 18 letters of the mark are compared, so a file cut off inside the mark still counts
    // as binary and binaryToText then reports the damage.
    return size >= 18 && std::memcmp(data, kMark, 18) == 0;
}

bool binaryToText(const char* data, size_t size, std::string& text, std::string& problem)
{
    // The full check, zero byte included, comes before any group is read.
    if (size < kMarkSize || std::memcmp(data, kMark, kMarkSize) != 0) {
        problem = "offset 0: the binary DXF mark is incomplete: the file is truncated or damaged";
        return false;
    }
    const bool shortCodes = oneByteCodes(std::string_view(data, size));
    text.clear();
    // Hexadecimal doubles the size of binary chunks, so twice the input is a first guess at the
    // output size.
    text.reserve(size * 2);
    size_t at = kMarkSize;
    auto fail = [&](size_t offset, const std::string& cause) {
        problem = "offset " + std::to_string(offset) + ": " + cause;
        return false;
    };
    char number[kMaxCodeLine + kMaxNumberText];
    while (at < size) {
        const size_t start = at;
        int code = 0;
        if (shortCodes) {
            code = static_cast<unsigned char>(data[at++]);
            // In the one-byte form, 255 is an escape: the real code follows as a 16-bit number, so
            // codes above 254 can still be written.
            if (code == 255) {
                if (size - at < 2)
                    return fail(start, "the file ends inside a group code: it is truncated");
                code = load<int16_t>(data + at);
                at += 2;
            }
        } else {
            if (size - at < 2)
                return fail(start, "the file ends inside a group code: it is truncated");
            code = load<int16_t>(data + at);
            at += 2;
        }
        appendCode(text, code);
        // Checks against the bytes left, written as a subtraction so that a large count cannot
        // overflow past the end.
        auto need = [&](size_t n) { return size - at >= n; };
        switch (kindOf(code)) {
        case Kind::kBinary: {
            // The length byte itself has to be present before it can be read, and then that many
            // bytes must follow it.
            if (!need(1) || !need(1 + static_cast<unsigned char>(data[at])))
                return fail(start, "the file ends inside group " + std::to_string(code) + ": it is truncated");
            size_t length = static_cast<unsigned char>(data[at++]);
            size_t from = text.size();
            // Each byte becomes two hex digits written straight into the grown string; a
            // three-byte chunk, for example, adds six characters.
            text.resize(from + 2 * length);
            writeHex(text.data() + from, reinterpret_cast<const uint8_t*>(data + at), length);
            at += length;
            break;
        }
        case Kind::kText: {
            // Text values end at a zero byte; without one, the text runs off the end of the data.
            const char* end = static_cast<const char*>(std::memchr(data + at, 0, size - at));
            if (!end)
                return fail(start, "the text of group " + std::to_string(code) + " has no end: the file is truncated");
            // Line breaks inside a value become the two-character sequences ^J and ^M, so the
            // value stays on one line of the text output.
            for (const char* p = data + at; p < end; ++p) {
                if (*p == '\n')
                    text += "^J";
                else if (*p == '\r')
                    text += "^M";
                else
                    text += *p;
            }
            // Skips past the terminating zero.
            at = static_cast<size_t>(end - data) + 1;
            break;
        }
        default: {
            // Sizes are indexed by the order of Kind: text 0, int16 2, int32 4, int64 8, double 8,
            // bool 1. Binary chunks never reach this branch.
            static constexpr size_t kSizes[] = {0, 2, 4, 8, 8, 1};
            Kind kind = kindOf(code);
            size_t n = kSizes[static_cast<int>(kind)];
            if (!need(n))
                return fail(start, "the file ends inside group " + std::to_string(code) + ": it is truncated");
            char* end = number;
            switch (kind) {
            case Kind::kInt16: end = writeInt(number, load<int16_t>(data + at)); break;
            case Kind::kInt32: end = writeInt(number, load<int32_t>(data + at)); break;
            case Kind::kInt64: end = writeInt(number, load<int64_t>(data + at)); break;
            case Kind::kDouble: end = writeDouble(number, load<double>(data + at)); break;
            // Only bool is left here: its single byte is printed as a number, such as 0 or 1.
            default: end = writeInt(number, static_cast<unsigned char>(data[at])); break;
            }
            text.append(number, static_cast<size_t>(end - number));
            at += n;
            break;
        }
        }
        // The newline ends each group's value line.
        text += '\n';
    }
    return true;
}

}  // namespace dxf
