/*
 * Makes a copy of an object by sending it through DXF text held in memory. Its fields and extended
 * data go into a DxfOutputFiler while a ReadAccess holds it, the tokenizer cuts that text back
 * into groups, and cadhostReadDxfObject builds a new object of the same class from them. A failure
 * at either step leaves the copy null, and its reason goes to why.
 */
#include "host/dxf/dxf_round_trip.h"

#include <vector>

#include "host/db/entity.h"
#include "host/db/read_access.h"
#include "host/dxf/dxf_output_filer.h"
#include "host/dxf/dxf_text.h"
#include "host/filer/drawing_proxies.h"
#include "host/rx/rx_class.h"

std::unique_ptr<AcDbObject> cadhostDxfRoundTrip(AcDbObject* object, std::string* why)
{
    std::string reason;
    std::string text;
    DxfOutputFiler out(object->database(), text);
    {
        ReadAccess access(object);
        Acad::ErrorStatus es = object->dxfOutFields(&out);
        if (es == Acad::eOk && object->xDataChain())
            es = out.writeXData(object->xDataChain());
        if (es == Acad::eOk)
            es = out.filerStatus();
        if (es != Acad::eOk)
            reason = out.error().empty() ? std::string("writing its DXF fields answered ") + Acad::statusName(es)
                                         : out.error();
    }
    std::unique_ptr<AcDbObject> copy;
    if (reason.empty()) {
        // Each group's value points into text, which outlives the read below.
        std::vector<dxf::Group> groups;
        dxf::Tokenizer tokens(text.data(), text.size());
        for (dxf::Group g; tokens.next(g);)
            groups.push_back(g);
        std::string malformed;
        copy.reset(cadhostReadDxfObject(object->database(), object->isA(), groups.data(), groups.size(), reason,
                                        &malformed));
        // A malformed-group message replaces the reader's reason only when no copy came out.
        if (!copy && !malformed.empty())
            reason = malformed;
        // As the reader does: layer "0" and linetype ByLayer where the groups named none.
        if (auto* entity = copy ? AcDbEntity::cast(copy.get()) : nullptr)
            entity->setDatabaseDefaults(object->database());
    }
    if (why)
        *why = reason;
    return copy;
}
