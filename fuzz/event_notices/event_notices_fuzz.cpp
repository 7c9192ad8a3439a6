// Feeds the seven event notice handlers arbitrary bytes. The first input byte
// picks the handler (and whether the state starts fresh); the rest is the
// message, copied to a buffer of exactly its length so any read past it is
// caught. The state lives across inputs so handlers also meet each other's
// leftovers.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "client/windows/guild/guild_panel_state.h"
#include "client/world/hud/event_notices.h"

namespace {

class QuietHost : public EventNoticeHost {
 public:
  std::uint64_t now_ms() const override { return now; }
  void post_chat_line(const std::string& text) override { chars += text.size(); }
  void play_notice_sound() override {}
  void show_invasion_banner() override {}
  int npc_type_named(std::string_view name) const override {
    return name == "Hellclaw" ? 50 : name.empty() ? 0 : -1;
  }
  std::string& weekly_title() override { return title; }
  std::uint64_t now = 1;
  std::size_t chars = 0;
  std::string title = "Champions";
};

struct World {
  EventNoticeState notices;
  GuildPanelState guild;
  std::vector<ScreenTimedNotice> feed;
  QuietHost host;
};

World& world() {
  static World w;
  return w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  World& w = world();
  if ((data[0] & 0x80) != 0) {
    w.notices = EventNoticeState{};
    w.feed.clear();
  }
  ++w.host.now;
  const std::vector<std::uint8_t> message(data + 1, data + size);
  const std::uint8_t* bytes = message.empty() ? nullptr : message.data();
  namespace en = event_notices;
  switch (data[0] % 7) {
    case 0: {
      en::TimedNoticeFields f;
      if (en::read_timed_notice(bytes, message.size(), f)) {
        en::add_timed_notice(w.feed, f.first, f.second, f.item_id, f.colour_index,
                             static_cast<std::uint32_t>(w.host.now));
      }
      break;
    }
    case 1:
      en::on_bounty_placed(w.notices, w.host, bytes, message.size());
      break;
    case 2:
      en::on_bounty_claimed(w.notices, w.host, bytes, message.size());
      break;
    case 3:
      en::on_weekly_ladder(w.guild, w.host, bytes, message.size());
      break;
    case 4:
      en::on_weekly_winners(w.notices, w.host, bytes, message.size());
      break;
    case 5: {
      std::uint8_t copy[en::kInvasionCopySize];
      if (en::invasion_copy(bytes, message.size(), copy))
        en::on_invasion_state(w.notices, w.host, copy);
      break;
    }
    default:
      en::on_event_scoreboard(w.notices, w.host, bytes, message.size());
      break;
  }
  if (w.feed.size() > en::kTimedNoticesMax ||
      w.notices.invasion_groups.size() > kInvasionGroupsMax ||
      w.notices.invasion_wave_groups.size() > kInvasionWaveGroupsMax ||
      w.notices.scoreboard_rows.size() > kScoreboardRowsMax) {
    __builtin_trap();
  }
  return 0;
}
