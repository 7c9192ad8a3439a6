// Twice a second at most, while the 3D view is drawn, the live file the map
// editor writes next to the map data is looked at and, when its write time
// changed, read and handed to the instances overlay. The file rewrites what
// is shown (walls included, which hide characters), so it is read only for
// a game master or with `map3d.editorLink` on; the map name comes from the
// server, so only a plain map key reaches the path.
#include "client/map3d/edit/editor_link.h"

#include <filesystem>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "client/assets/data_file.h"
#include "client/assets/install_layout.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/core/player_flags.h"
#include "client/core/settings/config_manager.h"
#include "client/map3d/edit/instances_overlay.h"
#include "client/map3d/file/map_file_reader.h"
#include "client/map3d/map3d_log.h"
#include "client/map3d/scene/scene.h"
#include "client/map3d/view/driver_entries.h"
#include "client/map3d/view/switch_state.h"
#include "client/net/map_enter.h"

namespace map3d {

namespace {

constexpr float kPollEverySeconds = 0.5f;

struct link_state_t {
  float next_poll = 0.0f;
  std::optional<std::filesystem::file_time_type> last_file_time;
};

link_state_t& link_state() {
  static link_state_t s;
  return s;
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { link_state() = link_state_t{}; });

bool overlays_allowed() {
  if (ConfigManager::get().map3d.editorLink) return true;
  const CGame* game = switch_state().game;
  return game != nullptr && player_is_game_master(game->player);
}

// The whole file, or false when it holds more than the limit.
bool read_live_file(const std::string& path, std::string& content) {
  content.clear();
  const std::unique_ptr<std::istream> in = qm::shared::data::open_data_stream(path, true);
  if (!in || !*in) return true;
  std::string chunk(std::size_t{1} << 16, '\0');
  while (*in) {
    in->read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    content.append(chunk.data(), static_cast<std::size_t>(in->gcount()));
    if (content.size() > kLiveFileLimit) {
      content.clear();
      return false;
    }
  }
  return true;
}

}  // namespace

void poll_editor_link_at(float now) {
  link_state_t& s = link_state();
  if (now < s.next_poll) return;
  s.next_poll = now + kPollEverySeconds;
  if (!overlays_allowed()) return;
  const std::string& name = switch_state().map_name;
  const std::string lower = lower_map_name(name);
  if (!qm::shared::net::is_plain_map_key(lower)) return;
  const std::string path = "mapdata/" + lower + ".live";
  const std::filesystem::path resolved(qm::shared::data::resolve_data_path(path));
  std::error_code failed;
  const std::filesystem::file_time_type time = std::filesystem::last_write_time(resolved, failed);
  if (failed) return;
  if (s.last_file_time == time) return;
  s.last_file_time = time;

  std::string error;
  bool applied = false;
  // The whole content is held at once, so a file grown past the limit is
  // refused before and while it is read.
  const std::uintmax_t size = std::filesystem::file_size(resolved, failed);
  std::string content;
  if ((!failed && size > kLiveFileLimit + 32) || !read_live_file(path, content)) {
    error = "live file over 64 MiB";
  } else if (!content.empty()) {
    applied = apply_instances_json(content, error);
  }
  log_line("[map3d] " + name + ": editor link " + (applied ? "applied" : "ignored") + " (" +
           std::to_string(state().instances.size()) + " models" + (error.empty() ? "" : ", ") + error + ")");
}

void poll_editor_link() { poll_editor_link_at(clock()); }

void reset_editor_link_poll() { link_state() = link_state_t{}; }

}  // namespace map3d
