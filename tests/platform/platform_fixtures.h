#pragma once
#include "stream_capture.h"
// Fixture prefixes written into a fresh temporary folder, and capture of standard error.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace platform_test {

using ::StderrCapture;

namespace fs = std::filesystem;

// Sets or clears CADHOST_PREFIX for one test and puts the old value back afterwards.
class ScopedPrefixVariable {
 public:
  explicit ScopedPrefixVariable(const std::optional<std::string>& value) {
    if (const char* old = std::getenv("CADHOST_PREFIX")) previous_ = old;
    if (value) {
      setenv("CADHOST_PREFIX", value->c_str(), 1);
    } else {
      unsetenv("CADHOST_PREFIX");
    }
  }
  ~ScopedPrefixVariable() {
    if (previous_) {
      setenv("CADHOST_PREFIX", previous_->c_str(), 1);
    } else {
      unsetenv("CADHOST_PREFIX");
    }
  }
  ScopedPrefixVariable(const ScopedPrefixVariable&) = delete;
  ScopedPrefixVariable& operator=(const ScopedPrefixVariable&) = delete;

 private:
  std::optional<std::string> previous_;
};

inline fs::path makeTemporaryFolder() {
  std::string pattern = (fs::temp_directory_path() / "cadhost-prefix-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
  return pattern;
}

// A prefix folder of its own, named by CADHOST_PREFIX while the object lives.
class TemporaryPrefix {
 public:
  TemporaryPrefix() : root_(makeTemporaryFolder()), variable_(root_.string()) {}
  ~TemporaryPrefix() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  TemporaryPrefix(const TemporaryPrefix&) = delete;
  TemporaryPrefix& operator=(const TemporaryPrefix&) = delete;

  const fs::path& path() const { return root_; }

  fs::path write(const fs::path& relative, std::string_view bytes) const {
    const fs::path file = root_ / relative;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
  }

  fs::path makeFolder(const fs::path& relative) const {
    fs::create_directories(root_ / relative);
    return root_ / relative;
  }

 private:
  fs::path root_;
  ScopedPrefixVariable variable_;
};


inline std::size_t countLines(std::string_view text) {
  std::size_t lines = 0;
  for (char c : text) lines += c == '\n';
  return lines;
}

// UTF-16LE bytes with a byte order mark, as Registry Editor writes its exports.
inline std::string utf16LeWithBom(std::wstring_view text) {
  std::string bytes = "\xFF\xFE";
  for (wchar_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>((c >> 8) & 0xFF);
  }
  return bytes;
}

}  // namespace platform_test
