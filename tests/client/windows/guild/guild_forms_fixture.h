// The guild window's forms in the running game screen: a recording guild
// icon sheet in the game's sprite table, typing as a player's keys give it,
// and the create form's own origin for taps.
#pragma once

#include <string>
#include <vector>

#include "client/windows/chat/event_message_log.h"
#include "client/windows/chat/text_input_manager.h"
#include "tests/client/windows/guild/guild_menu_fixture.h"

namespace qm::test {

inline constexpr std::uint64_t kGuildIconSheet = 18500;
// Where the create form draws inside the window.
inline constexpr int kCreateDx = 20;
inline constexpr int kCreateDy = 58;

class GuildFormsFixture : public GuildMenuFixture {
 protected:
  // A recording icon sheet of `frames` 20 x 20 frames (the table owns it).
  RecordingSprite& icon_sheet(int frames) {
    auto* sheet = new RecordingSprite(frames, 20, 20);
    game.sprites.set(kGuildIconSheet, sheet);
    return *sheet;
  }
  // The no-guild page's "Create Guild" tapped.
  void open_create() {
    open_guild();
    tap_window(120 + 60, 148 + 11);
  }
  // A tap at (dx, dy) of the create form.
  void tap_form(int dx, int dy) { tap_window(kCreateDx + dx, kCreateDy + dy); }
  void frame_at_form(int dx, int dy) { frame_at(wx(kCreateDx + dx), wy(kCreateDy + dy)); }
  // One of the create form's steps, through its strip.
  void tap_step(int step) { tap_form(106 * step + 50, 40); }

  // `notches` frames with the wheel turned back one notch each over (dx, dy)
  // of the window.
  void wheel_at(int dx, int dy, int notches) {
    for (int notch = 0; notch < notches; ++notch) {
      input()->begin_frame();
      input()->feed_mouse_position(wx(dx), wy(dy));
      input()->feed_wheel(-120);
      dialogs().draw_all();
    }
  }

  // A form opened as the player opens it: the INFO page's button whose label
  // (upper-cased, as buttons show it) is `label`, tapped.
  void open_from_info(const std::string& label) {
    text_input_manager::end_input();
    menu().mode = GuildMenuMode::None;
    menu().page = GuildMenuPage::Info;
    frame();
    const RecordedText* shown = texts.last(label);
    ASSERT_NE(shown, nullptr) << label;
    for (const InfoHitArea& a : menu().info_hit_areas) {
      if (a.contains(shown->x, shown->y + 1)) {
        tap(a.x + a.width / 2, a.y + a.height / 2);
        return;
      }
    }
    ADD_FAILURE() << "no button under " << label;
  }

  // The event messages posted, oldest first.
  static std::vector<std::string> events() {
    std::vector<std::string> out;
    for (const auto* list : {&EventMessageLog::instance().first(), &EventMessageLog::instance().second()}) {
      for (const EventLine& line : *list) {
        if (!line.text.empty()) out.push_back(line.text);
      }
    }
    return out;
  }
  // The last record of `text`, which must have been drawn.
  const RecordedText& drawn_text(const std::string& text) {
    const RecordedText* r = texts.last(text);
    EXPECT_NE(r, nullptr) << text;
    static const RecordedText none;
    return r != nullptr ? *r : none;
  }
};

}  // namespace qm::test
