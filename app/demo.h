#pragma once
#include <string>

class Console;

// Builds the sample sprinkler layout through the module's interface, saves it as a drawing file
// and as DXF, opens both again and checks them against the original, renders plan and isometric
// pictures, prints the listing and a one-line summary. Answers the program's exit status.
int runDemo(Console& console, const std::string& outDir);
