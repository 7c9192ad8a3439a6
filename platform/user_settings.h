// Per-user settings files in the INI form other desktop programs keep under
// the XDG config folder: we change single values in them and leave every
// other line as the owning program wrote it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Where a program filed under `organization` keeps `application`'s settings:
// XDG_CONFIG_HOME (HOME/.config when unset or empty), then
// "organization/application.conf". Empty when neither variable is set.
std::filesystem::path user_settings_file(std::string_view organization, std::string_view application);

class IniFile {
 public:
  // A missing file reads as empty; false (and nothing kept) when it exists
  // but cannot be read, so a save can never replace it with less.
  bool load(const std::filesystem::path& path);
  // "section" without brackets; keys before any section are in "".
  std::optional<std::string> value(std::string_view section, std::string_view key) const;
  // Replaces the value's text in place, or adds the key at the end of its
  // section (the section at the end of the file when it is new).
  void set_value(std::string_view section, std::string_view key, std::string_view value);
  std::string text() const;
  // Writes a temporary file beside `path` and renames it over, so a reader
  // sees the old file or the new one, never half; makes missing folders.
  bool save(const std::filesystem::path& path) const;

 private:
  std::vector<std::string> lines_;
  bool final_newline_ = true;
};

}  // namespace platform
