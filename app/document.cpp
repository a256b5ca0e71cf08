#include "app/document.h"

#include "app/drawing_io.h"
#include "host/db/database.h"
#include "host/db/host_services.h"
#include "host/rx/dynamic_linker.h"
#include "host/ut/wide_format.h"

Document::Document() { newDrawing(); }

Document::~Document() { acdbHostApplicationServices()->setWorkingDatabase(nullptr); }

void Document::adopt(std::unique_ptr<AcDbDatabase> db)
{
    acdbHostApplicationServices()->setWorkingDatabase(db.get());
    m_db = std::move(db);
    m_names.clear();
    // The modules load their drawing-wide settings from the drawing now working.
    acrxDynamicLinker()->sendMessageToModules(AcRx::kLoadDwgMsg);
}

void Document::newDrawing() { adopt(std::make_unique<AcDbDatabase>()); }

bool Document::open(const std::string& path, std::string* error)
{
    std::unique_ptr<AcDbDatabase> db = openDrawing(path, error);
    if (!db)
        return false;
    adopt(std::move(db));
    return true;
}

bool Document::save(const std::string& path, std::string* error) { return saveDrawing(m_db.get(), path, error); }

AcDbObjectId Document::lookup(const std::string& name) const
{
    if (!name.empty() && name[0] == '#') {
        AcDbObjectId id;
        m_db->getAcDbObjectId(id, false, AcDbHandle(cadhostFromUtf8(name.substr(1)).c_str()));
        return id;
    }
    auto it = m_names.find(name);
    return it == m_names.end() ? AcDbObjectId() : it->second;
}
