#pragma once
#include <map>
#include <memory>
#include <string>

#include "host/db/object_id.h"

class AcDbDatabase;

// The program's one open drawing: it is the working drawing, and the loaded modules hear of it
// each time it changes. Scripts give names to the objects they make.
class Document {
public:
    Document();
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    AcDbDatabase* db() const { return m_db.get(); }
    void newDrawing();
    bool open(const std::string& path, std::string* error);
    // Saves by ending; the names go with the drawing. note tells what the file leaves out.
    bool save(const std::string& path, std::string* error, std::string* note = nullptr);

    // Names made by scripts; saved with the drawing and found again when it is opened.
    void name(const std::string& name, AcDbObjectId id) { m_names[name] = id; }
    // The id of a named object, or of a handle written as #2A.
    AcDbObjectId lookup(const std::string& name) const;

private:
    void adopt(std::unique_ptr<AcDbDatabase> db);
    void loadNames();
    std::unique_ptr<AcDbDatabase> m_db;
    std::map<std::string, AcDbObjectId> m_names;
};
