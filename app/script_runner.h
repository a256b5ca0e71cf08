#pragma once
#include <string>
#include <vector>

class Console;
class Document;

// Runs a command script (docs/commands.md) on the document: one command per line, each one undo
// group. The first error stops the run and is reported as one line "SCRIPT:LINE: cause"; what
// was saved before it stays, nothing after it runs. outDir is where relative output files go;
// it is made when missing.
int runScript(Console& console, Document& document, const std::string& scriptPath, const std::string& outDir);
// Runs one command line; a ScriptError says what is wrong with it. where names the line in
// warnings ("SCRIPT:LINE").
void runCommand(Console& console, Document& document, const std::vector<std::string>& words,
                const std::string& outDir, const std::string& where);
