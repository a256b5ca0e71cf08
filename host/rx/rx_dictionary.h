#pragma once
#include <map>
#include <string>
#include <vector>

#include "host/rx/rx_object.h"

// A name to object map. It does not own its entries: remove() hands the entry back.
class AcRxDictionary : public AcRxObject {
public:
    static AcRxClass* desc();
    AcRxClass* isA() const override;
    static AcRxDictionary* cast(const AcRxObject* p);

    AcRxObject* at(const wchar_t* key) const;
    // Stores the entry; returns the entry it replaced, or null.
    AcRxObject* atPut(const wchar_t* key, AcRxObject* entry);
    bool has(const wchar_t* key) const { return at(key) != nullptr; }
    // Takes the entry out and returns it; the caller deletes it.
    AcRxObject* remove(const wchar_t* key);
    unsigned numEntries() const { return static_cast<unsigned>(m_entries.size()); }
    std::vector<std::wstring> keys() const;

private:
    std::map<std::wstring, AcRxObject*> m_entries;
};

// A registered service: only its presence under a name matters.
class AcRxService : public AcRxObject {
public:
    static AcRxClass* desc();
    AcRxClass* isA() const override;
};

// The system registry: "ClassDictionary", "ServiceDictionary" and "DynamicLinker".
AcRxDictionary* acrxSysRegistry();
AcRxDictionary* acrxClassDictionary();
AcRxDictionary* acrxServiceDictionary();

AcRxObject* acrxRegisterService(const wchar_t* serviceName);
bool acrxServiceIsRegistered(const wchar_t* serviceName);

// Prints the message and stops the process with a non-zero status.
[[noreturn]] void acrx_abort(const wchar_t* format, ...);
