#pragma once
#include <string>
#include <vector>

#include "app/pipe_field_table.h"
#include "host/rx/error_status.h"

class Document;
class ziruzUvod;

// Every field of a pipe by its name, for scripts: set through the pipe's own setter (so derived
// fields follow as they do for any caller) and read back through its getter. Values are checked
// against the field's type and range before the setter sees them (a ScriptError otherwise).
Acad::ErrorStatus setPipeField(Document& document, ziruzUvod& pipe, const std::string& field, const std::string& value);
std::string getPipeField(const ziruzUvod& pipe, const std::string& field);
// A field's value as get shows it.
std::string valueToWord(const PipeFieldValue& value);
// Why the pipe ignored the value just set (a field the module derives), or empty.
std::string ignoredPipeField(const ziruzUvod& pipe, const std::string& field);

struct PipeFieldInfo {
    std::string name;
    std::string type;     // with its range
    std::string meaning;
};
std::vector<PipeFieldInfo> pipeFields();
