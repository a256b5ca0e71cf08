/*
 * Splits the program's text into answers, written straight to the real stdout, and diagnostics,
 * which are gathered with repeat counts and printed to stderr by flush. Command-line text reaches
 * a sink that checks m_answering, which AnswerScope sets. The C library's stdout is replaced by an
 * unbuffered cookie stream whose writes come back as notes. The destructor restores stdout before
 * closing that stream, then flushes the answers and the gathered diagnostics. error flushes both
 * first, so its line comes after everything already gathered.
 */
#include "app/console.h"

#include <cstdarg>

#include "host/ut/command_line.h"
#include "host/ut/wide_format.h"

namespace {
// More distinct lines than this are printed early, so memory stays bounded.
constexpr size_t kMostGathered = 256;

// Each write to the replacement stdout becomes one note; answering the full size tells the stream
// that every byte was taken.
ssize_t writeDiagnostic(void* cookie, const char* data, size_t size)
{
    static_cast<Console*>(cookie)->note(std::string(data, size));
    return static_cast<ssize_t>(size);
}
}  // namespace

Console::Console(bool quiet) : m_quiet(quiet), m_answers(stdout)
{
    cadhostSetCommandLineSink([this](const std::wstring& text) {
        if (m_answering)
            answer(cadhostToUtf8(text));
        else
            diagnosticText(cadhostToUtf8(text));
    });
    // glibc lets a program point stdout elsewhere. Unbuffered, each write of a note arrives
    // whole and can be told from the next one even without a line end.
    cookie_io_functions_t functions{nullptr, writeDiagnostic, nullptr, nullptr};
    m_diagnostics = fopencookie(this, "w", functions);
    if (m_diagnostics) {
        std::setvbuf(m_diagnostics, nullptr, _IONBF, 0);
        stdout = m_diagnostics;
    }
}

Console::~Console()
{
    if (m_diagnostics) {
        // Stdout is pointed back at the kept stream before the cookie stream closes, so later
        // writes reach the real output again.
        stdout = m_answers;
        std::fclose(m_diagnostics);
    }
    // The sink captures this console, so it is cleared before the console goes away.
    cadhostSetCommandLineSink({});
    std::fflush(m_answers);
    flush();
}

void Console::answer(const std::string& text) { std::fwrite(text.data(), 1, text.size(), m_answers); }

void Console::answerf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vfprintf(m_answers, format, args);
    va_end(args);
}

void Console::diagnosticText(const std::string& text)
{
    // Each write is one message; line ends inside it separate several.
    size_t start = 0;
    // Using <= means a text ending in a line end gives a last, empty piece, which is dropped; for
    // example, "a\nb\n" gives "a", "b" and "".
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        if (!line.empty())
            note(line);
        start = end + 1;
    }
}

void Console::note(const std::string& line)
{
    // A note that holds line ends is split by diagnosticText, which calls back here once for each
    // piece.
    if (line.find('\n') != std::string::npos) {
        diagnosticText(line);
        return;
    }
    if (m_quiet || line.empty())
        return;
    // m_index maps each line to its slot in m_gathered; for example, "x", "y", "x" gives
    // [("x",2),("y",1)].
    auto [it, fresh] = m_index.emplace(line, m_gathered.size());
    if (fresh)
        m_gathered.emplace_back(line, 1);
    else
        ++m_gathered[it->second].second;
    // At 256 distinct lines everything gathered is printed and forgotten, so a later repeat starts
    // a fresh count.
    if (m_gathered.size() >= kMostGathered)
        flush();
}

void Console::warning(const std::string& where, const std::string& cause)
{
    note("cadhost: " + where + ": warning: " + cause);
}

void Console::error(const std::string& message)
{
    std::fflush(m_answers);
    flush();
    std::fprintf(stderr, "cadhost: %s\n", message.c_str());
}

int Console::fail(const std::string& message)
{
    error(message);
    return 1;
}

void Console::flush()
{
    for (const auto& [line, count] : m_gathered) {
        if (count > 1)
            std::fprintf(stderr, "%s (%zu times)\n", line.c_str(), count);
        else
            std::fprintf(stderr, "%s\n", line.c_str());
    }
    m_gathered.clear();
    m_index.clear();
    std::fflush(stderr);
}

// Saving the earlier flag lets scopes nest: when an inner scope ends, the outer scope's state
// comes back.
Console::AnswerScope::AnswerScope(Console& console) : m_console(console), m_before(console.m_answering)
{
    m_console.m_answering = true;
}

Console::AnswerScope::~AnswerScope() { m_console.m_answering = m_before; }
