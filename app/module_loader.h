#pragma once
#include <string>

// Loads the pipe module through the host's dynamic linker, as a host does at start-up. The module
// is looked for in CADHOST_MODULE_DIR, then beside the program (or the Python module) and one
// folder up.
bool loadPipeModule(std::string* error);
