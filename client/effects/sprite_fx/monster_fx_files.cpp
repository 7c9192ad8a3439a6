/*
 * Indexes monster effect files by monster type and loads their contents on demand. The first
 * `find` scans the folder, storing only a path per type; the first `find` of a type then parses
 * its file and loads its textures. A definition is handed out only when every page loaded and it
 * has an attack or magic part. All of this lives in one unlocked static state, so callers must
 * stay on one thread.
 */
#include "client/effects/sprite_fx/monster_fx_files.h"

#include <algorithm>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "client/assets/bounded_image.h"
#include "client/assets/data_file.h"
#include "client/assets/install_layout.h"
#include "client/base/logger.h"
#include "client/base/static_reset.h"

namespace monster_fx {

namespace {

// A page name stays inside the folder of its JSON file.
bool page_name_allowed(const std::string& name) {
  // Refuses empty names, rooted paths and any step to a parent folder, because the name comes from
  // the JSON file and is joined to its folder.
  if (name.empty()) return false;
  const std::filesystem::path p(name);
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
  if (name.front() == '/' || name.front() == '\\') return false;
  for (const auto& component : p) {
    if (component == "..") return false;
  }
  // Backslash components are not split on this system.
  return name.find("..\\") == std::string::npos && name.find("\\..") == std::string::npos;
}

// `out` is assigned only after a successful load, so a failure leaves it as it was.
bool make_texture(const std::vector<std::uint8_t>& bytes, std::unique_ptr<sf::Texture>& out) {
  auto texture = std::make_unique<sf::Texture>();
  if (!qm::shared::image::load_texture(bytes, *texture)) return false;
  texture->setSmooth(true);
  out = std::move(texture);
  return true;
}

struct State {
  bool scanned = false;
  std::unordered_map<std::int32_t, EffectDef> index;
  PageMaker page_maker;
};

State& state() {
  static State s;
  return s;
}

// Destroys the definitions with their textures, so pointers from `find` must not be kept across
// it. The page maker stays installed, and the next `find` scans again.
void reset_state() {
  state().scanned = false;
  state().index.clear();
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset(&reset_state);

// Accepts names such as m2fx_101.json, also with the second ending; the prefix match is
// case-sensitive.
bool effect_file_name(const std::string& name) {
  if (name.size() <= 4 || name.rfind("m2fx_", 0) != 0) return false;
  const auto ends = [&](std::string_view tail) {
    return name.size() >= tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
  };
  return ends(".json") || ends(".json.vrndata");
}

std::string file_name_of(const std::string& path) {
  const std::size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

void warn_unreadable(const std::string& name) {
  qm::logger::write(0, qm::logger::warn, "[MetinMobFx] " + name + " no se pudo leer");
}

void warn_page(const std::string& path) {
  qm::logger::write(0, qm::logger::warn,
                    "[MetinMobFx] falta una pagina de " + path + ": sin efectos para ese monstruo");
}

}  // namespace

void set_page_maker(PageMaker maker) { state().page_maker = std::move(maker); }

void scan_effect_files(const std::filesystem::path& folder) {
  State& s = state();
  // Set even if the folder cannot be opened, so `find` does not repeat the scan and its warning
  // for each monster.
  s.scanned = true;
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  if (ec) {
    qm::logger::write(0, qm::logger::warn,
                      "[MetinMobFx] sin la carpeta " + folder.generic_string() + ": sin efectos de Vover2");
    return;
  }
  // `increment` with an error code does not throw; on failure the iterator becomes the end, the
  // loop stops and the error is reported below.
  for (const std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
    const std::string full = it->path().string();
    const std::string name = file_name_of(full);
    if (!effect_file_name(name)) continue;
    std::string text;
    qm::shared::data::read_file_string(it->path(), text);
    const std::optional<std::int32_t> type = effect_type_of(text);
    if (!type) {
      warn_unreadable(name);
      continue;
    }
    EffectDef& def = s.index[*type];
    // If two files give the same type, the one visited later replaces the earlier, and directory
    // order is unspecified.
    def = EffectDef{};
    def.path = full;
  }
  if (ec) qm::logger::write(0, qm::logger::warn, "[MetinMobFx] " + folder.generic_string() + ": " + ec.message());
  if (qm::logger::is_enabled(qm::logger::log)) {
    qm::logger::write(0, qm::logger::log,
                      "[MetinMobFx] " + std::to_string(s.index.size()) + " monstruos con efectos de Vover2");
  }
}

void scan_effect_files() {
  scan_effect_files(qm::shared::data::resolve_data_path(std::filesystem::path("sprites/effects")));
}

bool load_page(const std::filesystem::path& folder, const std::optional<std::string>& name,
               std::unique_ptr<sf::Texture>& out) {
  if (!name || !page_name_allowed(*name)) return false;
  std::vector<std::uint8_t> bytes;
  const std::filesystem::path page = qm::shared::data::data_file_path(folder / *name);
  if (!qm::shared::data::read_file_bytes(page, bytes) || bytes.empty()) return false;
  // An installed maker replaces the normal texture loading, but it still receives only non-empty
  // bytes from an allowed name.
  const PageMaker& maker = state().page_maker;
  return maker ? maker(bytes, out) : make_texture(bytes, out);
}

void load_def(EffectDef& def) {
  if (def.loaded) return;
  // Marked before reading, so a broken file is reported once and not on every lookup.
  def.loaded = true;
  std::string text;
  qm::shared::data::read_file_string(def.path, text);
  std::optional<ParsedFile> file = parse_file(text);
  if (!file) {
    warn_unreadable(file_name_of(def.path));
    return;
  }
  def.scale = file->scale;
  const std::filesystem::path folder = std::filesystem::path(def.path).parent_path();
  for (const std::optional<std::string>& name : file->pages) {
    std::unique_ptr<sf::Texture> texture;
    if (!load_page(folder, name, texture)) {
      warn_page(def.path);
      // One bad page discards them all: returning here leaves `available` unset, so no definition
      // with a gap in its pages gets out.
      def.pages.clear();
      return;
    }
    def.pages.push_back(std::move(texture));
  }
  def.attack = std::move(file->attack);
  def.magic = std::move(file->magic);
  def.available = !def.pages.empty() && (def.attack.present || def.magic.present);
}

const EffectDef* find(std::int32_t type) {
  State& s = state();
  if (!s.scanned) scan_effect_files();
  const auto it = s.index.find(type);
  if (it == s.index.end()) return nullptr;
  load_def(it->second);
  // The pointer survives later insertions, as `unordered_map` does not move its elements.
  return it->second.available ? &it->second : nullptr;
}

// May trigger the scan and the loading of this type, since it goes through `find`.
bool has_attack_projectile(std::int32_t type) {
  const EffectDef* def = find(type);
  return def != nullptr && def->attack.has_projectile;
}

void clear_effect_files() { reset_state(); }

}  // namespace monster_fx
