/*
 * Tests platform::messageBox: an installed hook receives text, caption and style and gives the
 * answer, with nothing written to standard error. Without a hook, one UTF-8 line goes to standard
 * error and the answer is OK.
 */
#include "platform/message_box.h"

#include <gtest/gtest.h>

#include <string>

#include "platform_fixtures.h"

namespace {

// Puts the default back even when an assertion fails half-way.
struct HookReset {
  // Runs when the test ends, whether it passes or fails, so the next test sees no hook.
  ~HookReset() { platform::setMessageBoxHook(nullptr); }
};

TEST(MessageBox, HookSeesTheCallAndDecidesTheAnswer) {
  HookReset reset;
  std::wstring seenText, seenCaption;
  unsigned seenStyle = 0;
  platform::setMessageBoxHook([&](std::wstring_view text, std::wstring_view caption, unsigned style) {
    seenText = text;
    seenCaption = caption;
    seenStyle = style;
    // Whatever the hook returns is what messageBox returns.
    return 7;
  });
  platform_test::StderrCapture capture;
  EXPECT_EQ(platform::messageBox(L"Delete pipe?", L"Sprinkler", 0x24u), 7);
  EXPECT_EQ(capture.text(), "");  // the hook replaces the default line
  EXPECT_EQ(seenText, L"Delete pipe?");
  EXPECT_EQ(seenCaption, L"Sprinkler");
  EXPECT_EQ(seenStyle, 0x24u);
}

TEST(MessageBox, DefaultWritesOneUtf8LineAndAnswersOk) {
  HookReset reset;
  platform::setMessageBoxHook([](std::wstring_view, std::wstring_view, unsigned) { return 2; });
  // Installing and then clearing a hook checks that nullptr brings the default back.
  platform::setMessageBoxHook(nullptr);
  platform_test::StderrCapture capture;
  EXPECT_EQ(platform::messageBox(L"Size 1\u00bd\" not found", L"Pipe \u20ac", 0), platform::kMessageBoxOk);
  // Each line break, CR LF or LF, becomes one space, so the message stays on one line;
  // kMessageBoxOk equals 1.
  EXPECT_EQ(platform::messageBox(L"first\r\nsecond\nthird", L"Lines", 0), 1);
  EXPECT_EQ(capture.text(),
            "Pipe \xE2\x82\xAC: Size 1\xC2\xBD\" not found\n"
            "Lines: first second third\n");
}

}  // namespace
