/*
 * Stores a list of texts as the extended data of a dictionary kept under a given name in the
 * named-object dictionary, and reads them back. Writing makes that dictionary when it is missing,
 * then sets a chain of the application name followed by one text group per string. Reading skips
 * the chain's first group and stops at the next application-name group.
 */
#include "app/dictionary_entry.h"

#include "host/db/database.h"
#include "host/db/dictionary.h"
#include "host/db/open_object.h"
#include "host/ut/resbuf.h"

namespace {
constexpr int kXdataText = 1000;
constexpr int kXdataApplication = 1001;
}  // namespace

std::optional<std::vector<std::wstring>> readDictionaryEntry(AcDbDatabase* db, const wchar_t* entry)
{
    ScopedOpen<AcDbDictionary> nod(db->namedObjectsDictionaryId(), AcDb::kForRead);
    AcDbObjectId id;
    if (!nod || nod->getAt(entry, id) != Acad::eOk)
        return std::nullopt;
    ScopedOpen<AcDbObject> object(id, AcDb::kForRead);
    if (!object)
        return std::nullopt;
    std::vector<std::wstring> texts;
    resbuf* chain = object->xData(nullptr);
    // The first element of the chain is taken as the application-name group and skipped.
    for (const resbuf* rb = chain ? chain->rbnext : nullptr; rb; rb = rb->rbnext) {
        if (rb->restype == kXdataApplication)
            break;  // another application's data
        // A group of another kind, or a text group with a null string, still takes a slot as an
        // empty text, so the positions of later texts are kept.
        texts.emplace_back(rb->restype == kXdataText && rb->resval.rstring ? rb->resval.rstring : L"");
    }
    acutRelRb(chain);
    return texts;
}

Acad::ErrorStatus writeDictionaryEntry(AcDbDatabase* db, const wchar_t* entry, const wchar_t* application,
                                       const std::vector<std::wstring>& texts)
{
    ScopedOpen<AcDbDictionary> nod(db->namedObjectsDictionaryId(), AcDb::kForWrite);
    if (!nod)
        return nod.status();
    AcDbObjectId id;
    if (nod->getAt(entry, id) != Acad::eOk) {
        auto* fresh = new AcDbDictionary;
        // Until setAt succeeds, the new dictionary is owned here; once it is in the named-object
        // dictionary it is only closed.
        if (Acad::ErrorStatus es = nod->setAt(entry, fresh, id); es != Acad::eOk) {
            delete fresh;
            return es;
        }
        fresh->close();
    }
    ScopedOpen<AcDbObject> object(id, AcDb::kForWrite);
    if (!object)
        return object.status();
    resbuf* chain = cadhostRbString(kXdataApplication, application);
    resbuf* tail = chain;
    for (const std::wstring& text : texts)
        tail = tail->rbnext = cadhostRbString(kXdataText, text.c_str());
    Acad::ErrorStatus es = object->setXData(chain);
    // The chain is released whether or not setXData succeeded.
    acutRelRb(chain);
    return es;
}
