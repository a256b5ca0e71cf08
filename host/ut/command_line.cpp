/*
 * Routes acutPrintf text to a replaceable sink kept in one function-local static, and falls back
 * to standard output as UTF-8 when the sink is empty. CommandLineCapture installs a sink that
 * appends to its own text and restores the previous sink when destroyed, so nested captures must
 * end in reverse order.
 */
#include "host/ut/command_line.h"

#include <cstdio>

#include "host/ut/wide_format.h"

namespace {
CommandLineSink& currentSink()
{
    static CommandLineSink sink;
    return sink;
}
}  // namespace

int acutPrintf(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    std::wstring text = cadhostFormatV(format, args);
    va_end(args);
    if (CommandLineSink& sink = currentSink()) {
        sink(text);
    } else {
        std::string bytes = cadhostToUtf8(text);
        std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    }
    // The count is in wide characters, not UTF-8 bytes.
    return static_cast<int>(text.size());
}

CommandLineSink cadhostSetCommandLineSink(CommandLineSink sink)
{
    CommandLineSink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

CommandLineCapture::CommandLineCapture()
{
    m_previous = cadhostSetCommandLineSink([this](const std::wstring& text) { m_text += text; });
}

CommandLineCapture::~CommandLineCapture() { cadhostSetCommandLineSink(std::move(m_previous)); }

std::wstring CommandLineCapture::take()
{
    std::wstring out;
    out.swap(m_text);
    return out;
}
