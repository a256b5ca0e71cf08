/*
 * Keeps one status line on standard error, redrawn in place with a carriage return and padded to
 * the previous line's width so a shorter text covers a longer one, and blanks that line when
 * destroyed. phase stores the phase text that the three-argument count puts in front of its
 * numbers.
 */
#include "app/progress.h"

#include <unistd.h>

#include <cstdio>

Progress::Progress(std::string what) : m_what(std::move(what)), m_visible(isatty(STDERR_FILENO) == 1) {}

Progress::~Progress()
{
    if (m_visible && m_lastWidth)
        std::fprintf(stderr, "\r%*s\r", static_cast<int>(m_lastWidth), "");
}

void Progress::show(const std::string& text)
{
    if (!m_visible)
        return;
    std::string line = m_what + ": " + text;
    std::fprintf(stderr, "\r%-*s", static_cast<int>(m_lastWidth), line.c_str());
    std::fflush(stderr);
    m_lastWidth = line.size();
}

void Progress::phase(const std::string& text)
{
    m_phase = text;
    show(text);
}

void Progress::count(size_t done)
{
    // A terminal is slow to redraw; every hundredth step is plenty.
    if (done % 100 == 0)
        show(std::to_string(done));
}

void Progress::count(size_t done, size_t total, const std::string& things)
{
    // done == total forces the last count out even when it is not a multiple of 100, so 1234 of
    // 1234 is still shown.
    if (done % 100 == 0 || done == total)
        show(m_phase + ": " + std::to_string(done) + " of " + std::to_string(total) + " " + things);
}
