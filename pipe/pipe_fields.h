#pragma once
#include <variant>

#include "pipe/pipe_record.h"

// A reference to one field of the record. The field's type decides its filer call: 16-bit
// values, enumerations (32-bit, filed as their low 16 bits), doubles, bools, points, vectors,
// texts, and hard or soft pointers.
using PipeFieldRef = std::variant<int16_t PipeRecord::*, int32_t PipeRecord::*, double PipeRecord::*,
                                  bool PipeRecord::*, AcGePoint3d PipeRecord::*, AcGeVector3d PipeRecord::*,
                                  wchar_t* PipeRecord::*, AcDbHardPointerId PipeRecord::*,
                                  AcDbSoftPointerId PipeRecord::*>;

template <class... Handlers>
struct FieldVisitor : Handlers... {
    using Handlers::operator()...;
};
template <class... Handlers>
FieldVisitor(Handlers...) -> FieldVisitor<Handlers...>;
