// handle_web_message and the page-ready sequence.
#include "launcher/app/page_bridge.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "launcher/app/beta_login.h"
#include "launcher/app/bridge_host.h"
#include "launcher/app/game_settings.h"
#include "launcher/app/launch_game.h"
#include "launcher/app/test_invites.h"
#include "launcher/text/text_utils.h"
#include "launcher/update/launcher_state.h"
#include "launcher/update/page_events.h"
#include "launcher/update/update_run.h"

namespace qm::launcher {
namespace {

bool ready_flag = false;

bool starts_with_ci(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

void page_ready_sequence() {
  ready_flag = true;
  BridgeHost* host = bridge_host();
  if (host) host->apply_window_shape(false);
  create_first_hand_over();
  send_version_event(launcher_config().version);
  send_settings_event();
  send_saved_beta_creds();
  start_worker("status-probe", probe_server_status);
  request_test_invite(read_invite_account(), "", false);
  start_invite_poll_once();
}

}  // namespace

bool page_ready() { return ready_flag; }
void reset_page_ready() { ready_flag = false; }

bool is_openable_url(std::string_view url) {
  return starts_with_ci(url, "http://") || starts_with_ci(url, "https://");
}

WindowBox resize_rule(int left, int top, int right, int bottom, int w, int h, int screen_h) {
  (void)bottom;
  // The size comes from the page: clamp it before any sum so no value it sends
  // can overflow, and do the sums wide since the window's own edges are the
  // toolkit's.
  w = std::clamp(w, 1, kMaxPageWindowSize);
  h = std::clamp(h, 1, kMaxPageWindowSize);
  const int64_t centre = static_cast<int64_t>(left) + (static_cast<int64_t>(right) - left) / 2;
  int64_t x = centre - w / 2;
  if (x < 0) x = 0;
  int64_t y = top;
  if (static_cast<int64_t>(top) + h > screen_h) y = (static_cast<int64_t>(screen_h) - h) / 2;
  x = std::clamp<int64_t>(x, INT32_MIN, INT32_MAX);
  y = std::clamp<int64_t>(y, INT32_MIN, INT32_MAX);
  return {static_cast<int>(x), static_cast<int>(y), w, h};
}

std::string launch_arguments_for(bool beta_mode) { return beta_mode ? beta_server_option() : std::string(); }

void handle_web_message(std::string_view message) {
  const std::string cmd = json_get_string(message, "cmd");
  if (cmd.empty()) return;
  BridgeHost* host = bridge_host();

  if (cmd == "ready") {
    page_ready_sequence();
  } else if (cmd == "launch") {
    if (invite_entry_allowed.load()) {
      start_launch_thread(launch_arguments_for(json_get_bool(message, "betaMode", false)));
    } else {
      queue_page_event("{\"event\":\"testInviteBlocked\"}");
    }
  } else if (cmd == "loginBeta") {
    std::string user = json_get_string(message, "username");
    std::string password = json_get_string(message, "password");
    const bool remember = json_get_bool(message, "remember", false);
    start_worker("beta-login", [user = std::move(user), password = std::move(password), remember] {
      beta_login(user, password, remember);
    });
  } else if (cmd == "requestTestInvite") {
    std::string name = json_get_string(message, "name");
    if (name.empty()) name = read_invite_account();
    request_test_invite(std::move(name), json_get_string(message, "password"),
                        json_get_bool(message, "request", false));
  } else if (cmd == "clearBetaCreds") {
    clear_beta_creds();
  } else if (cmd == "launchWithMap" || cmd == "watchSpectator") {
    const std::string map = filter_map_name(json_get_string(message, "map"));
    const char* option = cmd == "launchWithMap" ? "--enter-map=" : "--spectate-map=";
    start_launch_thread(map.empty() ? std::string() : option + map);
  } else if (cmd == "checkUpdates") {
    start_update_thread(false);
  } else if (cmd == "repair") {
    start_update_thread(true);
  } else if (cmd == "saveSettings") {
    save_game_settings(settings_from_page(message));
  } else if (cmd == "openURL") {
    const std::string url = json_get_string(message, "url");
    if (host && is_openable_url(url)) host->open_url(url);
  } else if (cmd == "openPanel") {
    std::string view = json_get_string(message, "view");
    if (view.empty()) view = "news";
    if (host) host->open_panel_window(view);
  } else if (cmd == "closePanel") {
    if (host) host->close_panel_window();
  } else if (cmd == "resizeWindow") {
    const int w = json_get_int(message, "w", 800);
    const int h = json_get_int(message, "h", 600);
    if (host && w > 0 && h > 0) {
      host->resize_window(std::min(w, kMaxPageWindowSize), std::min(h, kMaxPageWindowSize));
    }
  } else if (cmd == "setShape") {
    if (host) host->apply_window_shape(json_get_string(message, "shape") == "settings");
  } else if (cmd == "minimize") {
    if (host) host->minimize_window();
  } else if (cmd == "close") {
    if (host) host->close_launcher();
  } else if (cmd == "dragWindow") {
    if (host) host->drag_window();
  } else if (cmd == "restartNow") {
    if (host) host->restart_launcher();
  }
}

}  // namespace qm::launcher
