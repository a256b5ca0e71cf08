/*
 * Converts the module's wide strings to and from UTF-8, UTF-16LE and Latin-1 bytes, and folds the
 * case of ASCII and Latin-1 letters. The decoders never fail: a malformed unit becomes U+FFFD and
 * decoding goes on from the next byte or unit. Every character decoded from UTF-8 or UTF-16LE goes
 * through appendWide, and every character encoded to UTF-8 goes through appendUtf8, so the choice
 * between surrogate pairs and single units depends on the width of wchar_t in those two places
 * only. The case-insensitive comparison upper-cases both sides one character at a time.
 */
#include "platform/wide_text.h"

#include <cstdint>

namespace platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Excludes the surrogate range D800-DFFF and anything above U+10FFFF.
bool isScalarValue(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

// Example: U+00E9 takes two bytes, 0xC0|(0xE9>>6) = 0xC3 and 0x80|(0xE9&0x3F) = 0xA9.
void appendUtf8(std::string& out, char32_t c) {
  if (!isScalarValue(c)) c = kReplacement;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// wchar_t is 32 bits on the hosts we build for, but stay correct where it is 16.
void appendWide(std::wstring& out, char32_t c) {
  if constexpr (sizeof(wchar_t) >= 4) {
    out += static_cast<wchar_t>(c);
  } else if (c >= 0x10000) {
    // Example: U+1F600 less 0x10000 is 0xF600, giving the pair D83D DE00.
    c -= 0x10000;
    out += static_cast<wchar_t>(0xD800 + (c >> 10));
    out += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
  } else {
    out += static_cast<wchar_t>(c);
  }
}

// Decodes one UTF-8 sequence at `pos`; rejects overlong forms, surrogates and truncation.
char32_t decodeUtf8At(std::string_view bytes, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(bytes[pos]);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  int length = 0;
  char32_t c = 0;
  char32_t minimum = 0;
  // The lead byte sets the length, the payload bits and the smallest code point that length may
  // encode; a stray continuation byte (0x80-0xBF) or a lead of 0xF8 or more is replaced.
  if ((lead & 0xE0) == 0xC0) {
    length = 2, c = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, c = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, c = lead & 0x07, minimum = 0x10000;
  } else {
    ++pos;
    return kReplacement;
  }
  if (bytes.size() - pos < static_cast<std::size_t>(length)) {
    // Each error advances a single byte, so the bytes that follow are decoded afresh: "\xE2\x41"
    // gives U+FFFD and then 'A'.
    ++pos;
    return kReplacement;
  }
  for (int i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(bytes[pos + i]);
    if ((next & 0xC0) != 0x80) {
      ++pos;
      return kReplacement;
    }
    c = (c << 6) | (next & 0x3F);
  }
  // Overlong forms decode below minimum (C0 80 gives 0, which is below 0x80), and ED A0 80 decodes
  // to the surrogate D800; both become U+FFFD.
  if (c < minimum || !isScalarValue(c)) {
    ++pos;
    return kReplacement;
  }
  pos += length;
  return c;
}

}  // namespace

std::string toUtf8(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = static_cast<char32_t>(text[i]);
    if (c < 0x80) {  // most text is ASCII: one byte each, no encoding
      out.push_back(static_cast<char>(c));
      continue;
    }
    // Where wchar_t is 16 bits a high surrogate followed by a low one is joined into one code
    // point; a lone surrogate goes on to appendUtf8, which replaces it.
    if constexpr (sizeof(wchar_t) < 4) {
      c &= 0xFFFF;
      if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) {
        const char32_t low = static_cast<char32_t>(text[i + 1]) & 0xFFFF;
        if (low >= 0xDC00 && low <= 0xDFFF) {
          c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
          ++i;
        }
      }
    }
    appendUtf8(out, c);
  }
  return out;
}

std::wstring fromUtf8(std::string_view bytes) {
  std::wstring out;
  out.reserve(bytes.size());
  std::size_t pos = 0;
  while (pos < bytes.size()) appendWide(out, decodeUtf8At(bytes, pos));
  return out;
}

std::wstring fromUtf16Le(std::string_view bytes) {
  std::wstring out;
  out.reserve(bytes.size() / 2);
  const auto unitAt = [&](std::size_t i) {
    return static_cast<char32_t>(static_cast<unsigned char>(bytes[i]) |
                                 (static_cast<unsigned char>(bytes[i + 1]) << 8));
  };
  std::size_t i = 0;
  // Only whole two-byte units are read; an odd last byte is handled after the loop.
  while (i + 1 < bytes.size()) {
    char32_t unit = unitAt(i);
    i += 2;
    if (unit >= 0xD800 && unit < 0xDC00) {
      if (i + 1 < bytes.size() && unitAt(i) >= 0xDC00 && unitAt(i) <= 0xDFFF) {
        // Example: D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        unit = 0x10000 + ((unit - 0xD800) << 10) + (unitAt(i) - 0xDC00);
        i += 2;
      } else {
        unit = kReplacement;
      }
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      unit = kReplacement;
    }
    appendWide(out, unit);
  }
  if (i < bytes.size()) appendWide(out, kReplacement);
  return out;
}

std::wstring fromLatin1(std::string_view bytes) {
  std::wstring out;
  out.reserve(bytes.size());
  // The cast through unsigned char maps bytes 0x80-0xFF to U+0080-U+00FF rather than to negative
  // values.
  for (char byte : bytes) out += static_cast<wchar_t>(static_cast<unsigned char>(byte));
  return out;
}

std::string toLatin1(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  for (wchar_t c : text) {
    const auto code = static_cast<std::uint32_t>(c);
    out += code <= 0xFF ? static_cast<char>(code) : '?';
  }
  return out;
}

// Latin-1 capitals are the small letters less 0x20, except the multiplication/division
// signs; sharp s and y-diaeresis have no capital inside Latin-1 and stay as they are.
wchar_t toUpperLatin1(wchar_t c) {
  // Example: 0xE9 (e acute) becomes 0xC9; 0xF7 is excluded and 0xFF lies outside the range.
  if ((c >= L'a' && c <= L'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) return static_cast<wchar_t>(c - 0x20);
  return c;
}

wchar_t toLowerLatin1(wchar_t c) {
  if ((c >= L'A' && c <= L'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return static_cast<wchar_t>(c + 0x20);
  return c;
}

std::wstring toUpperLatin1(std::wstring_view text) {
  std::wstring out(text);
  for (wchar_t& c : out) c = toUpperLatin1(c);
  return out;
}

std::wstring toLowerLatin1(std::wstring_view text) {
  std::wstring out(text);
  for (wchar_t& c : out) c = toLowerLatin1(c);
  return out;
}

// Because both sides are upper-cased, sharp s (0xDF) matches only itself.
bool equalsIgnoreCase(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (toUpperLatin1(a[i]) != toUpperLatin1(b[i])) return false;
  }
  return true;
}

}  // namespace platform
