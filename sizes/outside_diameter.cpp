/*
 * Reads the outside-diameter column for a size text. In an imperial drawing (units factor exactly
 * 1) the text is looked up in the compact inch column; otherwise it is looked up in the metric
 * size column and the result is converted to millimetres.
 */
#include "sizes/outside_diameter.h"

#include <string>

#include "settings/leading_number.h"
#include "sizes/size_columns.h"
#include "sizes/units_factor.h"

namespace {
constexpr double kMillimetresPerInch = 25.4;
}

double getAcSizeFlOutsideDiameter(const wchar_t* sizeText, double fallback) {
  const double factor = getUnitsFactor();
  const bool imperial = factor == 1.0;
  const std::wstring outside = lookupAcSizeFlColumn(sizeText != nullptr ? sizeText : L"",
                                                    imperial ? kCompactInchColumn : kMetricSizeColumn,
                                                    kOutsideDiameterColumn);
  double diameter = leadingDecimal(outside);  // the table gives inches
  if (!imperial) diameter *= kMillimetresPerInch;
  // A missing file, an unknown size or an unreadable number all read as 0 and give fallback. For
  // example, 2.375 inches becomes 60.325 in a metric drawing.
  return diameter == 0.0 ? fallback : diameter;
}
