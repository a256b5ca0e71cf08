#pragma once
#include "host/rx/error_status.h"
#include "module/export.h"

// The module's entry point: the host sends initialise, unload and drawing-loaded messages.
extern "C" ZIRUZ_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId);
// The version of the host interface the module was built for.
extern "C" ZIRUZ_EXPORT int acrxGetApiVersion();
