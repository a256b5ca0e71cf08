#include "platform/message_box.h"

#include <cstdio>
#include <mutex>
#include <string>

#include "platform/wide_text.h"

namespace platform {
namespace {

struct HookSlot {
  std::mutex mutex;
  MessageBoxHook hook;
};

// Built on first use, so that code running during static initialisation may show a message.
HookSlot& theHookSlot() {
  static HookSlot slot;
  return slot;
}

// Message texts often span lines; the log keeps one line per message.
std::string asOneLine(std::wstring_view text) {
  std::wstring flat;
  flat.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') continue;
    flat += (text[i] == L'\r' || text[i] == L'\n') ? L' ' : text[i];
  }
  return toUtf8(flat);
}

}  // namespace

void setMessageBoxHook(MessageBoxHook hook) {
  HookSlot& slot = theHookSlot();
  const std::lock_guard lock(slot.mutex);
  slot.hook = std::move(hook);
}

int messageBox(std::wstring_view text, std::wstring_view caption, unsigned style) {
  MessageBoxHook hook;
  {
    HookSlot& slot = theHookSlot();
    const std::lock_guard lock(slot.mutex);
    hook = slot.hook;
  }
  // Called outside the lock so that a hook may itself show a message or replace the hook.
  if (hook) return hook(text, caption, style);
  const std::string line = asOneLine(caption) + ": " + asOneLine(text) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  return kMessageBoxOk;
}

}  // namespace platform
