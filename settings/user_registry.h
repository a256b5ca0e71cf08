#pragma once
// The user's pipe display defaults under HKEY_CURRENT_USER.

#include <optional>
#include <span>

#include "platform/registry.h"
#include "settings/settings_load.h"

inline constexpr const wchar_t* kUserSettingsKey = L"SOFTWARE\\BRENVIK\\VUZARORA\\VER50\\ZIRUZUVOD";

// One registry value: the setting it feeds, that setting's text when the key is absent, and its
// line in the settings dump.
struct UserRegistrySetting {
  const wchar_t* valueName;
  SettingTarget target;
  const wchar_t* absentKeyText;
  const wchar_t* dumpFormat;
  SettingTarget copyTarget = {};  // LenDimType has no value of its own: it takes LenHide's text
  const wchar_t* copyAbsentKeyText = nullptr;
};

// The fifteen values in the order they are read.
std::span<const UserRegistrySetting> userRegistrySettings();

std::optional<platform::RegistryKey> openUserSettingsKey();

// Every value into its setting; without the key, every setting takes its absent-key text.
// A value missing from an existing key also gives that setting its absent-key text.
// rounding has no registry value and is left alone.
void readUserRegistrySettings(PipeDisplaySettings& record, PipeModeSwitches& switches);
