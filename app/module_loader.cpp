/*
 * Finds the pipe module's file and loads it through the host's dynamic linker. The candidates are
 * tried in order, and the first regular file among them is loaded: CADHOST_MODULE_DIR, then the
 * program's folder and its parent, then the folder of the shared object holding this code and its
 * parent. When nothing is found, or the linker refuses the file, the function answers false and
 * puts a one-line cause naming the file into `error`.
 */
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
fs::path programFolder()
{
    std::error_code ec;
    // On Linux /proc/self/exe is a link to the running executable; when it cannot be read, the
    // current directory is searched instead.
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : self.parent_path();
}

// The folder of the shared object this code is linked into when it is not the program: the
// Python module links the program's library. Empty in the program itself.
fs::path libraryFolder()
{
    Dl_info info{};
    // Tells apart the program and a shared object. dlopen(nullptr, RTLD_NOLOAD) gives the main
    // program's handle, and dladdr on this function's own address gives the file that holds it.
    // Reopening that file with RTLD_NOLOAD gives a handle to compare, and it differs only when the
    // code lives in a separate library; RTLD_NOLOAD loads nothing new.
    void* main = dlopen(nullptr, RTLD_LAZY | RTLD_NOLOAD);
    void* self = dladdr(reinterpret_cast<void*>(&libraryFolder), &info) && info.dli_fname
                     ? dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD)
                     : nullptr;
    bool inLibrary = self && self != main;
    // Each successful dlopen raised a reference count, so each handle is closed once.
    if (self)
        dlclose(self);
    if (main)
        dlclose(main);
    std::error_code ec;
    // dli_fname may be relative, so it is made absolute; any failure answers an empty path, which
    // findModule skips.
    fs::path path = inLibrary ? fs::absolute(info.dli_fname, ec) : fs::path();
    return ec ? fs::path() : path.parent_path();
}

fs::path findModule()
{
    std::vector<fs::path> candidates;
    if (const char* dir = std::getenv("CADHOST_MODULE_DIR"))
        candidates.push_back(fs::path(dir) / CADHOST_MODULE_FILE);
    for (const fs::path& folder : {programFolder(), libraryFolder()}) {
        if (folder.empty())
            continue;
        candidates.push_back(folder / CADHOST_MODULE_FILE);
        candidates.push_back(folder.parent_path() / CADHOST_MODULE_FILE);
    }
    for (const fs::path& candidate : candidates) {
        std::error_code ec;
        // The error_code overload makes an unreadable candidate count as missing instead of
        // throwing.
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
    // The linker takes the host's wide string, and its lastError becomes the cause after the path.
    if (!linker->loadModule(cadhostFromUtf8(module.string()).c_str())) {
        if (error)
            *error = module.string() + ": " + cadhostToUtf8(linker->lastError());
        return false;
    }
    return true;
}
