// The sample prefix shipped in examples/prefix gives the settings its README describes.

#include <string>

#include <gtest/gtest.h>

#include "platform/platform_fixtures.h"
#include "settings/install_paths.h"
#include "settings/pipe_display_settings.h"
#include "settings_fixture.h"

namespace {

using settings_test::SettingsTest;

TEST_F(SettingsTest, SamplePrefixSuppliesRegistryEnvironmentAndProjectVariables) {
  platform_test::ScopedPrefixVariable sample(std::string(CADHOST_SOURCE_DIR) + "/examples/prefix");
  settings_test::StdoutCapture out;
  loadPipeSettings(true);
  const PipeDisplaySettings& r = pipeDisplaySettings();
  EXPECT_EQ(r.pipeMode, 2);
  EXPECT_EQ(r.GlobalLines, L"1.5");
  EXPECT_EQ(r.GlobalRnLines, L"12");
  EXPECT_EQ(r.LenDimType, L"False");
  EXPECT_EQ(r.LenSuffix, L" ft");
  EXPECT_EQ(r.showTwinMatch, L"True");
  EXPECT_EQ(r.DiaPrefix, L"ND");  // the environment file over the registry's "Ø"
  EXPECT_EQ(r.DiaSuffix, L"\"");

  CString invisible = L"unset";
  getGlobalProjectVar(L"FSC_INVISIBLE", invisible);
  EXPECT_EQ(invisible, L"0");
  EXPECT_EQ(getInstallDriveOrC(), L'C');
  EXPECT_EQ(out.text(), "");  // the install path is there: no note
}

}  // namespace
