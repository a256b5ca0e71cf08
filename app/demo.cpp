#include "app/demo.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/console.h"
#include "app/demo_background.h"
#include "app/demo_layout.h"
#include "app/drawing_io.h"
#include "app/file_commands.h"
#include "app/pipe_legend.h"
#include "app/sheet_words.h"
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

int runDemo(Console& console, const std::string& outDir)
{
    std::error_code ec;
    fs::create_directories(outDir, ec);
    if (ec) {
        console.error(outDir + ": the output folder cannot be made (" + ec.message() + ")");
        return 2;  // the work could not start, as for run
    }
    Document document;
    // The plan first, so that the pipes draw over it.
    const int planEntities = buildDemoBackground(document.db());
    DemoLayoutCounts counts = buildDemoLayout(document.db());

    std::string error;
    std::string cadb = (fs::path(outDir) / "demo.cadb").string();
    std::string dxf = (fs::path(outDir) / "demo.dxf").string();
    std::string dxfLoss;
    if (!saveDrawing(document.db(), cadb, &error) || !saveDrawing(document.db(), dxf, &error, &dxfLoss))
        return console.fail(error);

    // Open both files again; the working drawing stays the original.
    std::unique_ptr<AcDbDatabase> fromCadb = openDrawing(cadb, &error);
    if (!fromCadb)
        return console.fail(error);
    std::unique_ptr<AcDbDatabase> fromDxf = openDrawing(dxf, &error);
    if (!fromDxf)
        return console.fail(error);
    acdbHostApplicationServices()->setWorkingDatabase(document.db());
    bool cadbMatches = sameDrawingFile(document.db(), fromCadb.get());
    bool dxfMatches = sameDxf(document.db(), fromDxf.get());

    // Two sheets as a designer hands them over: the plan on ARCH D at 1/8" = 1'-0" and the
    // isometric fitted to the same paper, each with its legend and title block.
    struct Sheet {
        const char* name;
        ViewSpec view;
        const char* viewWord;
        const char* scale;
        std::vector<const char*> endings;
    } const sheets[] = {{"plan", ViewSpec::plan(), "plan", "1/8\"=1'-0\"", {".png", ".svg", ".pdf"}},
                        {"iso", ViewSpec::isometric(), "iso", "fit", {".png", ".svg"}}};
    std::vector<std::string> pictures;
    for (const Sheet& sheet : sheets) {
        RenderOptions options;
        options.view = sheet.view;
        std::string cause;
        if (!setPaperWord("ARCH D", options, cause) || !setScaleWord(sheet.scale, options, cause))
            return console.fail(cause);
        options.titleBlock = titleBlockFor("Sample sprinkler layout", cadb, sheet.viewWord);
        PipeLegend legend(document.db(), sheet.view);
        options.legend = legend.rows();
        for (const char* ending : sheet.endings) {
            std::string file = std::string(sheet.name) + ending;
            if (cadhostRender(document.db(), options, (fs::path(outDir) / file).string(), &error) != Acad::eOk)
                return console.fail(error);
            pictures.push_back(file);
        }
    }

    {
        Console::AnswerScope answer(console);
        listDrawing(document.db());
    }
    if (!dxfLoss.empty())
        dxfLoss = " (" + dxfLoss + ")";
    std::string pictureList;
    for (const std::string& p : pictures)
        pictureList += (pictureList.empty() ? "" : " ") + p;
    console.answerf("\ndemo: %zu pipes (%zu risers) and %zu companions over a plan of %d entities; demo.cadb read back %s; demo.dxf read back %s%s; "
                    "pictures %s in %s\n",
                    counts.pipes, counts.risers, counts.companions, planEntities,
                    cadbMatches ? "saves to the same bytes" : "saves DIFFERENT bytes",
                    dxfMatches ? "writes the same DXF groups, proxy graphics aside" : "writes DIFFERENT DXF groups",
                    dxfLoss.c_str(), pictureList.c_str(), outDir.c_str());
    return cadbMatches && dxfMatches ? 0 : 1;
}
