/*
 * Finds a program's settings file and edits it as a list of raw lines, without building a table of
 * keys. Lookup and change both walk the lines from the top, tracking the current section, so
 * comments, blank lines and unknown entries survive a load, change and save. Callers load first
 * and must not save after a failed load, because the object is then empty.
 */
#include "platform/user_settings.h"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/environment.h"

namespace platform {
namespace {

// The carriage return that a CRLF file leaves at the end of a line counts as a blank, so its
// headers and keys still match.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The section a header line opens, or nothing for other lines.
std::optional<std::string_view> section_of(std::string_view line) {
  const std::string_view t = trimmed(line);
  if (t.size() < 2 || t.front() != '[' || t.back() != ']') return std::nullopt;
  return t.substr(1, t.size() - 2);
}

// The key of a key=value line, or nothing for other lines (comments too).
std::optional<std::string_view> key_of(std::string_view line) {
  const std::string_view t = trimmed(line);
  if (t.empty() || t.front() == ';' || t.front() == '#' || t.front() == '[') return std::nullopt;
  const std::size_t eq = t.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  return trimmed(t.substr(0, eq));
}

}  // namespace

std::filesystem::path user_settings_file(std::string_view organization, std::string_view application) {
  std::filesystem::path base;
  if (auto xdg = get_env("XDG_CONFIG_HOME"); xdg && !xdg->empty()) {
    base = *xdg;
  } else if (auto home = get_env("HOME"); home && !home->empty()) {
    base = std::filesystem::path(*home) / ".config";
  } else {
    return {};
  }
  return base / std::string(organization) / (std::string(application) + ".conf");
}

bool IniFile::load(const std::filesystem::path& path) {
  lines_.clear();
  final_newline_ = true;
  std::error_code ec;
  // A missing file leaves ec clear and gives true with no lines; a failed check, such as a folder
  // that may not be searched, gives false.
  if (!std::filesystem::exists(path, ec)) return !ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return false;
  std::size_t start = 0;
  while (start < content.size()) {
    const std::size_t end = content.find('\n', start);
    if (end == std::string::npos) {
      lines_.push_back(content.substr(start));
      // Text after the last newline is still a line, and the flag lets text() write it back
      // without adding a newline.
      final_newline_ = false;
      break;
    }
    lines_.push_back(content.substr(start, end - start));
    start = end + 1;
  }
  return true;
}

// The first match wins, also when a section appears twice. The current section starts as "", which
// is how keys above the first header are found.
std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const {
  std::string_view current;
  for (const std::string& line : lines_) {
    if (auto s = section_of(line)) {
      current = *s;
    } else if (current == section && key_of(line) == key) {
      // The first equals sign splits the line, so "a=b=c" gives "b=c" for the key "a".
      return std::string(trimmed(std::string_view(line).substr(line.find('=') + 1)));
    }
  }
  return std::nullopt;
}

void IniFile::set_value(std::string_view section, std::string_view key, std::string_view value) {
  const std::string entry = std::string(key) + "=" + std::string(value);
  std::string_view current;
  std::optional<std::size_t> section_end;  // after the section's last key line
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (auto s = section_of(lines_[i])) {
      current = *s;
      if (current == section) section_end = i + 1;
    } else if (current == section) {
      if (key_of(lines_[i]) == key) {
        lines_[i] = entry;
        return;
      }
      // Blank lines do not move the insertion point. With "[a]", "x=1", "", "[b]", a new key for
      // "a" goes in at index 2, before the blank line that sets the sections apart.
      if (!trimmed(lines_[i]).empty()) section_end = i + 1;
    }
  }
  // Keys without a section must stand above the first header, so with none there yet the entry
  // goes to the very top.
  if (section.empty() && !section_end) section_end = 0;
  if (section_end) {
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(*section_end), entry);
    return;
  }
  if (!lines_.empty() && !trimmed(lines_.back()).empty()) lines_.emplace_back();
  lines_.push_back("[" + std::string(section) + "]");
  lines_.push_back(entry);
}

std::string IniFile::text() const {
  std::string out;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    out += lines_[i];
    if (i + 1 < lines_.size() || final_newline_) out += '\n';
  }
  return out;
}

bool IniFile::save(const std::filesystem::path& path) const {
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  std::filesystem::path temp = path;
  // The process id keeps two programs saving the same file from sharing a temporary one. It lies
  // in the same folder because a rename cannot cross file systems.
  temp += ".tmp" + std::to_string(::getpid());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text();
    out.flush();
    if (!out) {
      out.close();
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace platform
