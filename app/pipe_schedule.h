#pragma once
#include <string>
#include <vector>

class AcDbDatabase;

// The pipes of a drawing as data: one row per pipe of model space, and totals per kind and
// size. Lengths are in drawing units (inches when USERR1 is at most 1, else millimetres); the
// texts are the labels' own, made by the pipe from the number.
struct ScheduleRow {
    std::string handle;  // #2C
    std::string kind;  // main, branch line, kind N, or a riser code (RN, DN, UP, TWIN_RN, ...)
    std::string size;  // the nominal size text of the size table
    double diameter = 0;
    double length = 0;
    std::string lengthText;
    double cutLength = 0;
    std::string cutLengthText;
    std::string startPrep, endPrep, pipeType, section, layer;
    bool hydraulicError = false;
};

struct ScheduleTotal {
    std::string kind;
    std::string size;
    double diameter = 0;
    size_t pieces = 0;
    size_t cuts = 0;             // pieces with a cut length above 0
    double length = 0;           // sum of the lengths
    std::string lengthText;
    double orderLength = 0;      // length to order: sum of the cut lengths
    std::string orderLengthText;
};

struct Schedule {
    std::string units;  // "in" or "mm"
    std::vector<ScheduleRow> rows;
    std::vector<ScheduleTotal> totals;  // by kind in order of first appearance, then larger sizes first
};

// The drawing must be the working one (the texts follow its units and rounding setting).
Schedule makeSchedule(AcDbDatabase* db);
