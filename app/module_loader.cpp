#include "app/module_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "host/rx/dynamic_linker.h"
#include "host/rx/rx_dictionary.h"
#include "host/ut/wide_format.h"

namespace fs = std::filesystem;

namespace {
// The folder of the binary this code is linked into: the program, or the Python module that
// links the program's library (the loader names the main program with an empty text).
fs::path programFolder()
{
    Dl_info info{};
    std::error_code ec;
    if (dladdr(reinterpret_cast<void*>(&programFolder), &info) && info.dli_fname && *info.dli_fname) {
        fs::path self = fs::absolute(info.dli_fname, ec);
        if (!ec)
            return self.parent_path();
    }
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : self.parent_path();
}

fs::path findModule()
{
    std::vector<fs::path> candidates;
    if (const char* dir = std::getenv("CADHOST_MODULE_DIR"))
        candidates.push_back(fs::path(dir) / CADHOST_MODULE_FILE);
    candidates.push_back(programFolder() / CADHOST_MODULE_FILE);
    candidates.push_back(programFolder().parent_path() / CADHOST_MODULE_FILE);
    for (const fs::path& candidate : candidates) {
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec))
            return candidate;
    }
    return {};
}
}  // namespace

bool loadPipeModule(std::string* error)
{
    fs::path module = findModule();
    if (module.empty()) {
        if (error)
            *error = std::string(CADHOST_MODULE_FILE) + ": module not found beside the program";
        return false;
    }
    AcRxDynamicLinker* linker = acrxDynamicLinker();
    if (!linker->loadModule(cadhostFromUtf8(module.string()).c_str())) {
        if (error)
            *error = module.string() + ": " + cadhostToUtf8(linker->lastError());
        return false;
    }
    return true;
}
