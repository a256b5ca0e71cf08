#pragma once
#include <string>

// The program's one-shot commands on drawing files. Each answers the exit status and reports
// a failure as one line on standard error naming the file and the cause; none changes its input.
int runListCommand(const std::string& drawing);
int runConvertCommand(const std::string& in, const std::string& out);
int runRenderCommand(const std::string& drawing, const std::string& view, const std::string& out, int width,
                     int height);
