#pragma once
#include <string>
#include <vector>

class Document;
class ziruzUvod;

// Every field of a pipe by its name, for scripts: set through the pipe's own setter (so derived
// fields follow as they do for any caller) and read back through its getter.
void setPipeField(Document& document, ziruzUvod& pipe, const std::string& field, const std::string& value);
std::string getPipeField(const ziruzUvod& pipe, const std::string& field);
std::vector<std::string> pipeFieldNames();
