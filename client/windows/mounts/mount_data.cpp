#include "client/windows/mounts/mount_data.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <exception>
#include <istream>
#include <string>

#include <nlohmann/json.hpp>

#include "client/assets/data_file.h"
#include "client/base/console_lines.h"
#include "client/base/static_reset.h"
#include "client/base/logger.h"
#include "client/core/loading/safe_archive_name.h"

namespace {

using nlohmann::json;

constexpr const char* kAnimKeys[kMountAnimStates] = {"WAIT", "WALK", "RUN", "ATTACK", "DAMAGE", "DEAD"};

std::vector<MountDef>& definitions() {
  static std::vector<MountDef> list;
  return list;
}
std::vector<MountPak>& sets() {
  static std::vector<MountPak> list;
  return list;
}

std::int32_t element_count(const json& value) {
  if (value.is_null()) return 0;
  if (value.is_array() || value.is_object()) {
    return static_cast<std::int32_t>(std::min<std::size_t>(value.size(), kMountAnimStates));
  }
  return 1;
}

// A JSON number as a 32-bit value, clamped; fractions drop. Throws for
// anything else, so a value of the wrong type skips its entry.
std::int32_t int_value(const json& value) {
  constexpr double kMin = -2147483648.0;
  constexpr double kMax = 2147483647.0;
  if (value.is_number_unsigned()) {
    return static_cast<std::int32_t>(std::min<std::uint64_t>(value.get<std::uint64_t>(), 2147483647u));
  }
  if (value.is_number_integer()) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value.get<std::int64_t>(), -2147483648LL, 2147483647LL));
  }
  if (value.is_number_float()) {
    const double d = value.get<double>();
    if (std::isnan(d)) throw std::invalid_argument("a number that is not a number");
    return static_cast<std::int32_t>(std::clamp(d, kMin, kMax));
  }
  throw std::invalid_argument(std::string("type_error: a number was expected, not ") + value.type_name());
}

std::int32_t int_member(const json& object, const char* key, std::int32_t fallback) {
  const auto it = object.find(key);
  return it == object.end() ? fallback : int_value(*it);
}

std::int32_t clamp_count(std::int64_t value, std::int32_t most) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 1, most));
}

void warn_entry(std::size_t index, std::string_view why) {
  std::string line = "mount_data: entry ";
  line += std::to_string(index);
  line += " skipped: ";
  line += why;
  qm::logger::write(0, qm::logger::warn, line);
}

// Throws the JSON library's type error for a member of the wrong type.
MountDef read_entry(const json& entry, std::int32_t anims, std::int32_t frames) {
  MountDef def;
  def.animation_count = anims;
  def.frame_count = frames;
  def.id = int_member(entry, "id", 0);
  def.key = entry.value("key", std::string());
  def.name = entry.value("name", std::string());
  def.pak = entry.value("pak", std::string());
  if (def.id <= 0 || def.pak.empty()) return def;
  if (def.pak.size() > 4 && def.pak.ends_with(".pak")) def.pak.resize(def.pak.size() - 4);
  if (auto ms = entry.find("frame_ms"); ms != entry.end() && ms->is_object()) {
    for (std::int32_t j = 0; j < anims; ++j) {
      if (auto v = ms->find(kAnimKeys[j]); v != ms->end()) def.frame_ms[j] = std::max(1, int_value(*v));
    }
  }
  return def;
}

}  // namespace

bool load_mount_data(std::string_view path) {
  definitions().clear();
  sets().clear();
  auto stream = qm::shared::data::open_data_stream(path, false);
  if (!stream || !*stream) {
    qm::console::write_line("[mount_data] no se encontro " + std::string(path) + "\n");
    return false;
  }
  json root;
  try {
    root = json::parse(*stream);
  } catch (const json::exception& error) {
    qm::console::write_line("[mount_data] " + std::string(path) + ": " + error.what() + "\n");
    return false;
  }
  if (!root.is_object()) {
    qm::logger::write(0, qm::logger::warn, "mount_data: the root is not an object");
    root = json::object();
  }
  const auto anims = clamp_count(element_count(root.value("anims", json::array())), kMountAnimStates);
  std::int32_t frames = 8;
  if (auto f = root.find("frames"); f != root.end()) {
    if (f->is_number()) frames = clamp_count(int_value(*f), 16);
    else qm::logger::write(0, qm::logger::warn, "mount_data: \"frames\" is not a number");
  }
  const json mounts = root.value("mounts", json::array());
  if (!mounts.is_array()) qm::logger::write(0, qm::logger::warn, "mount_data: \"mounts\" is not an array");
  for (std::size_t i = 0; mounts.is_array() && i < mounts.size(); ++i) {
    const json& entry = mounts[i];
    if (!entry.is_object()) {
      warn_entry(i, "not an object");
      continue;
    }
    MountDef def;
    try {
      def = read_entry(entry, anims, frames);
    } catch (const std::exception& error) {
      warn_entry(i, error.what());
      continue;
    }
    if (def.id <= 0 || def.pak.empty()) continue;
    if (!qm::loading::is_safe_archive_name(def.pak)) {
      warn_entry(i, "the archive name leaves the mounts folder");
      continue;
    }
    auto found = std::find_if(sets().begin(), sets().end(),
                              [&](const MountPak& s) { return s.pak == def.pak; });
    if (found == sets().end()) {
      sets().push_back({def.pak, kMountSpriteBase + kMountSpriteStride * static_cast<std::int32_t>(sets().size())});
      found = sets().end() - 1;
    }
    def.sprite_base = found->sprite_base;
    definitions().push_back(std::move(def));
  }
  qm::console::write_line("[mount_data] " + std::to_string(definitions().size()) + " monturas, " +
                          std::to_string(sets().size()) + " paks\n");
  return !definitions().empty();
}

std::vector<MountPak> mount_pak_list() { return sets(); }

const MountDef* find_mount_def(int type) {
  for (const MountDef& def : definitions()) {
    if (def.id == type) return &def;
  }
  return nullptr;
}

PlayerMountState& player_mount_state() {
  static PlayerMountState state;
  return state;
}

namespace {
// The server's mount notice fills this record; a fresh start has no mount.
[[maybe_unused]] const bool kMountStateReset =
    qm::shared::register_static_reset([] { player_mount_state() = PlayerMountState{}; });
}  // namespace
