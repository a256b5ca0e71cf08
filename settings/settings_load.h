#pragma once
// What a settings load gathers and where each loaded text goes.

#include "platform/cstring.h"
#include "settings/pipe_display_settings.h"

// The two switches every source supplies that only decide pipeMode; the record does not keep them.
struct PipeModeSwitches {
  CString Display3dPipes;
  CString DisplayRealPipeDia;

  // Only the exact text "False" switches a mode off; an empty text does not.
  int pipeMode() const {
    if (Display3dPipes == L"False") return 0;
    return DisplayRealPipeDia == L"False" ? 2 : 1;
  }
};

// One destination of a loaded text: a text field of the record or one of the two switches.
class SettingTarget {
 public:
  constexpr SettingTarget() = default;
  constexpr SettingTarget(CString PipeDisplaySettings::*field) : field_(field) {}  // NOLINT: table entries
  constexpr SettingTarget(CString PipeModeSwitches::*modeSwitch) : switch_(modeSwitch) {}  // NOLINT

  constexpr explicit operator bool() const { return field_ != nullptr || switch_ != nullptr; }
  CString& in(PipeDisplaySettings& record, PipeModeSwitches& switches) const {
    return field_ != nullptr ? record.*field_ : switches.*switch_;
  }

 private:
  CString PipeDisplaySettings::*field_ = nullptr;
  CString PipeModeSwitches::*switch_ = nullptr;
};
