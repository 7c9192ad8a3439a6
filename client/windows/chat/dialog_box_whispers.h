// Window 75: the Whisper tab grouped into one conversation per partner, the
// partners on the left, the selected conversation on the right and a reply
// row under it. It keeps no lines of its own: every draw derives both from
// the chat manager, so new, deleted and aged-out whispers show at once.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "client/ui/dialogs/dialog_box.h"

struct WhisperMessage {
  // The sender's name.
  std::string prefix;
  // From the sender's colon on, continuation lines appended.
  std::string text;
  bool outgoing = false;
};

struct WhisperConversations {
  // Unique, in order of first appearance.
  std::vector<std::string> partners;
  // The selected partner's messages, oldest first.
  std::vector<WhisperMessage> messages;
};

struct WhisperRow {
  std::string text;
  bool outgoing = false;
};

// Bytes of `text` that fit the pane's width.
using WhisperFit = std::function<int(std::string_view text)>;

// The messages as the pane's rows: each message's label and text cut where
// `fit` says, never inside a UTF-8 character, one space at a cut dropped.
std::vector<WhisperRow> wrap_whisper_rows(const std::vector<WhisperMessage>& messages,
                                          std::string_view selected_user, const WhisperFit& fit);

class DialogBox_Whispers : public IDialogBox {
 public:
  static constexpr int kId = 75;
  static constexpr int kWidth = 380;
  static constexpr int kHeight = 240;
  static constexpr int kHeaderHeight = 22;
  static constexpr int kReplyLimit = 60;
  static constexpr int kWrapWidth = 226;

  struct HitRect {
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t w = 0;
    std::int16_t h = 0;
    bool contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
  };
  struct NameHit {
    HitRect rect;
    std::string name;
  };

  explicit DialogBox_Whispers(CGame* game);

  void on_draw() override;
  bool on_click() override;
  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  bool on_disable() override;

  // The partners and, with one selected, that conversation, from the Whisper tab.
  WhisperConversations collect_conversations() const;
  // Hands the trimmed reply to the game as a whisper to the selected partner
  // and opens the reply box again.
  void send();
  // The partner's "is typing" notice is due at the game clock.
  bool typing_notice_due() const;
  // The rows the pane shows at most: 10, or 9 under the typing notice.
  int visible_rows() const;
  // The reply box is open and still this window's.
  bool typing_reply() const;

  std::string selected_user;
  std::string reply_text;
  bool typing = false;
  std::vector<NameHit> user_hits;
  std::vector<NameHit> delete_hits;
  HitRect input_field;
  HitRect send_button;

 private:
  void draw_partner_column(const WhisperConversations& found, int mx, int my);
  void draw_conversation(const WhisperConversations& found);
  void draw_reply_row(int mx, int my);
  void select_first(const WhisperConversations& found);
  void start_reply_input();
  void end_reply_input();
  std::string own_name() const;
};
