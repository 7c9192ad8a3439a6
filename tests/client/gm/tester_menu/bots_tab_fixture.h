// The tester menu open on its Bots tab, with byte-built bots replies and map
// lists, and the game-master requests among the sends.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "client/gm/tester_menu/bots_messages.h"
#include "client/gm/tester_menu/bots_state.h"
#include "tests/client/gm/tester_menu/tester_menu_fixture.h"
#include "tests/support/message_builder.h"

namespace qm::test {

// Feeds the menu messages built byte by byte and picks its requests out of what was sent. The
// constructor selects the Bots tab, which sends a first state request and starts the poll's wait
// before a test body runs. After that, reply and map_list hand bytes straight to the menu's
// handlers, and a test draws a frame to see the result. The offsets written here are a second copy
// of the message layout, so a change of the layout has to be made here as well.
class BotsTabFixture : public TesterMenuFixture {
 protected:
  // The first four bytes of a request; the two bytes after them say which kind it is, and
  // gm_requests compares both.
  static constexpr std::uint32_t kGmRequestId = 0x1E000001;
  static constexpr std::uint32_t kGmReplyId = 0x1E000002;
  static constexpr std::uint32_t kNotifyId = 0x0FA314D0;
  // The settings page's 480 x 518 window keeps the left edge; its top is
  // pulled up to the HUD's limit (600 - 53 - 2 - 518).
  static constexpr int kSettingsTop = 27;
  // The page's content keeps 12 pixels to the window's edge on both sides, which gives the width
  // 480 - 24 = 456.
  static constexpr int kSettingsX = kLeft + 12;
  static constexpr int kSettingsY = kSettingsTop + 64;
  static constexpr int kSettingsW = 456;
  // The list's frame is the usual 640 x 446 one; the list starts under "< Back".
  static constexpr int kListX = kContentX;
  // The 26 pixels leave room for the "< Back" line above the list.
  static constexpr int kListY = kContentY + 26;
  static constexpr int kListW = kContentW;

  BotsTabFixture() { tester().select_tab(tester_menu::kBotsTab); }

  // This is the menu's live state, not a copy: tests write filters, marks and the view into it
  // directly.
  tester_menu::bots_tab_state& bots() { return tester().bots; }

  // The numbers are plain ints so that tests can write them freely; bots_reply narrows them to the
  // record's one and two byte fields.
  struct Bot {
    std::string name;
    int bot_class = 1;
    int town = 1;
    bool dead = false;
    int level = 1;
    int x = 0;
    int y = 0;
    std::string map = "huntzone1";
    std::string activity;
    std::string personality;
  };

  // A bot by its fields in record order.
  static Bot bot(std::string name, int bot_class = 1, int town = 1, bool dead = false,
                 int level = 1, int x = 0, int y = 0, std::string map = "huntzone1",
                 std::string activity = {}, std::string personality = {}) {
    Bot b;
    b.name = std::move(name);
    b.bot_class = bot_class;
    b.town = town;
    b.dead = dead;
    b.level = level;
    b.x = x;
    b.y = y;
    b.map = std::move(map);
    b.activity = std::move(activity);
    b.personality = std::move(personality);
    return b;
  }

  // Reply 45 holding `list`; `announced` bots (default: as many as listed).
  static MessageBuilder bots_reply(const std::vector<Bot>& list, int in_game = -1, bool enabled = true,
                                   int announced = -1, std::uint8_t status = 0,
                                   const std::string& line = {}, std::uint8_t server_flags = 0,
                                   std::uint8_t aggression = 70) {
    MessageBuilder m(kGmReplyId, tester_menu::kBotsReply);
    // Byte 7 asks for the message line to be shown and follows from whether there is a line. A
    // test that needs the two to disagree overwrites the byte afterwards.
    m.u8(6, status).u8(7, line.empty() ? 0 : 1).u8(8, enabled ? 1 : 0).u8(9, aggression);
    m.u8(10, server_flags);
    m.i16(14, static_cast<std::int16_t>(in_game < 0 ? static_cast<int>(list.size()) : in_game));
    // A negative argument stands for the list's own size, so a negative count cannot be passed in;
    // a test that wants one writes it into bytes 22 and 23 of the finished message.
    m.i16(22, static_cast<std::int16_t>(announced < 0 ? static_cast<int>(list.size()) : announced));
    m.text(24, line, 96);
    // Set before the records, so that a reply without bots still has its whole head.
    m.length(tester_menu::kBotsReplyHeadLength);
    std::size_t at = tester_menu::kBotsReplyHeadLength;
    for (const Bot& b : list) {
      // Within a record the name takes bytes 0 to 10, the class, town and dead flag one byte each,
      // then level, x and y two bytes each from 14. Map, activity and personality follow at 20, 31
      // and 43, and the last ends at byte 59.
      m.text(at, b.name, 11);
      m.u8(at + 11, static_cast<std::uint8_t>(b.bot_class)).u8(at + 12, static_cast<std::uint8_t>(b.town));
      m.u8(at + 13, b.dead ? 1 : 0);
      m.i16(at + 14, static_cast<std::int16_t>(b.level)).i16(at + 16, static_cast<std::int16_t>(b.x));
      m.i16(at + 18, static_cast<std::int16_t>(b.y));
      m.text(at + 20, b.map, 11).text(at + 31, b.activity, 12).text(at + 43, b.personality, 16);
      at += tester_menu::kBotRecordLength;
    }
    return m;
  }
  void reply(const MessageBuilder& m) { tester().handle_gm_reply(m.data(), m.size()); }

  // Notification 2667 with these keys.
  void map_list(const std::vector<std::string>& keys) {
    MessageBuilder m(kNotifyId, 2667);
    m.i16(6, static_cast<std::int16_t>(keys.size()));
    // The message has 100 slots of 11 bytes and keeps its full length of 1108 however few keys
    // there are. Keys past the hundredth are not written, though the count in bytes 6 and 7 still
    // includes them.
    for (std::size_t i = 0; i < keys.size() && i < 100; ++i) m.text(8 + 11 * i, keys[i], 11);
    m.length(8 + 1100);
    tester().on_map_list(m.data(), m.size());
  }
  // Display names the game knows for some keys.
  void display_names(const std::vector<std::pair<std::string, std::string>>& names) {
    // Adds to the overrides already set; a key left out here gets no name from this call.
    for (const auto& [key, name] : names) game.map_name_overrides[key] = name;
  }

  static std::vector<Bytes> gm_requests(const std::vector<Bytes>& sent, std::uint16_t sub) {
    std::vector<Bytes> out;
    for (const Bytes& m : sent) {
      // The length is tested first because the two reads need six bytes.
      if (m.size() >= 6 && u32_at(m, 0) == kGmRequestId && u16_at(m, 4) == sub) out.push_back(m);
    }
    return out;
  }
  static std::vector<Bytes> bots_requests(const std::vector<Bytes>& sent) {
    return gm_requests(sent, tester_menu::kBotsRequest);
  }
  static std::string text_at(const Bytes& m, std::size_t at, std::size_t width) {
    std::string out;
    // Ends at the field's width, the message's end or the first NUL, whichever comes first, so a
    // text that fills its field is read whole.
    for (std::size_t i = at; i < at + width && i < m.size() && m[i] != 0; ++i) out.push_back(static_cast<char>(m[i]));
    return out;
  }
};

}  // namespace qm::test
