// The pipe's runtime class: registration with the host, the class factory and the class id.
#include <cstring>
#include <new>

#include "host/rx/rx_class.h"
#include "host/rx/rx_dictionary.h"
#include "host/ut/heap.h"
#include "pipe/pipe.h"

namespace {
constexpr const wchar_t* kClassName = L"ziruzUvod";
constexpr int kProxyFlags = 3071;  // every edit permission and material change; proxy warning on

// Four fields between double quotes: name, product, company, web address.
constexpr const wchar_t* kAppName =
    L"\"ZiruzUvod|Product Desc:     VuzarOra Pipe|Company:clsBrenvik, Inc.|WEB Address:      "
    L"https://pipes.example.org/ziruzuvod\"";

// {06FA3446-E57E-5555-CCCC-000000000000}
constexpr CLSID kClassId = {0x06FA3446, 0xE57E, 0x5555, {0xCC, 0xCC, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}};

// New empty pipes come from the host heap; a failed allocation answers null.
AcRxObject* makePipe()
{
    void* memory = acHeapAlloc(nullptr, sizeof(ziruzUvod));
    if (!memory)
        return nullptr;
    try {
        return new (memory) ziruzUvod;
    } catch (...) {
        acHeapFree(nullptr, memory);
        throw;
    }
}

void registerPipeClass(AppNameChangeFuncPtr appNameChange)
{
    if (ziruzUvod::gpDesc) {
        AcRxClass* found = acrxFindAcRxClass(kClassName);
        if (found == ziruzUvod::gpDesc)
            return;
        if (found)
            acrx_abort(L"Class mismatch");
    }
    ziruzUvod::gpDesc = newAcRxClass(kClassName, L"AcDbCurve", 1, 0, kProxyFlags, makePipe, L"ZIRUZUVOD",
                                     kAppName, appNameChange);
}
}  // namespace

AcRxClass* ziruzUvod::gpDesc = nullptr;

AcRxClass* ziruzUvod::desc()
{
    if (!gpDesc)
        gpDesc = acrxFindAcRxClass(kClassName);
    return gpDesc;
}

AcRxClass* ziruzUvod::isA() const { return desc(); }

ziruzUvod* ziruzUvod::cast(const AcRxObject* inPtr)
{
    if (!inPtr)
        return nullptr;
    const AcRxClass* cls = inPtr->isA();
    return cls && cls->isDerivedFrom(desc()) ? static_cast<ziruzUvod*>(const_cast<AcRxObject*>(inPtr)) : nullptr;
}

const wchar_t* ziruzUvod::className() { return kClassName; }

void ziruzUvod::rxInit() { registerPipeClass(nullptr); }

void ziruzUvod::rxInit(AppNameChangeFuncPtr appNameChange) { registerPipeClass(appNameChange); }

Acad::ErrorStatus ziruzUvod::subGetClassID(CLSID* pClsid) const
{
    assertReadEnabled();
    if (pClsid)
        *pClsid = kClassId;
    return Acad::eOk;
}
