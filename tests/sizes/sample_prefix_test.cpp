// The size table shipped in examples/prefix is the built-in table written as an installed file.

#include <string>

#include <gtest/gtest.h>

#include "platform/platform_fixtures.h"
#include "sizes/builtin_size_table.h"
#include "sizes/outside_diameter.h"
#include "sizes/row_count.h"
#include "sizes/size_table.h"
#include "sizes_fixture.h"

namespace {

using sizes_test::SizesTest;

TEST_F(SizesTest, SamplePrefixTableIsTheBuiltInTable) {
  platform_test::ScopedPrefixVariable sample(std::string(CADHOST_SOURCE_DIR) + "/examples/prefix");
  loadAcSizeFl();
  EXPECT_EQ(sizeTableText(), builtinSizeTable() + L"\n");
  EXPECT_EQ(AcSizeFlCountLines(), 26);
  EXPECT_DOUBLE_EQ(getAcSizeFlOutsideDiameter(L" 1\u00bc", 1.25), 1.660);
}

}  // namespace
