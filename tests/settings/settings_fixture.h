#pragma once
#include "stream_capture.h"
// A fresh prefix and a fresh working drawing for every settings test, with functions that write
// the user registry and the drawing's settings entry.

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "host/db/database.h"
#include "host/db/dictionary.h"
#include "host/db/host_services.h"
#include "host/db/open_object.h"
#include "host/ut/resbuf.h"
#include "platform/platform_fixtures.h"
#include "platform/wide_text.h"
#include "settings/pipe_display_settings.h"

namespace settings_test {

using ::StdoutCapture;

using RegistryValues = std::vector<std::pair<std::wstring, std::wstring>>;

inline constexpr const char* kEnvironmentFile = "drive_c/krv/vuzarora/ver50/programs/Version57/WCAD_ENV.INI";

// A Registry Editor export (UTF-8) of the user's pipe settings key.
inline std::string userRegistryFile(const RegistryValues& values) {
  std::wstring text = L"Windows Registry Editor Version 5.00\n\n"
                      L"[HKEY_CURRENT_USER\\SOFTWARE\\BRENVIK\\VUZARORA\\VER50\\ZIRUZUVOD]\n";
  for (const auto& [name, value] : values) {
    std::wstring escaped;
    for (wchar_t c : value) {
      if (c == L'\\' || c == L'"') escaped += L'\\';
      escaped += c;
    }
    text += L"\"" + name + L"\"=\"" + escaped + L"\"\n";
  }
  return platform::toUtf8(text);
}


class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    acdbHostApplicationServices()->setWorkingDatabase(db.get());
    resetPipeDisplaySettingsForTests();
  }
  void TearDown() override {
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    resetPipeDisplaySettingsForTests();
  }

  void writeUserRegistry(const RegistryValues& values) { prefix.write("user.reg", userRegistryFile(values)); }

  // The drawing's settings entry with the application name and then these texts.
  void setSettingsEntry(const std::vector<std::wstring>& texts) {
    resbuf* chain = cadhostRbString(1001, L"ZIRUZUVOD");
    resbuf* tail = chain;
    for (const std::wstring& text : texts) {
      tail->rbnext = cadhostRbString(1000, text.c_str());
      tail = tail->rbnext;
    }
    setSettingsEntryChain(chain);
    acutRelRb(chain);
  }

  // A null chain leaves the entry without extended data.
  void setSettingsEntryChain(const resbuf* chain) {
    AcDbObjectId entryId;
    {
      ScopedOpen<AcDbDictionary> namedObjects(db->namedObjectsDictionaryId(), AcDb::kForWrite);
      ASSERT_TRUE(namedObjects);
      if (namedObjects->getAt(L"ZiruzUvodDictionary", entryId) != Acad::eOk) {
        auto* entry = new AcDbDictionary;
        ASSERT_EQ(namedObjects->setAt(L"ZiruzUvodDictionary", entry, entryId), Acad::eOk);
        ASSERT_EQ(entry->close(), Acad::eOk);
      }
    }
    if (chain == nullptr) return;
    ScopedOpen<AcDbDictionary> entry(entryId, AcDb::kForWrite);
    ASSERT_TRUE(entry);
    ASSERT_EQ(entry->setXData(chain), Acad::eOk);
  }

  platform_test::TemporaryPrefix prefix;
  std::unique_ptr<AcDbDatabase> db = std::make_unique<AcDbDatabase>();
};

}  // namespace settings_test
