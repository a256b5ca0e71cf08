#pragma once
// Sends everything written to a standard stream (at the file-descriptor level, so that output
// of any library is caught) into a temporary file until text().
#include <unistd.h>

#include <cstdio>
#include <string>

class StreamCapture {
public:
    explicit StreamCapture(std::FILE* stream) : m_stream(stream), m_fd(fileno(stream))
    {
        std::fflush(m_stream);
        m_file = std::tmpfile();
        m_saved = dup(m_fd);
        dup2(fileno(m_file), m_fd);
    }
    ~StreamCapture() { text(); }
    StreamCapture(const StreamCapture&) = delete;
    StreamCapture& operator=(const StreamCapture&) = delete;

    // Stops capturing (once) and answers what was written.
    const std::string& text()
    {
        if (m_saved < 0)
            return m_captured;
        std::fflush(m_stream);
        dup2(m_saved, m_fd);
        close(m_saved);
        m_saved = -1;
        std::rewind(m_file);
        char buffer[512];
        size_t count = 0;
        while ((count = std::fread(buffer, 1, sizeof buffer, m_file)) > 0)
            m_captured.append(buffer, count);
        std::fclose(m_file);
        return m_captured;
    }

private:
    std::FILE* m_stream;
    int m_fd;
    std::FILE* m_file = nullptr;
    int m_saved = -1;
    std::string m_captured;
};

struct StderrCapture : StreamCapture {
    StderrCapture() : StreamCapture(stderr) {}
};

struct StdoutCapture : StreamCapture {
    StdoutCapture() : StreamCapture(stdout) {}
};
