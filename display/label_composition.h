#pragma once
#include <string>

#include "platform/cstring.h"

// A label: the trimmed text between a prefix and a suffix setting. A setting of blanks only
// counts as none, while a setting with text keeps its own blanks.
std::wstring composeLabel(const wchar_t* text, const CString& prefix, const CString& suffix);

// "True"/"False" switches compared as exact text, and the first-letter switches.
bool settingIsTrue(const CString& setting);
bool settingStartsWithT(const CString& setting);
