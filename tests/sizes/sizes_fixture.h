#pragma once
// Every sizes test starts from a fresh module state, an empty prefix and a working drawing.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "host/db/database.h"
#include "host/db/host_services.h"
#include "platform/platform_fixtures.h"
#include "platform/wide_text.h"
#include "settings/pipe_display_settings.h"
#include "sizes/builtin_size_table.h"
#include "sizes/size_table.h"

namespace sizes_test {

inline constexpr const char* kTableFile = "drive_c/KRV/COMMON/VER50/Acsizefl.txt";

// The built-in rows as an installed file writes them: a comment, the first row marked " %",
// Latin-1 bytes, a line feed after every row.
inline std::string installedTableFile() {
  std::wstring text = L"/ size table\n %" + builtinSizeTable() + L"\n";
  return platform::toLatin1(text);
}

class SizesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    acdbHostApplicationServices()->setWorkingDatabase(db.get());
    resetSizeTableForTests();
    resetPipeDisplaySettingsForTests();
  }
  void TearDown() override {
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    resetSizeTableForTests();
    resetPipeDisplaySettingsForTests();
  }

  platform_test::TemporaryPrefix prefix;
  std::unique_ptr<AcDbDatabase> db = std::make_unique<AcDbDatabase>();
};

}  // namespace sizes_test
