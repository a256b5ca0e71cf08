// libFuzzer target: the script reader's word splitting and the number, point and text words of
// the program's script language, each line of the input in turn. Script errors are what bad
// words must give; anything else escaping is a finding.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/script_words.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string line(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        std::vector<std::string> words;
        try {
            words = splitWords(line);  // a quote left open is a script error
        } catch (const ScriptError&) {
        }
        for (const std::string& word : words) {
            try { wordToNumber(word, "number"); } catch (const ScriptError&) {}
            try { wordToInteger(word, "integer"); } catch (const ScriptError&) {}
            try { wordToPoint(word, "point"); } catch (const ScriptError&) {}
            try { wordToVector(word, "vector"); } catch (const ScriptError&) {}
            wordToText(word);
        }
    }
    return 0;
}
