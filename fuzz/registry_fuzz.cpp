// libFuzzer target: a registry file in either format (Wine's, or a Registry Editor export),
// read through the module's own settings readers. The first byte's low bit chooses the root:
// user.reg (HKEY_CURRENT_USER) or system.reg (HKEY_LOCAL_MACHINE).
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "fuzz/fuzz_support.h"
#include "platform/registry.h"
#include "platform/registry_file_cache.h"
#include "platform/windows_paths.h"
#include "settings/install_paths.h"
#include "settings/user_registry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    fuzzLoadPipeModule();
    const bool user = data[0] & 1;
    fuzzWritePrefixFile(user ? "user.reg" : "system.reg", data + 1, size - 1);
    std::filesystem::remove(std::filesystem::path(fuzzPrefix()) / (user ? "system.reg" : "user.reg"));
    platform::forgetRegistryFiles();
    PipeDisplaySettings record;
    PipeModeSwitches switches;
    readUserRegistrySettings(record, switches);
    getInstallDrive();
    platform::windowsDirectory();
    if (auto key = platform::RegistryKey::open(user ? platform::RegistryRoot::CurrentUser : platform::RegistryRoot::LocalMachine,
                                               L"Software\\Brenvik\\Ver50"))
        key->queryString(L"InstallPath");
    return 0;
}
