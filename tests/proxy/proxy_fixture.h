#pragma once
// Drawings of every kind of pipe, and what their save-as graphics look like to a recorder.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "host/db/layer_table.h"
#include "host/db/symbol_table.h"
#include "host/dxf/dxf_writer.h"
#include "host/gi/recorder.h"
#include "host/gi/regen.h"
#include "host/ut/command_line.h"
#include "module/entry_point.h"
#include "pipe_fixture.h"

class ProxyGraphicsTest : public PipeTest {
protected:
    void SetUp() override
    {
        PipeTest::SetUp();
        // The riser symbol draws on these layers: with them the stream changes layer as it goes.
        for (const wchar_t* name : {L"SPRKDATA", L"SPRKDATB", L"SPRKDAT1", L"SPRKDAT2", L"SPRNK2", L"WPIPESCGEN"})
            addLayer(name, 3);
    }

    AcDbObjectId addLayer(const wchar_t* name, uint16_t color)
    {
        ScopedOpen<AcDbLayerTable> table(db->layerTableId(), AcDb::kForWrite);
        auto* layer = new AcDbLayerTableRecord;
        layer->setName(name);
        layer->setColor(AcCmColor::fromIndex(color));
        AcDbObjectId id;
        EXPECT_EQ(table->add(id, layer), Acad::eOk);
        layer->close();
        return id;
    }

    // A vertical riser of the given kind and symbol, seen as a symbol from above.
    AcDbObjectId addRiser(AcGePoint3d base, isrnE kind, short symbol)
    {
        AcDbObjectId id = addPipe(base, base + AcGeVector3d(0, 0, 30), 2.0, kLineKind2);
        ScopedOpen<ziruzUvod> pipe(id, AcDb::kForWrite);
        pipe->setIsRN(kind);
        pipe->setRNSymbol(symbol);
        return id;
    }

    std::vector<RecordedCall> saveAs(AcDbObjectId id)
    {
        CommandLineCapture quiet;
        RecordingSink sink;
        ScopedOpen<AcDbEntity> entity(id, AcDb::kForRead);
        EXPECT_EQ(cadhostSaveAsGraphics(entity.get(), sink), Acad::eOk);
        return sink.calls();
    }

    static std::wstring recordName(AcDbObjectId id)
    {
        ScopedOpen<AcDbSymbolTableRecord> record(id, AcDb::kForRead);
        return record ? std::wstring(record->name()) : std::wstring();
    }

    std::string writeDxf(const std::string& name)
    {
        std::string path = outputPath(name);
        CommandLineCapture quiet;
        std::string error;
        EXPECT_EQ(cadhostWriteDxf(db.get(), path, &error), Acad::eOk) << error;
        return path;
    }

    static std::string outputPath(const std::string& name)
    {
        std::filesystem::path dir = std::filesystem::path(CADHOST_BINARY_DIR) / "proxy-test-output";
        std::filesystem::create_directories(dir);
        return (dir / name).string();
    }

    // Runs a command and gives its standard output; the exit status goes to *status.
    static std::string run(const std::string& command, int* status)
    {
        std::string out;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) {
            *status = -1;
            return out;
        }
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        *status = pclose(pipe);
        return out;
    }
};

// The pipe class goes away for the length of a scope, as when the module is not loaded. No pipe
// may be alive meanwhile.
class ModuleUnloaded {
public:
    ModuleUnloaded()
    {
        acrxEntryPoint(AcRx::kUnloadAppMsg, nullptr);
        ziruzUvod::gpDesc = nullptr;
    }
    ~ModuleUnloaded() { acrxEntryPoint(AcRx::kInitAppMsg, nullptr); }
    ModuleUnloaded(const ModuleUnloaded&) = delete;
    ModuleUnloaded& operator=(const ModuleUnloaded&) = delete;
};
