#pragma once
#include <cstdio>
#include <map>
#include <string>
#include <vector>

// Where the program's text goes. The answer of a command (a listing, values asked for, a
// schedule) goes to standard output; diagnostics (the module's notes, warnings) go to standard
// error, each line once with a count of its repeats, and not at all with --quiet; errors always.
//
// While a console lives, command-line text (acutPrintf) is a diagnostic unless an AnswerScope
// says otherwise, and whatever code writes to the C library's stdout is a diagnostic too: the
// module's notes arrive there without a line end, in the middle of the program's answers.
class Console {
public:
    explicit Console(bool quiet);
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // The answer: text as it is, to standard output.
    void answer(const std::string& text);
    void answerf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    FILE* answers() const { return m_answers; }

    // A diagnostic line; repeats are counted and the line is printed once by flush().
    void note(const std::string& line);
    // "cadhost: WHERE: warning: cause", folded like a note.
    void warning(const std::string& where, const std::string& cause);
    // "cadhost: message" at once, after the diagnostics gathered so far; --quiet does not hide it.
    void error(const std::string& message);
    // error(), then the exit status of a failed command: 1.
    int fail(const std::string& message);
    // Prints the gathered diagnostics, each with its count when it came more than once.
    void flush();

    // Command-line text goes to the answer while one lives (a listing, a settings dump).
    class AnswerScope {
    public:
        explicit AnswerScope(Console& console);
        ~AnswerScope();
        AnswerScope(const AnswerScope&) = delete;
        AnswerScope& operator=(const AnswerScope&) = delete;

    private:
        Console& m_console;
        bool m_before;
    };

private:
    void diagnosticText(const std::string& text);

    bool m_quiet;
    bool m_answering = false;
    FILE* m_answers;       // the process's standard output, kept for the answers
    FILE* m_diagnostics;   // what stdout points to while the console lives
    std::vector<std::pair<std::string, size_t>> m_gathered;  // in order of first appearance
    std::map<std::string, size_t> m_index;
};
