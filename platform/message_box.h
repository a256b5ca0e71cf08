#pragma once
// Message boxes of a process that has no screen: a hook decides the answer; without one
// the message goes to standard error and the answer is OK.

#include <functional>
#include <string_view>

namespace platform {

inline constexpr int kMessageBoxOk = 1;

using MessageBoxHook = std::function<int(std::wstring_view text, std::wstring_view caption, unsigned style)>;

// An empty hook restores the default.
void setMessageBoxHook(MessageBoxHook hook);

// The default writes "caption: text" as one UTF-8 line to standard error (line breaks
// become blanks) and answers OK.
int messageBox(std::wstring_view text, std::wstring_view caption, unsigned style);

}  // namespace platform
