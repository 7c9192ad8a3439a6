// The install-layout table and the path rules built on it.
#include "launcher/files/install_layout.h"

#include <algorithm>

#include "launcher/files/file_ops.h"

namespace qm::launcher {
namespace {

// -1 unset, 0 old layout, 1 new layout.
int layout_flag = -1;

// Works on ASCII letters alone, so the result does not depend on the locale and the bytes of a
// UTF-8 name pass through unchanged.
char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  }
  return true;
}

constexpr std::string_view kPetSelPrefix = "pet_sel_";

// These are compared with the output of normalize_pack_name, so entries must be lower case with
// forward slashes or they never match.
constexpr std::array<std::string_view, 4> kNeverPackPaths = {
    "contents/contents1000.txt", "contents/news_hide_login.txt", "contents/news_seen.txt",
    "mapdata/casillas_cmd.txt"};
constexpr std::array<std::string_view, 2> kNeverPackEndings = {".vrn", ".edit.m3d"};
constexpr std::string_view kPackSinglePath = "spells.json";
constexpr std::array<std::string_view, 7> kPackFolders = {"sprites", "mapdata", "contents", "fonts",
                                                          "music",   "sounds",  "data"};
constexpr std::array<std::string_view, 9> kPackExtensions = {".amd", ".jpg", ".mp3", ".mp4", ".pak",
                                                             ".png", ".ttf", ".txt", ".wav"};

}  // namespace

// The row count is part of the type: adding a row to the shared table means changing the number
// here and in the header, or this binding does not compile.
const std::array<LayoutRow, 33>& kInstallLayout = qm::common::kInstallLayoutRows;

// All three folders must exist. The answer is kept, so folders created later go unnoticed until
// reset_game_layout_flag is called.
bool detect_game_layout() {
  if (layout_flag >= 0) return layout_flag == 1;
  const bool in_force =
      is_directory("graphics") && is_directory("media") && is_directory("system");
  layout_flag = in_force ? 1 : 0;
  return in_force;
}

void reset_game_layout_flag() { layout_flag = -1; }

// Only the first path component is looked up. For example, ".\Pet_Sel_3.dat" is reduced to
// "Pet_Sel_3.dat" and, if no row names it, becomes "media/save/Pet_Sel_3.dat".
std::string map_layout_path(std::string_view path) {
  std::string text(path);
  std::replace(text.begin(), text.end(), '\\', '/');
  while (text.size() > 1 && text.starts_with("./")) text.erase(0, 2);
  // Absolute paths and paths with a drive such as "C:/x" lie outside the game folder's layout and
  // get no mapping.
  if (text.empty() || text[0] == '/' || (text.size() > 1 && text[1] == ':')) return {};
  const size_t slash = text.find('/');
  const std::string_view first = std::string_view(text).substr(0, slash);
  for (const LayoutRow& row : kInstallLayout) {
    if (!iequals(row.old_path, first)) continue;
    if (slash == std::string::npos) return std::string(row.new_path);
    // The rest is taken from the slash onwards: with a prefix row from "a" to "b/c", the path
    // "a/d/e.txt" becomes "b/c/d/e.txt". A row without prefix covers its exact name alone, so a
    // path below it ends the search with no mapping.
    if (row.prefix) return std::string(row.new_path) + text.substr(slash);
    return {};
  }
  if (slash == std::string::npos && text.size() >= kPetSelPrefix.size() &&
      iequals(std::string_view(text).substr(0, kPetSelPrefix.size()), kPetSelPrefix)) {
    return "media/save/" + text;
  }
  return {};
}

std::string resolve_layout_path(std::string_view path) {
  if (!detect_game_layout()) return std::string(path);
  const std::string mapped = map_layout_path(path);
  if (mapped.empty()) return std::string(path);
  // kPackFolders and the never-pack lists hold old-layout names, so the test takes the unmapped
  // path, while the pack's own name is built from the mapped one.
  if (is_pack_candidate(path)) {
    std::string pack = pack_path_for(mapped);
    if (path_exists(pack)) return pack;
  }
  if (path_exists(mapped)) return mapped;
  if (path_exists(std::string(path))) return std::string(path);
  return mapped;
}

std::string resolve_layout_path(const char* path) {
  return resolve_layout_path(std::string_view(path ? path : ""));
}

// Unlike resolve_layout_path this does not look for the file on disk, so a write goes to the new
// place even while an old copy still exists.
std::string layout_write_path(std::string_view path) {
  if (detect_game_layout()) {
    std::string mapped = map_layout_path(path);
    if (!mapped.empty()) return mapped;
  }
  return std::string(path);
}

// Gives one spelling for comparing: ".\Sprites\A.PNG" becomes "sprites/a.png".
std::string normalize_pack_name(std::string_view path) {
  std::string name;
  name.reserve(path.size());
  for (const char c : path) name.push_back(c == '\\' ? '/' : ascii_lower(c));
  while (name.starts_with("./")) name.erase(0, 2);
  return name;
}

// The exclusions are tested first, so "sprites/x.edit.m3d" is refused although its folder is
// listed.
bool is_pack_candidate(std::string_view path) {
  const std::string name = normalize_pack_name(path);
  if (name.empty()) return false;
  for (const std::string_view never : kNeverPackPaths) {
    if (name == never) return false;
  }
  for (const std::string_view ending : kNeverPackEndings) {
    if (name.ends_with(ending)) return false;
  }
  if (name == kPackSinglePath) return true;
  for (const std::string_view folder : kPackFolders) {
    // The slash test keeps "sprites2/a.png" out, and the size test refuses "sprites/" with no name
    // after it.
    if (name.size() > folder.size() + 1 && name.starts_with(folder) && name[folder.size()] == '/') {
      return true;
    }
  }
  return false;
}

// A listed extension is replaced and any other is kept: "a/b.png" gives "a/b.vrndata", but
// "a/b.m3d" gives "a/b.m3d.vrndata". A dot in a folder name or at the start of the file name is
// not taken as an extension, so "a.b/c" gives "a.b/c.vrndata".
std::string pack_path_for(std::string_view path) {
  const size_t sep = path.find_last_of("/\\");
  const size_t name_start = sep == std::string_view::npos ? 0 : sep + 1;
  const size_t dot = path.rfind('.');
  if (dot != std::string_view::npos && dot != 0 && dot > name_start) {
    const std::string ext = normalize_pack_name(path.substr(dot));
    for (const std::string_view listed : kPackExtensions) {
      if (ext == listed) return std::string(path.substr(0, dot)) + ".vrndata";
    }
  }
  return std::string(path) + ".vrndata";
}

}  // namespace qm::launcher
