#include "app/demo.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/demo_layout.h"
#include "app/drawing_io.h"
#include "app/file_commands.h"
#include "app/document.h"
#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/entity.h"
#include "host/db/host_services.h"
#include "host/db/open_object.h"
#include "host/filer/drawing_file.h"
#include "host/dxf/dxf_writer.h"
#include "host/gi/renderer.h"

namespace fs = std::filesystem;

namespace {
int fail(const std::string& message)
{
    std::fprintf(stderr, "cadhost: %s\n", message.c_str());
    return 1;
}

// A reopened drawing matches when it saves to the very same file as the original.
bool sameDrawingFile(AcDbDatabase* a, AcDbDatabase* b)
{
    std::vector<uint8_t> first, second;
    return cadhostSaveDrawingToMemory(a, first) == Acad::eOk && cadhostSaveDrawingToMemory(b, second) == Acad::eOk &&
           first == second;
}

// The document without the pipes' proxy graphics (group 160 and the 310 chunks after it): those
// are drawn afresh from the pipe, including cut-backs, which DXF does not carry, so only the
// data groups can match.
std::string withoutProxyGraphics(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    bool inGraphics = false;
    size_t at = 0;
    while (at < text.size()) {
        size_t codeEnd = text.find('\n', at);
        size_t valueEnd = codeEnd == std::string::npos ? std::string::npos : text.find('\n', codeEnd + 1);
        if (valueEnd == std::string::npos) {
            out.append(text, at, std::string::npos);
            break;
        }
        std::string_view code(text.data() + at, codeEnd - at);
        while (!code.empty() && code.front() == ' ')
            code.remove_prefix(1);
        inGraphics = code == "160" || (inGraphics && code == "310");
        if (!inGraphics)
            out.append(text, at, valueEnd + 1 - at);
        at = valueEnd + 1;
    }
    return out;
}

bool sameDxf(AcDbDatabase* a, AcDbDatabase* b)
{
    std::string first, second;
    return cadhostWriteDxfToMemory(a, first) == Acad::eOk && cadhostWriteDxfToMemory(b, second) == Acad::eOk &&
           withoutProxyGraphics(first) == withoutProxyGraphics(second);
}

}  // namespace

int runDemo(const std::string& outDir)
{
    std::error_code ec;
    fs::create_directories(outDir, ec);
    if (ec)
        return fail(outDir + ": the output folder cannot be made (" + ec.message() + ")");
    Document document;
    DemoLayoutCounts counts = buildDemoLayout(document.db());

    std::string error;
    std::string cadb = (fs::path(outDir) / "demo.cadb").string();
    std::string dxf = (fs::path(outDir) / "demo.dxf").string();
    if (!saveDrawing(document.db(), cadb, &error) || !saveDrawing(document.db(), dxf, &error))
        return fail(error);

    // Open both files again; the working drawing stays the original.
    std::unique_ptr<AcDbDatabase> fromCadb = openDrawing(cadb, &error);
    if (!fromCadb)
        return fail(error);
    std::unique_ptr<AcDbDatabase> fromDxf = openDrawing(dxf, &error);
    if (!fromDxf)
        return fail(error);
    acdbHostApplicationServices()->setWorkingDatabase(document.db());
    bool cadbMatches = sameDrawingFile(document.db(), fromCadb.get());
    bool dxfMatches = sameDxf(document.db(), fromDxf.get());

    std::vector<std::string> pictures;
    for (auto [view, name] : {std::pair{ViewSpec::plan(), "plan"}, std::pair{ViewSpec::isometric(), "iso"}}) {
        for (const char* ending : {".png", ".svg"}) {
            RenderOptions options;
            options.view = view;
            std::string file = std::string(name) + ending;
            if (cadhostRender(document.db(), options, (fs::path(outDir) / file).string(), &error) != Acad::eOk)
                return fail(error);
            pictures.push_back(file);
        }
    }

    listDrawing(document.db());
    std::fflush(stdout);
    std::string pictureList;
    for (const std::string& p : pictures)
        pictureList += (pictureList.empty() ? "" : " ") + p;
    std::printf("\ndemo: %zu pipes (%zu risers) and %zu companions; demo.cadb %s, demo.dxf %s; pictures %s in %s\n",
                counts.pipes, counts.risers, counts.companions, cadbMatches ? "reopens identical" : "DIFFERS",
                dxfMatches ? "reopens identical" : "DIFFERS", pictureList.c_str(), outDir.c_str());
    return cadbMatches && dxfMatches ? 0 : 1;
}
