#pragma once
// The text of DXF files: group lines, values, and a tokenizer over a file held in memory.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dxf {

// A value line may hold at most this many bytes, so that every reader takes the file.
inline constexpr size_t kMaxValueBytes = 1021;
// Binary data go out in chunks of at most this many bytes (254 hexadecimal digits).
inline constexpr size_t kMaxBinaryChunk = 127;

// "  0\n", " 10\n", "100\n", "1001\n": group codes right-aligned in three columns.
void appendCode(std::string& out, int code);
// Wide text as UTF-8 with control characters in caret notation (^J for a line feed, "^ " for a
// caret), so that no value spans lines. Returns the number of value bytes appended.
size_t appendText(std::string& out, const wchar_t* text);
// A whole group of text: its code line, the text as appendText writes it, the line end. Returns
// the number of value bytes.
size_t appendTextGroup(std::string& out, int code, const wchar_t* text);
// Back from the file's text: UTF-8 (bytes that are not UTF-8 read as Latin-1) and carets undone.
void decodeText(std::string_view value, std::wstring& out);
std::string handleText(uint64_t handle);

// Code lines and numbers into a buffer, so that a whole group goes out in one append: each
// writes at out and returns the end of what it wrote. A code line takes at most kMaxCodeLine
// bytes (its line end included), a number at most kMaxNumberText.
inline constexpr size_t kMaxCodeLine = 16;
inline constexpr size_t kMaxNumberText = 64;
char* writeCode(char* out, int code);
// Precision -1: the shortest text that reads back to the same double; otherwise that many
// decimals.
char* writeDouble(char* out, double value, int precision = -1);
char* writeInt(char* out, int64_t value);
char* writeHandle(char* out, uint64_t handle);

// Numbers with surrounding blanks allowed; false for anything else.
bool parseDouble(std::string_view text, double& value);
bool parseInt(std::string_view text, int64_t& value);
bool parseHandle(std::string_view text, uint64_t& handle);
inline std::string_view trim(std::string_view text)
{
    size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t' || text[b] == '\r'))
        ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t' || text[e - 1] == '\r'))
        --e;
    return text.substr(b, e - b);
}

// One group of a file: its code, its value text (pointing into the file) and the line of its
// code.
struct Group {
    int code = 0;
    std::string_view value;
    uint32_t line = 0;
};

// Group 999: a comment, which readers skip wherever it stands.
inline constexpr int kComment = 999;

// Groups one after the other from a text DXF file in memory.
class Tokenizer {
public:
    Tokenizer(const char* data, size_t size);
    // False at the end of the data or on a malformed group; error() then says which.
    bool next(Group& group);
    bool failed() const { return !m_error.empty(); }
    const std::string& error() const { return m_error; }
    bool atEnd() const { return m_pos >= m_size; }
    uint32_t line() const { return m_line; }

private:
    bool readLine(std::string_view& line);
    // A code line of the usual form read at once; false, reading nothing, for any other.
    bool quickCodeLine(int& code);
    // Any other code line, and the errors, out of the way of the usual path.
    [[gnu::noinline]] bool generalCodeLine(int& code);
    [[gnu::noinline]] bool truncatedAfter(int code);
    const char* m_data;
    size_t m_size;
    size_t m_pos = 0;
    uint32_t m_line = 0;
    std::string m_error;
};

}  // namespace dxf

namespace dxf {
// Group 95 of an ACAD_PROXY_ENTITY or ACAD_PROXY_OBJECT this host wrote: its data are the
// bytes of the drawing file's record ("CADB"), which the host can read back.
inline constexpr int32_t kHostProxyDataFormat = 0x43414442;
// The class id of the first entry of the CLASSES section, as proxies name classes.
inline constexpr int32_t kFirstClassId = 500;
}  // namespace dxf

namespace dxf {
// Where the parts of an object's groups (those after its type) lie: the handle (5, or 105 in
// DIMSTYLE), the 102 groups of reactors and extension dictionary, the owner (330), then the
// data the object's class reads, then extended data from the first group 1001 on.
struct ObjectLayout {
    uint64_t handle = 0;
    bool hasHandle = false;
    bool badHandle = false;  // a handle group whose value is not a handle
    uint32_t badLine = 0;
    uint64_t owner = 0;
    bool hasOwner = false;
    // Groups the host keeps nowhere: an extension dictionary, reactors other than the owner,
    // application 102 groups. An object that has them is kept verbatim.
    bool foreign = false;
    size_t dataStart = 0;
    size_t xdataStart = 0;
};
ObjectLayout layoutObject(const Group* groups, size_t count);
}  // namespace dxf
