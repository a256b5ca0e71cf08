#pragma once
#include <string>

class AcDbDatabase;

// The program's one-shot commands on drawing files. Each answers the exit status and reports
// a failure as one line on standard error naming the file and the cause; none changes its input.
int runListCommand(const std::string& drawing);
// The listing of every entity of model space that is not erased; false without a model space.
bool listDrawing(AcDbDatabase* db);
int runConvertCommand(const std::string& in, const std::string& out);
// Prints what the audit finds; exit status 0 when the drawing is sound (proxies are noted, not
// faults), 1 when anything is damaged, unreadable or dangling.
int runAuditCommand(const std::string& drawing);
