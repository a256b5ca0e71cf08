/*
 * The module's entry point dispatches host messages. Initialisation unlocks the application and
 * marks it MDI-aware. It then registers the pipe class and its service, rebuilds the class
 * hierarchy and loads the size table. Unloading removes the service and the class. Each drawing
 * load reloads the pipe settings. Every message, known or not, answers kRetOK.
 */
#include "module/entry_point.h"

#include "host/rx/dynamic_linker.h"
#include "host/rx/rx_class.h"
#include "host/rx/rx_dictionary.h"
#include "pipe/pipe.h"
#include "settings/pipe_display_settings.h"
#include "sizes/size_table.h"

namespace {
constexpr const wchar_t* kServiceName = L"ziruzUvod";
constexpr int kHostApiVersion = 1;

AcRxDynamicLinker* dynamicLinker() { return AcRxDynamicLinker::cast(acrxSysRegistry()->at(L"DynamicLinker")); }

void initialise(void* appId)
{
    if (AcRxDynamicLinker* linker = dynamicLinker())
        linker->unlockApplication(appId);
    if (AcRxDynamicLinker* linker = dynamicLinker())
        linker->registerAppMDIAware(appId);
    ziruzUvod::rxInit();
    // The service is registered only once, even if initialisation runs again.
    if (!acrxServiceIsRegistered(kServiceName))
        acrxRegisterService(kServiceName);
    // Rebuilding comes after rxInit, so the newly made pipe class is linked into the class tree.
    acrxBuildClassHierarchy();
    loadAcSizeFl();
}

void unload()
{
    if (AcRxDictionary* services = AcRxDictionary::cast(acrxSysRegistry()->at(L"ServiceDictionary")))
        delete services->remove(kServiceName);
    deleteAcRxClass(ziruzUvod::desc());
}
}  // namespace

AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId)
{
    switch (msg) {
    case AcRx::kInitAppMsg:
        initialise(appId);
        break;
    case AcRx::kUnloadAppMsg:
        unload();
        break;
    case AcRx::kLoadDwgMsg:
        loadPipeSettings(true);
        break;
    default:
        break;
    }
    return AcRx::kRetOK;
}

int acrxGetApiVersion() { return kHostApiVersion; }
