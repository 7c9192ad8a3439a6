// The game screen's side of the event notices: the feed, the news panel,
// the invasion (mirrored for the guide map) and the scoreboard.
#include <filesystem>
#include <system_error>

#include "client/assets/clock.h"
#include "client/assets/install_layout.h"
#include "client/core/game.h"
#include "client/media/audio_manager.h"
#include "client/windows/chat/chat_manager.h"
#include "client/world/hud/event_notices.h"
#include "client/world/screen/screen_on_game.h"

namespace {

constexpr char kInvasionBanner[] = "sprites/royalpass/invasion.png";
constexpr char kInvasionSound[] = "sounds/teamvsteamsound.mp3";
constexpr int kNoticeSoundCategory = 2;
constexpr int kNoticeSoundId = 14;
constexpr int kNoticeSoundDistance = 5;

// Gives the decoders in the event_notices namespace the clock, chat, sound and game data through
// the interface alone. Each handler that needs one builds it on its own stack for a single
// message. It keeps a bare reference to the screen, so it must not be stored past that call.
class ScreenNoticeHost : public EventNoticeHost {
 public:
  explicit ScreenNoticeHost(Screen_OnGame& screen) : screen_(screen) {}
  std::uint64_t now_ms() const override {
    return static_cast<std::uint64_t>(qm::shared::get_time_ms());
  }
  void post_chat_line(const std::string& text) override {
    ChatManager::instance().add_wrapped_line(text);
  }
  void play_notice_sound() override {
    AudioManager::instance().play_sound(kNoticeSoundCategory, kNoticeSoundId, kNoticeSoundDistance,
                                        0);
  }
  void show_invasion_banner() override {
    const std::string path = qm::shared::data::resolve_data_path(kInvasionBanner);
    // The error_code form of exists reports a failed lookup here instead of throwing out of a
    // message handler.
    std::error_code error;
    // A path whose existence cannot be told shows no banner either.
    if (path.empty() || !std::filesystem::exists(path, error) || error) return;
    // The banner gets the short asset name; the resolved path above served only to test for the
    // file.
    screen_.event_banner.show(kInvasionBanner, kInvasionSound);
  }
  int npc_type_named(std::string_view name) const override {
    const CGame* game = screen_.owner();
    if (game == nullptr) return -1;
    // Scans in index order, so when two present types share a name the lower index wins.
    for (std::size_t type = 0; type < game->npc_types.size(); ++type) {
      const NpcType& npc = game->npc_types[type];
      if (npc.present != 0 && npc.name == name) return static_cast<int>(type);
    }
    return -1;
  }
  std::string& weekly_title() override {
    CGame* game = screen_.owner();
    // With no game there is still a string to refer to, but it belongs to this host, so text
    // written there is gone once the handler returns.
    return game != nullptr ? game->weekly_title : spare_title_;
  }

 private:
  Screen_OnGame& screen_;
  std::string spare_title_;
};

}  // namespace

void Screen_OnGame::add_timed_notice(const char* first, const char* second, std::int16_t item_id,
                                     std::uint8_t colour_index, std::uint32_t time_ms) {
  // A string_view cannot be built from a null pointer, so a null name is passed on as empty text.
  event_notices::add_timed_notice(timed_notices, first != nullptr ? first : "",
                                  second != nullptr ? second : "", item_id, colour_index, time_ms);
}

void Screen_OnGame::on_bounty_placed(const std::uint8_t* bytes, std::size_t length) {
  ScreenNoticeHost host(*this);
  // Before :: the name means the namespace; as an argument it means this screen's member of the
  // same name.
  event_notices::on_bounty_placed(event_notices, host, bytes, length);
}

void Screen_OnGame::on_bounty_claimed(const std::uint8_t* bytes, std::size_t length) {
  ScreenNoticeHost host(*this);
  event_notices::on_bounty_claimed(event_notices, host, bytes, length);
}

void Screen_OnGame::on_weekly_ladder(const std::uint8_t* bytes, std::size_t length) {
  ScreenNoticeHost host(*this);
  event_notices::on_weekly_ladder(guild_panel, host, bytes, length);
}

void Screen_OnGame::on_weekly_winners(const std::uint8_t* bytes, std::size_t length) {
  ScreenNoticeHost host(*this);
  event_notices::on_weekly_winners(event_notices, host, bytes, length);
}

void Screen_OnGame::on_invasion_state(const std::uint8_t (&copy)[237]) {
  ScreenNoticeHost host(*this);
  event_notices::on_invasion_state(event_notices, host, copy);
  // The guide map marks the invaded map from its own copy of these two.
  GuideScreenState& guide = *this;
  guide.invasion_active = event_notices.invasion_active;
  guide.invasion_map_key = event_notices.invasion_map_key;
  ScreenEventState& events = *this;
  events.invasion_active = event_notices.invasion_active;
}

void Screen_OnGame::on_event_scoreboard(const std::uint8_t* bytes, std::size_t length) {
  ScreenNoticeHost host(*this);
  event_notices::on_event_scoreboard(event_notices, host, bytes, length);
  GuideScreenState& guide = *this;
  // The scoreboard handler gets the state by non-const reference and may change the flag, so both
  // copies are brought level with it. The map key is not copied here, and the guide keeps the one
  // from the last invasion message.
  guide.invasion_active = event_notices.invasion_active;
  ScreenEventState& events = *this;
  events.invasion_active = event_notices.invasion_active;
}
