/*
 * Declares the object id, which is a single pointer to the database's stub for an object, and four
 * subclasses that tell a filer how to keep a reference. Equality and hashing go by stub address.
 * Ordering puts null first and then goes by handle. Validity, erasure, database and handle are all
 * read through the stub.
 */
#pragma once
#include <cstddef>
#include <functional>

#include "host/db/handle.h"

class AcDbDatabase;
class AcDbObject;
struct AcDbStub;

// An object's identity in its database: 8 bytes, a pointer to the database's stub for the
// object. Null by default; ids order by handle.
class AcDbObjectId {
public:
    AcDbObjectId() = default;
    // Explicit, so a raw stub pointer cannot silently turn into an id.
    explicit AcDbObjectId(AcDbStub* stub) : m_stub(stub) {}

    static const AcDbObjectId kNull;

    bool isNull() const { return m_stub == nullptr; }
    void setNull() { m_stub = nullptr; }
    bool isValid() const;
    bool isErased() const;
    AcDbDatabase* database() const;
    AcDbHandle handle() const;
    AcDbStub* stub() const { return m_stub; }

    bool operator==(const AcDbObjectId& o) const { return m_stub == o.m_stub; }
    bool operator!=(const AcDbObjectId& o) const { return m_stub != o.m_stub; }
    bool operator<(const AcDbObjectId& o) const;
    bool operator>(const AcDbObjectId& o) const { return o < *this; }
    bool operator<=(const AcDbObjectId& o) const { return !(o < *this); }
    bool operator>=(const AcDbObjectId& o) const { return !(*this < o); }

private:
    AcDbStub* m_stub = nullptr;
};

// Ids with filing semantics: the kind tells a filer how the reference is kept.
class AcDbSoftPointerId : public AcDbObjectId {
public:
    AcDbSoftPointerId() = default;
    // Implicit from a plain id, so any id can be passed where a filer expects one of the pointer
    // kinds.
    AcDbSoftPointerId(const AcDbObjectId& id) : AcDbObjectId(id) {}
};
class AcDbHardPointerId : public AcDbObjectId {
public:
    AcDbHardPointerId() = default;
    AcDbHardPointerId(const AcDbObjectId& id) : AcDbObjectId(id) {}
};
class AcDbSoftOwnershipId : public AcDbObjectId {
public:
    AcDbSoftOwnershipId() = default;
    AcDbSoftOwnershipId(const AcDbObjectId& id) : AcDbObjectId(id) {}
};
class AcDbHardOwnershipId : public AcDbObjectId {
public:
    AcDbHardOwnershipId() = default;
    AcDbHardOwnershipId(const AcDbObjectId& id) : AcDbObjectId(id) {}
};

static_assert(sizeof(AcDbObjectId) == 8, "an object id is one pointer");

template <>
struct std::hash<AcDbObjectId> {
    // Hashes the stub pointer, which matches operator== comparing stubs.
    size_t operator()(const AcDbObjectId& id) const noexcept { return std::hash<const void*>()(id.stub()); }
};
