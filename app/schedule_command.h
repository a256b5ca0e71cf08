#pragma once
#include <string>

class Console;

struct ScheduleOptions {
    std::string drawing;
    std::string format = "csv";  // csv, json or md
    std::string output;          // standard output when empty
};

// cadhost schedule: the pipe schedule of a drawing (docs/commands.md).
int runScheduleCommand(Console& console, const ScheduleOptions& options);
