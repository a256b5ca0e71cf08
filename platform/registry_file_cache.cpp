/*
 * Keeps one parsed hive per file path, keyed by the file's size and modification time.
 * loadRegistryFile checks the disk version first. Under a single mutex it returns the cached hive
 * on a match, or else reads, parses and stores the result. Failed parses are stored as nullptr, so
 * a broken file is warned about only once per version. forgetRegistryFiles empties the map.
 */
#include "platform/registry_file_cache.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>

#include "platform/registry_file_parser.h"

namespace platform {
namespace {

// Size plus modification time identify a version; a change to either forces a new parse.
struct FileVersion {
  std::uintmax_t size = 0;
  std::filesystem::file_time_type modified;
  bool operator==(const FileVersion&) const = default;
};

struct CachedFile {
  FileVersion version;
  // A cached nullptr stops the same broken file from being parsed and reported again.
  std::shared_ptr<const RegistryHive> hive;  // nullptr: the file did not parse
};

// Few distinct files are ever consulted (one per root per prefix); the bound only keeps a
// long run that changes prefixes from growing without end.
constexpr std::size_t kMaxCachedFiles = 16;

struct Cache {
  std::mutex mutex;
  std::map<std::filesystem::path, CachedFile> files;
};

// Built on first use, so that code running during static initialisation may read the registry.
Cache& theCache() {
  static Cache cache;
  return cache;
}

std::optional<FileVersion> currentVersion(const std::filesystem::path& file) {
  std::error_code error;
  // The error_code overloads keep filesystem failures from throwing; a directory or missing file
  // gives nullopt.
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  FileVersion version;
  version.size = std::filesystem::file_size(file, error);
  if (error) return std::nullopt;
  version.modified = std::filesystem::last_write_time(file, error);
  if (error) return std::nullopt;
  return version;
}

void warn(const std::filesystem::path& file, std::size_t line, const std::string& cause) {
  std::ostringstream message;
  message << file.string() << ':' << line << ": " << cause << "; registry file ignored\n";
  std::fputs(message.str().c_str(), stderr);
  std::fflush(stderr);
}

std::shared_ptr<const RegistryHive> readAndParse(const std::filesystem::path& file, RegistryRoot root) {
  std::ifstream stream(file, std::ios::binary);
  // The whole file is read into memory, because the parser needs all its bytes to detect the
  // encoding.
  std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  if (stream.bad() || !stream.is_open()) {
    warn(file, 0, "cannot be read");
    return nullptr;
  }
  auto parsed = parseRegistryFile(bytes, root);
  if (const auto* error = std::get_if<RegistryParseError>(&parsed)) {
    warn(file, error->line, error->cause);
    return nullptr;
  }
  return std::make_shared<const RegistryHive>(std::move(std::get<RegistryHive>(parsed)));
}

}  // namespace

std::shared_ptr<const RegistryHive> loadRegistryFile(const std::filesystem::path& file, RegistryRoot root) {
  const auto version = currentVersion(file);
  // A missing file returns before the cache is touched, so any entry for it stays in the map.
  if (!version) return nullptr;
  Cache& cache = theCache();
  const std::lock_guard lock(cache.mutex);
  const auto found = cache.files.find(file);
  // The hive is returned even when it is nullptr, which repeats the earlier failure silently.
  if (found != cache.files.end() && found->second.version == *version) return found->second.hive;
  // When a new file would exceed the bound, every entry is dropped; an existing path is only
  // overwritten.
  if (found == cache.files.end() && cache.files.size() >= kMaxCachedFiles) cache.files.clear();
  // Parsing runs under the lock, so concurrent callers wait for one parse instead of each starting
  // their own.
  auto hive = readAndParse(file, root);
  cache.files.insert_or_assign(file, CachedFile{*version, hive});
  return hive;
}

void forgetRegistryFiles() {
  Cache& cache = theCache();
  const std::lock_guard lock(cache.mutex);
  cache.files.clear();
}

}  // namespace platform
