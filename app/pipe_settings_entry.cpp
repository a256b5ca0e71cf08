/*
 * Reads and writes the drawing's pipe settings entry through the shared dictionary-entry helpers,
 * under one fixed entry name and application name. kNames fixes how many settings there are and
 * their order, and a write longer than that list is refused before anything is stored.
 */
#include "app/pipe_settings_entry.h"

#include "app/dictionary_entry.h"

namespace {
constexpr const wchar_t* kEntry = L"ZiruzUvodDictionary";
constexpr const wchar_t* kApplication = L"ZIRUZUVOD";

constexpr PipeSettingName kNames[] = {
    {"Display3dPipes", L"True"}, {"DisplayRealPipeDia", L"True"}, {"DisplayRealRiserDia", L"False"},
    {"GlobalLines", L"0"},       {"GlobalMains", L"0"},           {"GlobalRnLines", L"10"},
    {"GlobalRnMains", L"9.4"},   {"DiaVisible", L"True"},         {"DiaPrefix", L""},
    {"DiaSuffix", L""},          {"LenHide", L"False"},           {"LenDimType", L"CC"},
    {"LenPrefix", L""},          {"LenSuffix", L""},              {"showInfoMode", L"False"},
    {"showTwinMatch", L"False"}, {"rounding", L"0.50"},
};
}  // namespace

std::span<const PipeSettingName> pipeSettingNames() { return kNames; }

std::vector<std::wstring> readPipeSettings(AcDbDatabase* db)
{
    // A drawing without the entry and an entry holding no texts both come back as an empty vector;
    // hasPipeSettings is what tells them apart.
    return readDictionaryEntry(db, kEntry).value_or(std::vector<std::wstring>{});
}

bool hasPipeSettings(AcDbDatabase* db) { return readDictionaryEntry(db, kEntry).has_value(); }

Acad::ErrorStatus writePipeSettings(AcDbDatabase* db, const std::vector<std::wstring>& texts)
{
    // Fewer texts than settings pass; with the 17 names above, an 18th text gives eInvalidInput.
    if (texts.size() > std::size(kNames))
        return Acad::eInvalidInput;
    return writeDictionaryEntry(db, kEntry, kApplication, texts);
}
