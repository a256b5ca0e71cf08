#pragma once
#include <stdexcept>
#include <string>

#include <pybind11/pybind11.h>

#include "host/rx/error_status.h"

// A host status other than eOk, on its way to Python as cadhost.Error.
struct HostError : std::runtime_error {
    HostError(Acad::ErrorStatus status, const std::string& what);
    Acad::ErrorStatus status;
};

// Raises the status as a HostError naming what failed; eOk passes.
void check(Acad::ErrorStatus status, const std::string& what);

// Adds cadhost.Error to the module and turns every HostError into one.
void registerHostError(pybind11::module_& m);
