#pragma once
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "host/db/object_id.h"
#include "host/ge/point3d.h"
#include "host/rx/error_status.h"

class ziruzUvod;

// A pipe field's value as its accessor takes and gives it: switches, whole numbers (shorts,
// enumerations, colours, the pipe number), numbers, points, vectors, texts and object ids.
using PipeFieldValue = std::variant<bool, long, double, AcGePoint3d, AcGeVector3d, std::wstring, AcDbObjectId>;

// Every field of a pipe by its name, read through the pipe's getter and written through its
// setter, so derived fields follow as they do for any caller. A value of the wrong kind, or a
// whole number outside [low, high], is refused with eInvalidInput before the setter runs: the
// range is what the field's type and its filing keep (enumerations are filed in 16 bits).
struct PipeField {
    const char* name;
    const char* type;     // for people, with its range
    const char* meaning;  // what the field does
    long low, high;       // whole-number fields only
    PipeFieldValue (*get)(const ziruzUvod& pipe);
    Acad::ErrorStatus (*set)(ziruzUvod& pipe, const PipeFieldValue& value);  // null: read only
};

const std::vector<PipeField>& pipeFieldTable();
const PipeField* findPipeField(std::string_view name);
