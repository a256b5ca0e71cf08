#include "host/db/object_id.h"

#include "host/db/stub.h"

const AcDbObjectId AcDbObjectId::kNull;

bool AcDbObjectId::isValid() const { return m_stub && m_stub->object; }
bool AcDbObjectId::isErased() const { return m_stub && m_stub->erased; }
AcDbDatabase* AcDbObjectId::database() const { return m_stub ? m_stub->database : nullptr; }
AcDbHandle AcDbObjectId::handle() const { return m_stub ? m_stub->handle : AcDbHandle(); }

bool AcDbObjectId::operator<(const AcDbObjectId& o) const
{
    // Null first, then by handle; ids of different databases with equal handles by address.
    if (!m_stub || !o.m_stub)
        return !m_stub && o.m_stub;
    if (m_stub->handle != o.m_stub->handle)
        return m_stub->handle < o.m_stub->handle;
    return m_stub < o.m_stub;
}
