#pragma once
#include <string>

class AcDbDatabase;
class Console;

// The program's one-shot commands on drawing files. Each answers the exit status and reports
// a failure as one line on standard error naming the file and the cause; none changes its input.
int runListCommand(Console& console, const std::string& drawing);
// The listing of every entity of model space that is not erased; false without a model space.
bool listDrawing(AcDbDatabase* db);
int runConvertCommand(Console& console, const std::string& in, const std::string& out);
// Prints what the audit finds; exit status 0 when the drawing is sound (proxies are noted, not
// faults), 1 when anything is damaged, unreadable or dangling.
int runAuditCommand(Console& console, const std::string& drawing);
