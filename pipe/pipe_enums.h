#pragma once
#include <cstdint>

// The pipe's enumerations: 32-bit in memory, filed as 16-bit values. Only the values are fixed;
// the enumerator names say what the module does with them.

enum visibleE : int32_t {
    kLabelHidden = 0,
    kLabelShown = 1,
    kLabelFollowsDrawing = 2,  // the drawing-wide setting decides
};

enum Line_MainE : int32_t {
    kLineKind1 = 1,  // a main: colour of layer SPRKDAT1, global main diameters
    kLineKind2 = 2,  // a branch line, the default: colour of layer SPRKDAT2
    kLineKind3 = 3,
    kLineKind5 = 5,
    kLineKind6 = 6,  // hidden when the project says FSC_INVISIBLE
};

enum istbmE : int32_t {
    kNotTbm = 0,
    kTbm = 1,
};

enum isrnE : int32_t {
    kPlainPipe = 0,
    kRiserNipple = 1,
    kDropNipple = 2,
    kUpNipple = 3,
    kTwinRiserNipple = 7,
    kTwinDropNipple = 8,
    kTwinUpNipple = 9,
};

enum elDetMethE : int32_t {
    kElevationDefault = 0,
};

enum overrideE : int32_t {
    kLengthFromGeometry = 0,
    kLengthByUser = 1,
};

enum textColorE : int32_t {
    kTextColorByBlock = 0,
    kTextColorWhite = 7,
    kTextColorByLayer = 256,
};

enum drawModeE : int32_t {
    kViewportDraw = 0,
    kWorldDraw = 1,
    kSaveAsDraw = 2,
};

// Risers are drawn and edited as riser-nipple symbols in plan.
inline bool isRiserKind(int32_t isRN)
{
    return isRN == 1 || isRN == 3 || isRN == 2 || isRN == 7 || isRN == 9 || isRN == 8;
}
