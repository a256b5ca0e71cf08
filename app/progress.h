#pragma once
#include <string>

// A one-line progress note on standard error, rewritten in place, for long work. It shows only
// when standard error is a terminal, so logs and pipes stay clean, and is wiped when done.
class Progress {
public:
    explicit Progress(std::string what);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void phase(const std::string& text);
    void count(size_t done);
    // How far the current phase has come: "render: drawing plan.png: 1200 of 100000 entities".
    void count(size_t done, size_t total, const std::string& things);

private:
    void show(const std::string& text);
    std::string m_what;
    std::string m_phase;
    bool m_visible;
    size_t m_lastWidth = 0;
};
