/*
 * Holds the state that every fuzz target shares: a temporary folder named by CADHOST_PREFIX, which
 * fuzzPrefix creates on its first call and removes at exit, and a one-time start of the module
 * with a working drawing of its own. fuzzLoadPipeModule calls fuzzPrefix before it sends the
 * module its messages, so the variable is set before the module sees any of them.
 * fuzzWritePrefixFile places each input under that folder.
 */
#include "fuzz/fuzz_support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "host/db/database.h"
#include "host/db/host_services.h"
#include "module/entry_point.h"
#include "pipe/pipe.h"

void fuzzLoadPipeModule()
{
    static bool loaded = false;
    if (loaded)
        return;
    // Set before the work below, so a call made again while the module is starting returns at
    // once.
    loaded = true;
    fuzzPrefix();
    // Static, so the working drawing outlives every run of the target.
    static std::unique_ptr<AcDbDatabase> working = std::make_unique<AcDbDatabase>();
    acdbHostApplicationServices()->setWorkingDatabase(working.get());
    acrxEntryPoint(AcRx::kInitAppMsg, nullptr);
    acrxEntryPoint(AcRx::kLoadDwgMsg, nullptr);
}

const std::string& fuzzPrefix()
{
    // Kept to the very end (never destroyed), so that the folder can still be removed at exit.
    static const std::string* prefix = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "cadhost-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        std::filesystem::create_directories(pattern + "/drive_c");
        ::setenv("CADHOST_PREFIX", pattern.c_str(), 1);
        auto* folder = new std::string(pattern);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(fuzzPrefix(), ignored);
        });
        return folder;
    }();
    return *prefix;
}

void fuzzWritePrefixFile(const std::string& relativePath, const uint8_t* data, size_t size)
{
    std::filesystem::path file = std::filesystem::path(fuzzPrefix()) / relativePath;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}
