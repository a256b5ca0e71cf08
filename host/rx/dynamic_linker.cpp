/*
 * Keeps the loaded object modules, each a heap Module owned by the linker whose address is the
 * appId its entry point receives. loadModule opens the shared object, finds acrxEntryPoint and
 * sends kInitAppMsg while m_initialising names the module. Classes registered meanwhile can
 * report, through cadhostNoteTakenClass, a name another module owns. A refusal or a taken class
 * rolls the load back. unloadModule refuses while objects of the module's classes are alive, and
 * each load or unload first clears lastError.
 */
#include "host/rx/dynamic_linker.h"

#include <dlfcn.h>

#include <cstdio>

#include "host/db/object.h"
#include "host/rx/rx_class.h"
#include "host/rx/rx_dictionary.h"
#include "host/ut/wide_format.h"

AcRxClass* AcRxDynamicLinker::desc()
{
    cadhostEnsureRuntime();
    // The class is registered once, on the first call, after the runtime has been set up.
    static AcRxClass* cls = cadhostRegisterHostClass(L"AcRxDynamicLinker", AcRxObject::desc(), nullptr, nullptr);
    return cls;
}
AcRxClass* AcRxDynamicLinker::isA() const { return AcRxDynamicLinker::desc(); }
AcRxDynamicLinker* AcRxDynamicLinker::cast(const AcRxObject* p)
{
    // Null, or an object of another class, gives null.
    return (p && p->isKindOf(desc())) ? static_cast<AcRxDynamicLinker*>(const_cast<AcRxObject*>(p)) : nullptr;
}

AcRxDynamicLinker::~AcRxDynamicLinker()
{
    for (Module* m : m_modules)
        delete m;
}

AcRxDynamicLinker::Module* AcRxDynamicLinker::find(const wchar_t* path) const
{
    if (!path)
        return nullptr;
    // Modules are keyed by the exact path string given, so another spelling of the same file is a
    // different module.
    for (Module* m : m_modules)
        if (m->path == path)
            return m;
    return nullptr;
}

AcRxDynamicLinker::Module* AcRxDynamicLinker::findByHandle(void* appId) const
{
    for (Module* m : m_modules)
        if (m == appId)
            return m;
    return nullptr;
}

bool AcRxDynamicLinker::loadModule(const wchar_t* path, bool printIt)
{
    m_lastError.clear();
    if (!path || !*path) {
        m_lastError = L"no module path given";
        return false;
    }
    // An already loaded path succeeds without another initialise message or any printing.
    if (find(path))
        return true;  // already loaded: a module is initialised once
    std::string file = cadhostToUtf8(path);
    // RTLD_NOW resolves every symbol now, so unresolved ones fail here and not later; RTLD_LOCAL
    // keeps the module's symbols out of the global namespace.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        m_lastError = cadhostFromUtf8(why ? why : "cannot be opened");
        return false;
    }
    using Entry = AcRx::AppRetCode (*)(AcRx::AppMsgCode, void*);
    auto entry = reinterpret_cast<Entry>(dlsym(handle, "acrxEntryPoint"));
    if (!entry) {
        m_lastError = L"the module has no acrxEntryPoint";
        dlclose(handle);
        return false;
    }
    // The module is listed before its entry runs, so lookups by appId, such as unlockApplication,
    // work from inside its initialisation.
    auto* module = new Module{path, handle, entry};
    m_modules.push_back(module);
    m_initialising = module;
    // Only classes found taken during this initialisation are kept.
    m_takenClasses.clear();
    AcRx::AppRetCode ret = entry(AcRx::kInitAppMsg, module);
    m_initialising = nullptr;
    // On rollback the entry still gets kUnloadAppMsg, and the taken classes are cleared only
    // afterwards, so cadhostKeepsClass protects them during that unload. pop_back removes the
    // module pushed above.
    if (ret != AcRx::kRetOK || !m_takenClasses.empty()) {
        if (ret != AcRx::kRetOK) {
            m_lastError = L"the module refused to initialise";
        } else {
            // Only the first taken class is named in the error.
            const AcRxClass* taken = m_takenClasses.front();
            const Module* owner = findByHandle(taken->owningModule());
            m_lastError = cadhostFormat(L"its class %s is registered already by %s; not loaded", taken->name(),
                                        owner ? owner->path.c_str() : L"another module");
        }
        entry(AcRx::kUnloadAppMsg, module);
        m_takenClasses.clear();
        m_modules.pop_back();
        dlclose(handle);
        delete module;
        return false;
    }
    if (printIt)
        std::fprintf(stdout, "Loaded %s\n", file.c_str());
    return true;
}

void AcRxDynamicLinker::cadhostNoteTakenClass(AcRxClass* cls)
{
    // Recorded only during an initialisation, and only for a class owned by a module other than
    // the one initialising.
    if (m_initialising && cls && cls->owningModule() && cls->owningModule() != m_initialising)
        m_takenClasses.push_back(cls);
}

bool AcRxDynamicLinker::cadhostKeepsClass(const AcRxClass* cls) const
{
    for (const AcRxClass* taken : m_takenClasses)
        if (taken == cls)
            return true;
    return false;
}

bool AcRxDynamicLinker::unloadModule(const wchar_t* path, bool printIt)
{
    m_lastError.clear();
    Module* module = find(path);
    if (!module) {
        m_lastError = L"the module is not loaded";
        return false;
    }
    // Objects whose class the module registered would be left without their code.
    AcRxDictionary* classes = acrxClassDictionary();
    // Every registered class is checked before any message is sent, so a refusal leaves the module
    // fully loaded.
    for (const std::wstring& key : classes->keys()) {
        auto* cls = static_cast<AcRxClass*>(classes->at(key.c_str()));
        if (cls && cls->owningModule() == module) {
            if (size_t alive = AcDbObject::cadhostLiveObjectCount(cls)) {
                m_lastError = cadhostFormat(L"%zu objects of class %s are still alive", alive, cls->name());
                return false;
            }
        }
    }
    // The unload message goes first because the entry point's code lives in the library that
    // dlclose releases.
    module->entry(AcRx::kUnloadAppMsg, module);
    dlclose(module->handle);
    for (auto it = m_modules.begin(); it != m_modules.end(); ++it)
        if (*it == module) {
            m_modules.erase(it);
            break;
        }
    if (printIt)
        std::fprintf(stdout, "Unloaded %s\n", cadhostToUtf8(path).c_str());
    delete module;
    return true;
}

bool AcRxDynamicLinker::unlockApplication(void* appId)
{
    Module* m = findByHandle(appId);
    if (m)
        m->unlocked = true;
    return m != nullptr;
}

bool AcRxDynamicLinker::registerAppMDIAware(void* appId)
{
    Module* m = findByHandle(appId);
    if (m)
        m->mdiAware = true;
    return m != nullptr;
}

bool AcRxDynamicLinker::isApplicationLocked(const wchar_t* path) const
{
    Module* m = find(path);
    // An unknown path counts as not locked.
    return m && !m->unlocked;
}

bool AcRxDynamicLinker::isAppMDIAware(const wchar_t* path) const
{
    Module* m = find(path);
    return m && m->mdiAware;
}

std::vector<std::wstring> AcRxDynamicLinker::loadedModules() const
{
    std::vector<std::wstring> out;
    for (Module* m : m_modules)
        out.push_back(m->path);
    return out;
}

void AcRxDynamicLinker::sendMessageToModules(AcRx::AppMsgCode msg)
{
    // Iterates a copy of the list as it stood, so modules loaded by a handler do not get this
    // message and the loop survives changes to m_modules.
    for (Module* m : std::vector<Module*>(m_modules))
        m->entry(msg, m);
}
