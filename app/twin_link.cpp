#include "app/twin_link.h"

#include "host/filer/memory_dwg_filer.h"
#include "pipe/pipe.h"

namespace {
// The record's soft pointers come in the order: start fitting, end fitting, error marker, twin,
// definition line. The reader answers the twin's place with the given id.
class TwinReplacingFiler : public MemoryDwgFiler {
public:
    TwinReplacingFiler(const std::vector<uint8_t>& bytes, AcDbObjectId twin)
        : MemoryDwgFiler(AcDb::kCopyFiler, nullptr, bytes.data(), bytes.size()), m_twin(twin)
    {
    }
    Acad::ErrorStatus readSoftPointerId(AcDbSoftPointerId* id) override
    {
        Acad::ErrorStatus es = MemoryDwgFiler::readSoftPointerId(id);
        if (++m_softPointers == kTwinPlace)
            *id = m_twin;
        return es;
    }

private:
    static constexpr int kTwinPlace = 4;
    AcDbObjectId m_twin;
    int m_softPointers = 0;
};
}  // namespace

Acad::ErrorStatus linkTwin(ziruzUvod* pipe, AcDbObjectId twin)
{
    MemoryDwgFiler out(AcDb::kCopyFiler);
    Acad::ErrorStatus es = pipe->dwgOutFields(&out);
    if (es != Acad::eOk)
        return es;
    std::vector<uint8_t> bytes = out.takeBytes();
    TwinReplacingFiler in(bytes, twin);
    return pipe->dwgInFields(&in);
}
