#pragma once
#include <string>

struct Schedule;

// The schedule as a spreadsheet opens it (UTF-8 with a byte-order mark, CRLF lines): the pipes'
// table, an empty line, the totals' table. Handles are written as scripts name them, #2C, so no
// spreadsheet takes one for a number; a text cell that a spreadsheet would take for a formula
// (starting with = + - @) gets a leading apostrophe.
std::string scheduleCsv(const Schedule& schedule);
// {"units": ..., "pipes": [...], "totals": [...]}
std::string scheduleJson(const Schedule& schedule);
// Two Markdown tables.
std::string scheduleMarkdown(const Schedule& schedule);
