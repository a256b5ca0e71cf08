#include "sizes/length_texts.h"

#include <charconv>
#include <cmath>
#include <cwchar>
#include <string>

#include "settings/pipe_display_settings.h"
#include "sizes/units_factor.h"

namespace {

// A whole number held in a double: lengths are truncated in doubles, where no drawing value can
// overflow, and written without a fraction. Adding 0.0 turns -0 into 0.
void appendWholeNumber(std::wstring& out, double whole) {
  // Whole numbers of everyday size are written directly; printf only for the huge ones.
  if (std::fabs(whole) < 1e15) {
    char digits[24];
    const char* end = std::to_chars(digits, std::end(digits), static_cast<long long>(whole)).ptr;
    out.append(static_cast<const char*>(digits), end);
    return;
  }
  wchar_t text[400];
  std::swprintf(text, std::size(text), L"%.0f", whole + 0.0);
  out += text;
}

// Nearest quarter, half or whole inch: the fraction kept, or a whole inch carried into x.
struct InchFraction {
  double fraction = 0.0;
  const wchar_t* text = L"";
};

InchFraction roundInches(const CString& rounding, double& x, double fraction) {
  if (rounding == L"0.25") {
    if (fraction < 0.188) return {};
    if (fraction < 0.38) return {0.25, L"¼"};
    if (fraction < 0.63) return {0.5, L"½"};
    if (fraction < 0.875) return {0.75, L"¾"};
    x += 1.0;
    return {};
  }
  if (rounding == L"0.50") {
    if (fraction <= 0.251) return {};
    if (fraction <= 0.749) return {0.5, L"½"};
    x += 1.0;
    return {};
  }
  if (rounding == L"1.00") {
    if (fraction >= 0.5) x += 1.0;
    return {};
  }
  return {fraction, L""};  // an unknown rounding leaves the fraction as it is
}

// The texts are written into one buffer that keeps its capacity from call to call.
void writeFeetAndInches(std::wstring& out, double length, const CString& rounding) {
  double x = std::fabs(length);
  const InchFraction rounded = roundInches(rounding, x, x - std::floor(x));
  double feet = std::trunc(x / 12.0);
  double inches = std::trunc(x - 12.0 * feet);
  // Only a fraction left unrounded can come this close to a whole inch.
  if (rounded.fraction > 0.99 && rounded.fraction < 1.01) {
    if (inches == 11.0) {
      inches = 0.0;
      feet += 1.0;
    } else {
      inches += 1.0;
    }
  }
  out.clear();
  if (length < 0.0) out += L'-';
  appendWholeNumber(out, feet);
  out += L'-';
  appendWholeNumber(out, inches);
  out += rounded.text;
}

void writeWholeMillimetres(std::wstring& out, double length, const CString& rounding) {
  const double n = std::trunc(length + 0.5);
  const double lastDigit = n - 10.0 * std::trunc(n / 10.0);
  out.clear();
  if (rounding == L"0.25") appendWholeNumber(out, n);
  if (rounding == L"0.50") appendWholeNumber(out, n - lastDigit + (lastDigit < 3 ? 0 : lastDigit < 8 ? 5 : 10));
  if (rounding == L"1.00") appendWholeNumber(out, n - lastDigit + (lastDigit < 5 ? 0 : 10));
}

}  // namespace

const wchar_t* convertDoubleLengthToCString(double length) {
  static std::wstring result;
  if (!std::isfinite(length)) return L"?";
  const CString& rounding = pipeDisplaySettings().rounding;
  if (getUnitsFactor() == 1.0)
    writeFeetAndInches(result, length, rounding);
  else
    writeWholeMillimetres(result, length, rounding);
  return result.c_str();
}
