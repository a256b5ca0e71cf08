#pragma once
#include <functional>
#include <string>

// Text for the user goes to the command line: standard output in the program, a buffer in tests.
int acutPrintf(const wchar_t* format, ...);

using CommandLineSink = std::function<void(const std::wstring& text)>;
// Replaces the sink and returns the previous one; an empty sink restores standard output.
CommandLineSink cadhostSetCommandLineSink(CommandLineSink sink);

// Collects everything printed while it lives (tests and the program's captured commands).
class CommandLineCapture {
public:
    CommandLineCapture();
    ~CommandLineCapture();
    CommandLineCapture(const CommandLineCapture&) = delete;
    CommandLineCapture& operator=(const CommandLineCapture&) = delete;
    const std::wstring& text() const { return m_text; }
    std::wstring take();

private:
    std::wstring m_text;
    CommandLineSink m_previous;
};
