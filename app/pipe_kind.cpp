/*
 * Names a pipe's kind in words and tests whether it matches a kind word from a selection. A riser
 * code from IsRN takes precedence over Line_Main in both.
 */
#include "app/pipe_kind.h"

#include "pipe/pipe.h"

namespace {
struct RiserCode {
    int isRN;
    const char* code;
};
// The tags the riser symbol shows, without their trailing blank.
constexpr RiserCode kRiserCodes[] = {{1, "RN"}, {2, "DN"}, {3, "UP"}, {7, "TWIN_RN"}, {8, "TWIN_DN"}, {9, "TWIN_UP"}};

// A linear search over the codes; it gives null when IsRN has no code, as for 0, a plain pipe.
const char* riserCode(const ziruzUvod& pipe)
{
    for (const RiserCode& r : kRiserCodes)
        if (r.isRN == pipe.getIsRN())
            return r.code;
    return nullptr;
}
}  // namespace

std::string pipeKindName(const ziruzUvod& pipe)
{
    if (const char* code = riserCode(pipe))
        return code;
    switch (pipe.getLine_Main()) {
    case kLineKind1:
        return "main";
    case kLineKind2:
        return "branch line";
    default:
        return "kind " + std::to_string(static_cast<int>(pipe.getLine_Main()));
    }
}

bool pipeIsOfKind(const ziruzUvod& pipe, const std::string& word)
{
    const char* code = riserCode(pipe);
    // A riser matches "riser" or its own code, and nothing else: "main" is false for a riser
    // whatever its Line_Main. A pipe that is not a riser matches "main", "line" or its Line_Main
    // number in decimal, so a Line_Main of 3 matches "3".
    if (word == "riser")
        return code != nullptr;
    if (code)
        return word == code;
    if (word == "main")
        return pipe.getLine_Main() == kLineKind1;
    if (word == "line")
        return pipe.getLine_Main() == kLineKind2;
    return word == std::to_string(static_cast<int>(pipe.getLine_Main()));
}
