#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <pybind11/pybind11.h>

#include "host/ge/point3d.h"
#include "python/drawing_core.h"

// cadhost.Drawing: a drawing opened or made from Python, with its entities, tables, variables,
// settings entry, undo, files and pictures.
class Drawing {
public:
    static Drawing create(const std::string& units);
    static Drawing open(const std::string& path);

    void save(const std::string& path);
    void close() { m_core->close(); }
    bool isOpen() const { return m_core->isOpen(); }
    std::string fileName();
    std::string units();

    pybind11::list entities(bool pipesOnly, bool withErased);
    pybind11::object lookup(const std::string& handle);
    pybind11::object addPipe(const AcGePoint3d& start, const AcGePoint3d& end, double diameter, int kind);
    void addLayer(const std::string& name, std::optional<int> color, std::optional<bool> off, std::optional<bool> plot);
    void addLinetype(const std::string& name, const std::vector<double>& dashes);
    void undo(int count);
    std::string listing();
    // The pipe schedule as `cadhost schedule --format json` gives it, as Python data.
    pybind11::object schedule();

    double variable(const std::string& name);
    void setVariable(const std::string& name, double value);
    std::vector<std::string> settings();
    void setSettings(const std::vector<std::string>& values);

    // Draws every entity in the view, as a screen would (grips follow the last view drawn).
    void regen(const std::string& view);
    // A picture to a file by its ending, or PNG bytes when path is empty.
    pybind11::object render(const std::string& path, const std::string& view, int width, int height);

private:
    explicit Drawing(std::shared_ptr<DrawingCore> core) : m_core(std::move(core)) {}
    std::shared_ptr<DrawingCore> m_core;
};
