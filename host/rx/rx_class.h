#pragma once
#include <string>

#include "host/rx/rx_object.h"

using AppNameChangeFuncPtr = void (*)(const AcRxClass* classObj, wchar_t*& newAppName, int saveVer);

// The runtime class record: one per class and process, found by name in the class dictionary.
class AcRxClass : public AcRxObject {
public:
    AcRxClass(const wchar_t* name, const wchar_t* parentName, int dwgVersion, int maintenanceVersion,
              int proxyFlags, AcRxPseudoConstructor factory, const wchar_t* dxfName,
              const wchar_t* appName, AppNameChangeFuncPtr appNameChange);

    static AcRxClass* desc();
    AcRxClass* isA() const override;

    const wchar_t* name() const { return m_name.c_str(); }
    const wchar_t* parentName() const { return m_parentName.c_str(); }
    AcRxClass* myParent() const { return m_parent; }
    const wchar_t* dxfName() const { return m_dxfName.c_str(); }
    const wchar_t* appName() const { return m_appName.c_str(); }
    int proxyFlags() const { return m_proxyFlags; }
    int dwgVersion() const { return m_dwgVersion; }
    int maintenanceVersion() const { return m_maintenanceVersion; }
    AppNameChangeFuncPtr appNameCallback() const { return m_appNameChange; }
    AcRxPseudoConstructor pseudoConstructor() const { return m_factory; }
    // A new default object of this class, or null when the class has no factory.
    AcRxObject* create() const { return m_factory ? m_factory() : nullptr; }

    bool isDerivedFrom(const AcRxClass* other) const;

    // Host bookkeeping: parent resolution and the module that registered the class.
    void setParent(AcRxClass* parent) { m_parent = parent; }
    void* owningModule() const { return m_owningModule; }
    void setOwningModule(void* module) { m_owningModule = module; }

private:
    std::wstring m_name, m_parentName, m_dxfName, m_appName;
    int m_dwgVersion, m_maintenanceVersion, m_proxyFlags;
    AcRxPseudoConstructor m_factory;
    AppNameChangeFuncPtr m_appNameChange;
    AcRxClass* m_parent = nullptr;
    void* m_owningModule = nullptr;
};

// Creates a class record and registers it under its name. An existing record of that name is
// returned unchanged (the caller compares it with its own to detect a mismatch).
AcRxClass* newAcRxClass(const wchar_t* className, const wchar_t* parentClassName, int dwgVersion,
                        int maintenanceVersion, int proxyFlags, AcRxPseudoConstructor pseudoConstructor,
                        const wchar_t* dxfName = nullptr, const wchar_t* appName = nullptr,
                        AppNameChangeFuncPtr appNameChange = nullptr);
// Removes the record from the class dictionary and frees it.
void deleteAcRxClass(AcRxClass* classObj);
// Resolves every record's parent by its parent name.
void acrxBuildClassHierarchy();
AcRxClass* acrxFindAcRxClass(const wchar_t* className);
// Looks a class up by its DXF name (host use: reading DXF).
AcRxClass* cadhostFindClassByDxfName(const wchar_t* dxfName);
