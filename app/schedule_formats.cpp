/*
 * Formats a Schedule as CSV, JSON or Markdown from one description per table: a list of Columns,
 * each a name and a function that turns a row into a Cell. The Cell's kind decides how each format
 * spells it: CSV quotes and guards text, JSON leaves numbers bare, writes null for non-finite ones
 * and true or false for flags, Markdown escapes pipe characters. Column names with a length carry
 * the schedule's units as a suffix, so length_in when units is "in".
 */
#include "app/schedule_formats.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "app/pipe_schedule.h"

namespace {
// A cell is text, a number or a yes/no; each format writes them its way.
struct Cell {
    enum Kind { kText, kNumber, kMissing, kFlag };  // kMissing: a number that is not finite
    std::string text;
    Kind kind = kText;
};

Cell number(double v)
{
    if (!std::isfinite(v))
        return {"", Cell::kMissing};
    char text[64];
    std::snprintf(text, sizeof text, "%.10g", v);
    return {text, Cell::kNumber};
}
Cell count(size_t n) { return {std::to_string(n), Cell::kNumber}; }
Cell text(const std::string& t) { return {t, Cell::kText}; }
// Flags are stored as yes/no text so CSV and Markdown print them as they are; jsonValue maps them
// back to true and false.
Cell flag(bool on) { return {on ? "yes" : "no", Cell::kFlag}; }

// Each table is described once, as columns, and every format walks the same description.
template <class Row>
struct Column {
    std::string name;
    std::function<Cell(const Row&)> cell;
};

// The order of this list is the order of CSV fields, JSON keys and Markdown columns alike.
std::vector<Column<ScheduleRow>> pipeColumns(const std::string& units)
{
    return {
        {"handle", [](const ScheduleRow& r) { return text(r.handle); }},
        {"kind", [](const ScheduleRow& r) { return text(r.kind); }},
        {"size", [](const ScheduleRow& r) { return text(r.size); }},
        {"diameter_in", [](const ScheduleRow& r) { return number(r.diameter); }},
        {"length_" + units, [](const ScheduleRow& r) { return number(r.length); }},
        {"length_text", [](const ScheduleRow& r) { return text(r.lengthText); }},
        {"cut_length_" + units, [](const ScheduleRow& r) { return number(r.cutLength); }},
        {"cut_length_text", [](const ScheduleRow& r) { return text(r.cutLengthText); }},
        {"start_end_prep", [](const ScheduleRow& r) { return text(r.startPrep); }},
        {"end_end_prep", [](const ScheduleRow& r) { return text(r.endPrep); }},
        {"pipe_type", [](const ScheduleRow& r) { return text(r.pipeType); }},
        {"section", [](const ScheduleRow& r) { return text(r.section); }},
        {"layer", [](const ScheduleRow& r) { return text(r.layer); }},
        {"hydraulic_error", [](const ScheduleRow& r) { return flag(r.hydraulicError); }},
    };
}

std::vector<Column<ScheduleTotal>> totalColumns(const std::string& units)
{
    return {
        {"kind", [](const ScheduleTotal& t) { return text(t.kind); }},
        {"size", [](const ScheduleTotal& t) { return text(t.size); }},
        {"diameter_in", [](const ScheduleTotal& t) { return number(t.diameter); }},
        {"pieces", [](const ScheduleTotal& t) { return count(t.pieces); }},
        {"cuts", [](const ScheduleTotal& t) { return count(t.cuts); }},
        {"length_" + units, [](const ScheduleTotal& t) { return number(t.length); }},
        {"length_text", [](const ScheduleTotal& t) { return text(t.lengthText); }},
        {"order_length_" + units, [](const ScheduleTotal& t) { return number(t.orderLength); }},
        {"order_length_text", [](const ScheduleTotal& t) { return text(t.orderLengthText); }},
    };
}

std::string csvCell(const Cell& c)
{
    std::string t = c.text;
    // Only text cells get the apostrophe, so the number -2.5 stays a number while the text "-2" is
    // written '-2.
    if (c.kind == Cell::kText && !t.empty() && std::string("=+-@\t\r").find(t[0]) != std::string::npos)
        t = "'" + t;
    // A cell is quoted only when it holds a comma, quote or line break, and inner quotes are
    // doubled: a"b becomes "a""b".
    if (t.find_first_of(",\"\r\n") == std::string::npos)
        return t;
    std::string quoted = "\"";
    for (char ch : t)
        quoted += ch == '"' ? std::string("\"\"") : std::string(1, ch);
    return quoted + "\"";
}

template <class Row>
void csvTable(std::string& out, const std::vector<Column<Row>>& columns, const std::vector<Row>& rows)
{
    // Header first, then one line per row, each ended by CRLF; with no rows only the header is
    // written.
    for (size_t i = 0; i < columns.size(); ++i)
        out += (i ? "," : "") + columns[i].name;
    out += "\r\n";
    for (const Row& row : rows) {
        for (size_t i = 0; i < columns.size(); ++i)
            out += (i ? "," : "") + csvCell(columns[i].cell(row));
        out += "\r\n";
    }
}

std::string jsonString(const std::string& t)
{
    std::string out = "\"";
    for (unsigned char ch : t) {
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += static_cast<char>(ch);
        } else if (ch < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", ch);
            out += escape;
        } else {
            out += static_cast<char>(ch);
        }
    }
    return out + "\"";
}

std::string jsonValue(const Cell& c)
{
    switch (c.kind) {
    case Cell::kNumber:
        return c.text;
    case Cell::kMissing:
        return "null";
    case Cell::kFlag:
        return c.text == "yes" ? "true" : "false";
    default:
        return jsonString(c.text);
    }
}

template <class Row>
void jsonTable(std::string& out, const char* name, const std::vector<Column<Row>>& columns, const std::vector<Row>& rows)
{
    out += std::string("  \"") + name + "\": [";
    // A comma goes before every row but the first; a table with no rows prints as "name": [] on
    // one line.
    for (size_t r = 0; r < rows.size(); ++r) {
        out += r ? ",\n    {" : "\n    {";
        for (size_t i = 0; i < columns.size(); ++i) {
            out += (i ? ", " : "") + jsonString(columns[i].name) + ": " + jsonValue(columns[i].cell(rows[r]));
        }
        out += "}";
    }
    out += rows.empty() ? "]" : "\n  ]";
}

std::string markdownCell(const Cell& c)
{
    std::string out;
    for (char ch : c.text) {
        // Line breaks become spaces so a cell never splits its table row; a pipe is escaped so it
        // is not read as a column border.
        if (ch == '|')
            out += "\\|";
        else if (ch == '\n' || ch == '\r')
            out += ' ';
        else
            out += ch;
    }
    return out;
}

template <class Row>
void markdownTable(std::string& out, const std::vector<Column<Row>>& columns, const std::vector<Row>& rows)
{
    // rule collects one |--- per column, the separator row Markdown needs under the header.
    std::string rule;
    for (const auto& column : columns) {
        out += "| " + column.name + " ";
        rule += "|---";
    }
    out += "|\n" + rule + "|\n";
    for (const Row& row : rows) {
        for (const auto& column : columns)
            out += "| " + markdownCell(column.cell(row)) + " ";
        out += "|\n";
    }
}
}  // namespace

std::string scheduleCsv(const Schedule& s)
{
    // The mark is written once, ahead of the pipes' header; the extra CRLF after the first table
    // leaves the empty line before the totals.
    std::string out = "\xEF\xBB\xBF";
    csvTable(out, pipeColumns(s.units), s.rows);
    out += "\r\n";
    csvTable(out, totalColumns(s.units), s.totals);
    return out;
}

std::string scheduleJson(const Schedule& s)
{
    std::string out = "{\n  \"units\": " + jsonString(s.units) + ",\n";
    jsonTable(out, "pipes", pipeColumns(s.units), s.rows);
    out += ",\n";
    jsonTable(out, "totals", totalColumns(s.units), s.totals);
    return out + "\n}\n";
}

std::string scheduleMarkdown(const Schedule& s)
{
    std::string out = "## Pipes\n\n";
    markdownTable(out, pipeColumns(s.units), s.rows);
    out += "\n## Totals per kind and size\n\n";
    markdownTable(out, totalColumns(s.units), s.totals);
    // Any units other than "in" are labelled millimetres.
    out += "\nLengths in " + std::string(s.units == "in" ? "inches" : "millimetres") +
           "; the order length is the sum of the cut lengths.\n";
    return out;
}
