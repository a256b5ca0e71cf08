#pragma once
// The proxy-graphics stream that DXF and drawing files carry for entities of custom classes, so
// that readers without the class still draw them. Little-endian throughout: a head of the total
// byte count and the command count (int32 each), then commands, each an int32 size (head
// included), an int32 type and a payload padded to 4 bytes. docs/file-format.md lists the payloads.
#include <cstddef>
#include <cstdint>

namespace proxy_graphics {

inline constexpr size_t kStreamHeadSize = 8;
inline constexpr size_t kCommandHeadSize = 8;

enum CommandType : int32_t {
    kCircle = 2,
    kCircularArc = 4,
    kPolyline = 6,
    kShell = 9,
    kText = 10,
    kStyledText = 11,
    kColor = 14,
    kLayer = 16,
    kLinetype = 18,
    kMarker = 19,
};

// Bit 0 of a shell's edge or face data flags: one colour (int32) per edge or face follows.
inline constexpr uint32_t kShellDataHasColors = 1;

}  // namespace proxy_graphics
