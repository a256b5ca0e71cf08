/*
 * Implements runtime typing: class records, the parent links between them and their registration
 * in the class dictionary. A parent is resolved by name when the record is made, or later by
 * acrxBuildClassHierarchy, and isKindOf and isDerivedFrom walk those links. Host classes register
 * from their desc() through cadhostRegisterHostClass, and module classes through newAcRxClass,
 * which also records the linker's initialising module.
 */
#include <vector>

#include "host/rx/dynamic_linker.h"
#include "host/rx/rx_class.h"
#include "host/rx/rx_dictionary.h"

// cadhostEnsureRuntime runs before the static is initialised, so on a first call the registry
// build, which calls this desc() itself, finishes and stores the record first.
AcRxClass* AcRxObject::desc()
{
    cadhostEnsureRuntime();
    static AcRxClass* cls = cadhostRegisterHostClass(L"AcRxObject", nullptr, nullptr, nullptr);
    return cls;
}

AcRxClass* AcRxObject::isA() const { return AcRxObject::desc(); }

bool AcRxObject::isKindOf(const AcRxClass* aClass) const
{
    const AcRxClass* mine = isA();
    return mine && mine->isDerivedFrom(aClass);
}

AcRxClass::AcRxClass(const wchar_t* name, const wchar_t* parentName, int dwgVersion, int maintenanceVersion,
                     int proxyFlags, AcRxPseudoConstructor factory, const wchar_t* dxfName,
                     const wchar_t* appName, AppNameChangeFuncPtr appNameChange)
    : m_name(name ? name : L""),
      m_parentName(parentName ? parentName : L""),
      m_dxfName(dxfName ? dxfName : L""),
      m_appName(appName ? appName : L""),
      m_dwgVersion(dwgVersion),
      m_maintenanceVersion(maintenanceVersion),
      m_proxyFlags(proxyFlags),
      m_factory(factory),
      m_appNameChange(appNameChange)
{
}

AcRxClass* AcRxClass::desc()
{
    cadhostEnsureRuntime();
    static AcRxClass* cls = cadhostRegisterHostClass(L"AcRxClass", AcRxObject::desc(), nullptr, nullptr);
    return cls;
}

AcRxClass* AcRxClass::isA() const { return AcRxClass::desc(); }

// Counts this record itself, so a class derives from itself; a dictionary record reaches
// AcRxObject at depth 1. A chain longer than 256 records reports false.
bool AcRxClass::isDerivedFrom(const AcRxClass* other) const
{
    if (!other)
        return false;
    // A bounded walk: a broken hierarchy (a cycle by bad parent names) must not hang the host.
    const AcRxClass* c = this;
    for (int depth = 0; c && depth < 256; ++depth, c = c->m_parent)
        if (c == other)
            return true;
    return false;
}

// Records made here carry zero versions, no app name and no owning module; atPut replaces any
// record already under the name.
AcRxClass* cadhostRegisterHostClass(const wchar_t* name, AcRxClass* parent, const wchar_t* dxfName,
                                    AcRxPseudoConstructor factory)
{
    auto* cls = new AcRxClass(name, parent ? parent->name() : L"", 0, 0, 0, factory, dxfName, L"", nullptr);
    cls->setParent(parent);
    acrxClassDictionary()->atPut(name, cls);
    return cls;
}

AcRxClass* newAcRxClass(const wchar_t* className, const wchar_t* parentClassName, int dwgVersion,
                        int maintenanceVersion, int proxyFlags, AcRxPseudoConstructor pseudoConstructor,
                        const wchar_t* dxfName, const wchar_t* appName, AppNameChangeFuncPtr appNameChange)
{
    if (!className || !*className)
        return nullptr;
    // The existing record wins even if every other argument differs; the linker is told it was
    // taken.
    if (AcRxClass* existing = acrxFindAcRxClass(className)) {
        acrxDynamicLinker()->cadhostNoteTakenClass(existing);
        return existing;
    }
    auto* cls = new AcRxClass(className, parentClassName, dwgVersion, maintenanceVersion, proxyFlags,
                              pseudoConstructor, dxfName, appName, appNameChange);
    // A parent registered later stays null here until acrxBuildClassHierarchy resolves it from the
    // stored parent name.
    cls->setParent(parentClassName ? acrxFindAcRxClass(parentClassName) : nullptr);
    cls->setOwningModule(acrxDynamicLinker()->initialisingModule());
    acrxClassDictionary()->atPut(className, cls);
    return cls;
}

void deleteAcRxClass(AcRxClass* classObj)
{
    if (!classObj || acrxDynamicLinker()->cadhostKeepsClass(classObj))
        return;
    AcRxDictionary* classes = acrxClassDictionary();
    // Removes the entry only if it is this very record, so a different record under the same name
    // stays registered.
    if (classes->at(classObj->name()) == classObj)
        classes->remove(classObj->name());
    // Children keep a pointer to their parent; cut it so no one walks into freed memory.
    for (const std::wstring& key : classes->keys())
        if (auto* child = static_cast<AcRxClass*>(classes->at(key.c_str())); child && child->myParent() == classObj)
            child->setParent(nullptr);
    delete classObj;
}

// Records with an empty parent name keep their current parent; a named parent that is not found
// sets the link to null.
void acrxBuildClassHierarchy()
{
    AcRxDictionary* classes = acrxClassDictionary();
    for (const std::wstring& key : classes->keys()) {
        auto* cls = static_cast<AcRxClass*>(classes->at(key.c_str()));
        if (cls && *cls->parentName())
            cls->setParent(acrxFindAcRxClass(cls->parentName()));
    }
}

AcRxClass* acrxFindAcRxClass(const wchar_t* className)
{
    if (!className)
        return nullptr;
    // The cast relies on the class dictionary holding only class records.
    return static_cast<AcRxClass*>(acrxClassDictionary()->at(className));
}

AcRxClass* cadhostFindClassByDxfName(const wchar_t* dxfName)
{
    if (!dxfName || !*dxfName)
        return nullptr;
    AcRxDictionary* classes = acrxClassDictionary();
    // A linear scan in sorted class-name order: if two records share a DXF name, the
    // alphabetically first class wins.
    for (const std::wstring& key : classes->keys()) {
        auto* cls = static_cast<AcRxClass*>(classes->at(key.c_str()));
        if (cls && std::wstring(cls->dxfName()) == dxfName)
            return cls;
    }
    return nullptr;
}
