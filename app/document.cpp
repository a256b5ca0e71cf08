/*
 * Holds the drawing being worked on and a table of names given to its objects. adopt makes a
 * database the working one, reloads the names from the drawing's CADHOST_NAMES entry, and then
 * tells the loaded modules that a drawing was loaded; a new Document starts from an empty database
 * the same way. save writes the names back as name and handle pairs before saving the file. lookup
 * resolves either a stored name or "#" followed by a handle text.
 */
#include "app/document.h"

#include "app/dictionary_entry.h"
#include "app/drawing_io.h"
#include "host/db/database.h"
#include "host/db/host_services.h"
#include "host/dxf/dxf_writer.h"
#include "host/ut/command_line.h"
#include "host/rx/dynamic_linker.h"
#include "host/ut/wide_format.h"

namespace {
// The script's names go with the drawing: name and handle text, pair by pair.
constexpr const wchar_t* kNamesEntry = L"CADHOST_NAMES";
constexpr const wchar_t* kNamesApplication = L"CADHOST";
}  // namespace

Document::Document() { newDrawing(); }

// The working database is cleared before m_db, and the database it owns, is destroyed.
Document::~Document() { acdbHostApplicationServices()->setWorkingDatabase(nullptr); }

void Document::adopt(std::unique_ptr<AcDbDatabase> db)
{
    // The working database is set before m_db is replaced, so the previous database, freed by that
    // assignment, is no longer the working one.
    acdbHostApplicationServices()->setWorkingDatabase(db.get());
    m_db = std::move(db);
    m_names.clear();
    loadNames();
    // The modules load their drawing-wide settings from the drawing now working.
    acrxDynamicLinker()->sendMessageToModules(AcRx::kLoadDwgMsg);
}

void Document::newDrawing() { adopt(std::make_unique<AcDbDatabase>()); }

bool Document::open(const std::string& path, std::string* error)
{
    std::unique_ptr<AcDbDatabase> db = openDrawing(path, error);
    if (!db)
        return false;
    // Its custom entities were written as the standard entities they drew, and stay so.
    if (std::string view = cadhostPlainExportView(db.get()); !view.empty())
        acutPrintf(L"%s: a plain export (view %s): its pipes and other custom entities are standard entities\n",
                   cadhostFromUtf8(path).c_str(), cadhostFromUtf8(view).c_str());
    adopt(std::move(db));
    return true;
}

bool Document::save(const std::string& path, std::string* error, std::string* note)
{
    // When there are no names, the drawing's existing entry is left as it is rather than emptied.
    if (!m_names.empty()) {
        std::vector<std::wstring> texts;
        for (const auto& [name, id] : m_names) {
            texts.push_back(cadhostFromUtf8(name));
            texts.push_back(id.handle().text());
        }
        if (Acad::ErrorStatus es = writeDictionaryEntry(m_db.get(), kNamesEntry, kNamesApplication, texts);
            es != Acad::eOk) {
            if (error)
                *error = path + ": the names cannot be stored (" + Acad::statusName(es) + ")";
            return false;
        }
    }
    return saveDrawing(m_db.get(), path, error, note);
}

void Document::loadNames()
{
    std::vector<std::wstring> texts = readDictionaryEntry(m_db.get(), kNamesEntry).value_or(std::vector<std::wstring>{});
    // Texts pair up as a name, then a handle; an odd last text is ignored, and so is a pair whose
    // handle no longer finds an object. For example, five texts give at most two names.
    for (size_t i = 0; i + 1 < texts.size(); i += 2) {
        AcDbObjectId id;
        // When a name repeats, the later pair's object wins.
        if (m_db->getAcDbObjectId(id, false, AcDbHandle(texts[i + 1].c_str())) == Acad::eOk && !id.isNull())
            m_names[cadhostToUtf8(texts[i])] = id;
    }
}

AcDbObjectId Document::lookup(const std::string& name) const
{
    // A leading "#" treats the rest as a handle text, for example "#1F", and bypasses the names;
    // the lookup's status is not checked.
    if (!name.empty() && name[0] == '#') {
        AcDbObjectId id;
        m_db->getAcDbObjectId(id, false, AcDbHandle(cadhostFromUtf8(name.substr(1)).c_str()));
        return id;
    }
    auto it = m_names.find(name);
    return it == m_names.end() ? AcDbObjectId() : it->second;
}
