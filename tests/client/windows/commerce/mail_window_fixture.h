// The mailbox in the running game screen: the trade fixture's items, bag and
// recording renderer, the bag moved right of the mailbox, the server's mail
// replies built by offset and fed through the game's own message handling,
// and dates read in UTC.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "client/windows/commerce/dialog_box_mail.h"
#include "tests/client/windows/commerce/trade_window_fixture.h"

namespace qm::test {

inline std::tm utc_time(std::time_t seconds) {
  std::tm fields{};
  gmtime_r(&seconds, &fields);
  return fields;
}

class MailWindowFixture : public TradeWindowFixture {
 protected:
  static constexpr int kMail = DialogBox_Mail::kId;
  static constexpr std::uint32_t kReply = 0x1C000002;
  static constexpr std::uint32_t kRequest = 0x1C000001;

  MailWindowFixture() {
    bag().x = 575;
    bag().y = 300;
    mail().local_time = utc_time;
  }

  DialogBox_Mail& mail() { return *dynamic_cast<DialogBox_Mail*>(dialogs().get_dialog(kMail)); }
  void open_mailbox() {
    dialogs().enable_dialog(kMail, 0, 0, 0, nullptr);
    ASSERT_TRUE(window_open(kMail));
  }
  void reply(const MessageBuilder& m) { game.on_game_message(m.size(), m.data()); }

  struct Mail {
    std::uint32_t id;
    std::string sender;
    std::string subject;
    std::uint8_t read = 0;
    std::uint8_t has_items = 0;
    std::uint32_t sent_time = 0;
  };
  static MessageBuilder list(const std::vector<Mail>& mails) {
    MessageBuilder m(kReply, 2);
    m.u8(7, static_cast<std::uint8_t>(mails.size()));
    for (std::size_t i = 0; i < mails.size(); ++i) {
      const std::size_t at = 10 + 84 * i;
      m.u32(at, mails[i].id).text(at + 4, mails[i].sender, 11).text(at + 15, mails[i].subject, 61);
      m.u32(at + 76, mails[i].sent_time).u8(at + 80, mails[i].read).u8(at + 81, mails[i].has_items);
    }
    m.length(10 + 84 * mails.size());
    return m;
  }
  // `n` mails from Alba, ids 1..n, unread.
  static MessageBuilder list_of(int n) {
    std::vector<Mail> mails;
    for (int i = 1; i <= n; ++i) mails.push_back({static_cast<std::uint32_t>(i), "Alba", "Mail " + std::to_string(i)});
    return list(mails);
  }
  // The content of mail `id` announcing `announced` items and carrying
  // min(announced, 20) records of the sword; `claimed` marks the first ones.
  static MessageBuilder content(std::uint32_t id, int announced, const std::string& body = "Hello there",
                                int claimed = 0) {
    MessageBuilder m(kReply, 6);
    m.u32(10, id).text(14, "Alba", 11).text(25, "Greetings", 61).text(86, body, 201).u32(287, 86400 + 3723);
    m.u8(291, static_cast<std::uint8_t>(announced));
    const int records = std::min(announced, 20);
    for (int i = 0; i < records; ++i) {
      const std::size_t at = 295 + 41 * static_cast<std::size_t>(i);
      m.u16(at, kSword).i32(at + 2, 1).i16(at + 20, 30).u8(at + 40, i < claimed ? 1 : 0);
    }
    m.length(295 + 41 * static_cast<std::size_t>(records));
    return m;
  }
  static MessageBuilder result(std::uint16_t type, std::uint8_t code, std::uint32_t mail_id = 0,
                               std::uint8_t slot = 0) {
    MessageBuilder m(kReply, type);
    m.u8(6, code).u8(7, slot).u32(10, mail_id).length(14);
    return m;
  }

  // The mail requests of a given type among `sent`.
  static std::vector<Bytes> requests(const std::vector<Bytes>& sent, std::uint16_t type) {
    std::vector<Bytes> out;
    for (const Bytes& m : sent) {
      if (m.size() >= 6 && u32_at(m, 0) == kRequest && u16_at(m, 4) == type) out.push_back(m);
    }
    return out;
  }

  // Points of the mailbox from its corner.
  int mx(int dx) { return mail().x + dx; }
  int my(int dy) { return mail().y + dy; }
  // A tap on the mailbox after a frame drew it (hit areas come from the draw).
  void tap_mail(int dx, int dy) {
    frame_at(mx(dx), my(dy));
    tap(mx(dx), my(dy));
  }
  // The inbox's compose button.
  void compose() { tap_mail(100, 379); }
  // An inventory item dragged from the bag onto the compose form's list.
  void attach_by_drag(int slot) {
    const CItem& item = *player().inventory[static_cast<std::size_t>(slot)];
    drag(item_x(item), item_y(item), mx(280), my(200));
  }
  // The texts drawn in the last frame that are not shadow copies.
  std::vector<std::string> drawn() {
    std::vector<std::string> out;
    for (const auto& t : texts.texts()) out.push_back(t.text);
    return out;
  }
  bool drawn_text(const std::string& text) {
    const auto all = drawn();
    return std::find(all.begin(), all.end(), text) != all.end();
  }
};

}  // namespace qm::test
