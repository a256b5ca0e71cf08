/*
 * Checks the reader that opens a Windows-style path through the test prefix and returns its lines.
 * The first test covers how terminators split lines, how Latin-1 bytes widen and how the end of
 * input is reported. The others cover readAll after readLine and across a move, the open failures,
 * and the cutting of overlong lines with a single warning. Each test builds its own temporary
 * prefix, writes bytes under drive_c and opens them through a C: path.
 */
#include "platform/text_file.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform_fixtures.h"

namespace {

using platform::TextFileReader;

// Calls readLine until it returns false, so the result holds every line from the reader's current
// position on. The one buffer is reused, and push_back copies it before the next read overwrites
// it.
std::vector<std::wstring> readAllLines(TextFileReader& reader) {
  std::vector<std::wstring> lines;
  std::wstring line;
  while (reader.readLine(line)) lines.push_back(line);
  return lines;
}

TEST(TextFileReader, SplitsLinesAndReadsLatin1) {
  // Each case pairs raw file bytes with the expected lines. CRLF and LF both end a line, a lone CR
  // stays inside its line, a final terminator adds no empty line after it, an empty file has no
  // lines, and a NUL byte survives as a character.
  const struct {
    const char* name;
    std::string bytes;
    std::vector<std::wstring> lines;
  } cases[] = {
      {"mixed terminators", "first\r\nsecond\n1\xBD inch\nlast", {L"first", L"second", L"1\u00bd inch", L"last"}},
      {"final terminator", "a\n\nb\r\n", {L"a", L"", L"b"}},
      {"lone CR stays", "a\rb\n", {L"a\rb"}},
      {"empty", "", {}},
      {"only a newline", "\n", {L""}},
      {"NUL byte", std::string("x\0y\n", 4), {std::wstring(L"x\0y", 3)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh prefix for each case, so each file holds only that case's bytes.
    platform_test::TemporaryPrefix prefix;
    prefix.write("drive_c/Tables/Sizes.txt", c.bytes);
    // The file is written as Tables/Sizes.txt but opened as tables\sizes.TXT, so every case also
    // depends on components matching without regard to case.
    auto reader = TextFileReader::open(L"C:\\tables\\sizes.TXT");
    ASSERT_TRUE(reader);
    EXPECT_EQ(readAllLines(*reader), c.lines);
    // A read after the end must still return false rather than give one more empty line.
    std::wstring line = L"stale";
    EXPECT_FALSE(reader->readLine(line));
  }
}

TEST(TextFileReader, ReadAllReturnsTheRestUnchanged) {
  platform_test::TemporaryPrefix prefix;
  prefix.write("drive_c/x.ini", "[head]\r\nk=\xBD\r\n");
  auto reader = TextFileReader::open(L"C:\\x.ini");
  ASSERT_TRUE(reader);
  std::wstring line;
  ASSERT_TRUE(reader->readLine(line));
  EXPECT_EQ(line, L"[head]");
  TextFileReader moved = std::move(*reader);  // the open file moves with the object
  // readAll returns the remaining raw bytes as a narrow string, with the Latin-1 byte and the CRLF
  // untouched; a second call finds nothing left.
  EXPECT_EQ(moved.readAll(), "k=\xBD\r\n");
  EXPECT_EQ(moved.readAll(), "");
}

TEST(TextFileReader, OpenFailsForMissingFilesAndUnmappedPaths) {
  platform_test::TemporaryPrefix prefix;
  prefix.makeFolder("drive_c");
  // A missing file on a mapped drive, a drive with no folder, and a path with no drive letter all
  // give an empty result.
  EXPECT_FALSE(TextFileReader::open(L"C:\\absent.ini"));
  EXPECT_FALSE(TextFileReader::open(L"E:\\x.ini"));
  EXPECT_FALSE(TextFileReader::open(L"x.ini"));
}

}  // namespace

namespace {
// A line far longer than any the module's files hold keeps its first kMaxLineLength characters,
// the lines after it read as usual, and one warning names the file and the first such line.
TEST(TextFileReader, ALongLineIsCutWithOneWarning) {
  const std::size_t limit = TextFileReader::kMaxLineLength;
  platform_test::TemporaryPrefix prefix;
  prefix.makeFolder("drive_c");
  const std::string longLine(3 * 1024 * 1024, 'x');
  prefix.write("drive_c/long.ini", "a=1\n" + longLine + "\r\n" + longLine + "\nlast\n" + std::string(limit, 'y') + "\r\n");
  auto reader = TextFileReader::open(L"C:\\long.ini");
  ASSERT_TRUE(reader);
  platform_test::StderrCapture errors;
  std::vector<std::wstring> lines = readAllLines(*reader);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], L"a=1");
  EXPECT_EQ(lines[1], std::wstring(limit, L'x'));
  EXPECT_EQ(lines[2], std::wstring(limit, L'x'));
  EXPECT_EQ(lines[3], L"last");
  EXPECT_EQ(lines[4], std::wstring(limit, L'y')) << "a line of exactly the limit is whole, without its CR";
  const std::string& text = errors.text();
  // The message gives the limit as 4096. A single newline in the captured stderr means both long
  // lines produced one warning.
  EXPECT_NE(text.find("long.ini:2: line longer than 4096 characters"), std::string::npos) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
}
}  // namespace
