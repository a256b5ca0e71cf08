/*
 * Builds the process-wide system registry on first use, and implements the name dictionary and
 * service records on top of it. registryState makes the root, class and service dictionaries and
 * the dynamic linker, then registers the host's own class records. Every desc() and every acrx
 * accessor reaches that one state through cadhostEnsureRuntime or registryState. Dictionaries hold
 * raw pointers and never delete entries.
 */
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cwchar>

#include "host/rx/dynamic_linker.h"
#include "host/rx/rx_class.h"
#include "host/rx/rx_dictionary.h"
#include "host/ut/wide_format.h"

void cadhostRegisterDatabaseClasses();  // host/db: every database class record

namespace {
struct SystemRegistry {
    AcRxDictionary* root = nullptr;
    AcRxDictionary* classes = nullptr;
    AcRxDictionary* services = nullptr;
    AcRxDynamicLinker* linker = nullptr;
};

// The desc() calls below call back in here; they find root already set and get the partly built
// state back, so the build runs once, and building also blocks re-entry while it runs.
SystemRegistry& registryState()
{
    static SystemRegistry state;
    static bool building = false;
    if (!state.root && !building) {
        building = true;
        // The dictionaries exist before any class record, since registering a record needs them.
        state.root = new AcRxDictionary;
        state.classes = new AcRxDictionary;
        state.services = new AcRxDictionary;
        state.linker = new AcRxDynamicLinker;
        state.root->atPut(L"ClassDictionary", state.classes);
        state.root->atPut(L"ServiceDictionary", state.services);
        state.root->atPut(L"DynamicLinker", state.linker);
        // Forces each host record into the class dictionary now rather than on first use
        // elsewhere.
        AcRxObject::desc();
        AcRxClass::desc();
        AcRxDictionary::desc();
        AcRxService::desc();
        AcRxDynamicLinker::desc();
        cadhostRegisterDatabaseClasses();
        building = false;
    }
    return state;
}
}  // namespace

AcRxClass* AcRxDictionary::desc()
{
    cadhostEnsureRuntime();
    static AcRxClass* cls = cadhostRegisterHostClass(L"AcRxDictionary", AcRxObject::desc(), nullptr, nullptr);
    return cls;
}
AcRxClass* AcRxDictionary::isA() const { return AcRxDictionary::desc(); }
AcRxDictionary* AcRxDictionary::cast(const AcRxObject* p)
{
    return (p && p->isKindOf(desc())) ? static_cast<AcRxDictionary*>(const_cast<AcRxObject*>(p)) : nullptr;
}

AcRxObject* AcRxDictionary::at(const wchar_t* key) const
{
    if (!key)
        return nullptr;
    auto it = m_entries.find(key);
    return it == m_entries.end() ? nullptr : it->second;
}

// Inserts the key if absent (operator[] starts the slot at null) and hands back the old pointer
// without deleting it; storing null makes has() report the key as absent.
AcRxObject* AcRxDictionary::atPut(const wchar_t* key, AcRxObject* entry)
{
    if (!key)
        return nullptr;
    AcRxObject*& slot = m_entries[key];
    AcRxObject* previous = slot;
    slot = entry;
    return previous;
}

AcRxObject* AcRxDictionary::remove(const wchar_t* key)
{
    if (!key)
        return nullptr;
    auto it = m_entries.find(key);
    if (it == m_entries.end())
        return nullptr;
    AcRxObject* entry = it->second;
    m_entries.erase(it);
    return entry;
}

// Returns a copy in sorted key order, so callers may change the dictionary while walking it.
std::vector<std::wstring> AcRxDictionary::keys() const
{
    std::vector<std::wstring> out;
    out.reserve(m_entries.size());
    for (const auto& [key, value] : m_entries)
        out.push_back(key);
    return out;
}

AcRxClass* AcRxService::desc()
{
    cadhostEnsureRuntime();
    static AcRxClass* cls = cadhostRegisterHostClass(L"AcRxService", AcRxObject::desc(), nullptr, nullptr);
    return cls;
}
AcRxClass* AcRxService::isA() const { return AcRxService::desc(); }

void cadhostEnsureRuntime() { registryState(); }
AcRxDictionary* acrxSysRegistry() { return registryState().root; }
AcRxDictionary* acrxClassDictionary() { return registryState().classes; }
AcRxDictionary* acrxServiceDictionary() { return registryState().services; }
AcRxDynamicLinker* acrxDynamicLinker() { return registryState().linker; }

// A null or empty name gives null; a name already present returns its existing entry, so
// registering twice still leaves one service.
AcRxObject* acrxRegisterService(const wchar_t* serviceName)
{
    if (!serviceName || !*serviceName)
        return nullptr;
    AcRxDictionary* services = acrxServiceDictionary();
    if (AcRxObject* existing = services->at(serviceName))
        return existing;
    auto* service = new AcRxService;
    services->atPut(serviceName, service);
    return service;
}

bool acrxServiceIsRegistered(const wchar_t* serviceName)
{
    return serviceName && acrxServiceDictionary()->has(serviceName);
}

// _Exit skips atexit handlers and may skip flushing streams, hence the explicit fflush; a null
// format prints an empty message.
void acrx_abort(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    std::wstring text = cadhostFormatV(format ? format : L"", args);
    va_end(args);
    std::fprintf(stderr, "cadhost: fatal: %s\n", cadhostToUtf8(text).c_str());
    std::fflush(stderr);
    std::_Exit(70);
}
