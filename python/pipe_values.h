#pragma once
#include <pybind11/pybind11.h>

#include "app/pipe_field_table.h"

class AcDbDatabase;

// Pipe field values in Python's types: bool, int, float, points and vectors as (x, y, z)
// tuples, str, and objects as their handle text ("2A") or None.
pybind11::object valueToPython(const PipeFieldValue& value);
// The Python value as a value of the kind the field holds now; TypeError when it is not one.
// Handles are looked up in db (eUnknownHandle when there is no such object).
PipeFieldValue valueFromPython(const pybind11::handle& value, const PipeFieldValue& kind, AcDbDatabase* db);

// Points and vectors from any sequence of two or three numbers (z defaults to 0).
AcGePoint3d pointFromPython(const pybind11::handle& value, const char* what);
AcGeVector3d vectorFromPython(const pybind11::handle& value, const char* what);
// The number, or ValueError for an infinity or NaN, which no drawing can hold.
double finite(double value, const char* what);
pybind11::tuple pointToPython(const AcGePoint3d& p);
