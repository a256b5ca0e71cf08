#pragma once
#include <string>
#include <vector>

#include "host/rx/rx_object.h"

// Loads object modules as shared objects and talks to them through their entry point
// `extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode, void* appId)`.
class AcRxDynamicLinker : public AcRxObject {
public:
    static AcRxClass* desc();
    AcRxClass* isA() const override;
    static AcRxDynamicLinker* cast(const AcRxObject* p);

    // dlopen, find the entry point, send kInitAppMsg with the module handle.
    bool loadModule(const wchar_t* path, bool printIt = false);
    // Sends kUnloadAppMsg and closes the module; refused while objects of its classes live.
    bool unloadModule(const wchar_t* path, bool printIt = false);
    bool unlockApplication(void* appId);
    bool registerAppMDIAware(void* appId);
    bool isApplicationLocked(const wchar_t* path) const;
    bool isAppMDIAware(const wchar_t* path) const;
    std::vector<std::wstring> loadedModules() const;
    // Sends a message to every loaded module, oldest first (kLoadDwgMsg after opening a drawing).
    void sendMessageToModules(AcRx::AppMsgCode msg);
    // The last failure in words, for the program's one-line errors.
    const std::wstring& lastError() const { return m_lastError; }

    // The module whose initialise message is being processed (classes created then belong to it).
    void* initialisingModule() const { return m_initialising; }
    // newAcRxClass found the name taken: when another module registered it, the module being
    // initialised is refused once its initialisation returns, rather than adopt the other's class.
    void cadhostNoteTakenClass(AcRxClass* cls);
    // While a refused module unloads, the classes it found taken stay with their owners.
    bool cadhostKeepsClass(const AcRxClass* cls) const;

    ~AcRxDynamicLinker() override;

private:
    struct Module {
        std::wstring path;
        void* handle = nullptr;
        AcRx::AppRetCode (*entry)(AcRx::AppMsgCode, void*) = nullptr;
        bool unlocked = false;
        bool mdiAware = false;
    };
    Module* find(const wchar_t* path) const;
    Module* findByHandle(void* appId) const;

    std::vector<Module*> m_modules;
    void* m_initialising = nullptr;
    std::vector<AcRxClass*> m_takenClasses;  // by the module being initialised
    std::wstring m_lastError;
};

AcRxDynamicLinker* acrxDynamicLinker();
