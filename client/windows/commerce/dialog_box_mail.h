// Window 56: the mailbox. The server keeps the mail; the window asks for the
// list, one mail, a send, a claim or a delete, and changes only when the
// answer comes. Attached inventory items stay locked and marked until they
// are sent, taken off or the form is left.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "client/ui/dialogs/dialog_box.h"
#include "client/windows/commerce/mail_records.h"

class CItem;
class text_input_manager;

class DialogBox_Mail : public IDialogBox {
 public:
  static constexpr int kId = 56;
  static constexpr int kWidth = 370;
  static constexpr int kHeight = 400;
  static constexpr int kHeader = 22;
  // The amount prompt's purpose code for an attachment.
  static constexpr std::int32_t kPromptPurpose = 1003;
  static constexpr int kMostAttachments = static_cast<int>(mail::kMostAttachments);
  static constexpr int kInboxRows = 14;
  static constexpr int kAttachmentRows = 10;
  static constexpr std::uint32_t kSendPauseMs = 1500;
  static constexpr std::uint32_t kStatusUpdates = 240;
  static constexpr std::uint32_t kBlinkUpdates = 30;
  static constexpr int kPostage = 10;
  static constexpr int kGoldPerItem = 1;

  enum Mode : std::int32_t { kInbox = 0, kCompose = 1, kRead = 2 };
  enum Focus : std::int32_t { kRecipientField = 0, kSubjectField = 1, kBodyField = 2 };

  // Unix seconds to the calendar fields shown; the local zone unless a test
  // puts another in.
  using LocalTime = std::tm (*)(std::time_t);
  static std::tm system_local_time(std::time_t seconds);

  explicit DialogBox_Mail(CGame* owner);
  ~DialogBox_Mail() override;

  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  bool on_disable() override;
  void on_update() override;
  void on_draw() override;
  bool on_click() override;
  bool on_item_drop() override;
  bool on_double_click() override { return false; }
  bool on_right_click() override { return false; }

  // The amount prompt's confirmation. False (nothing attached) outside the
  // form, for a slot without an item, one attached already, or when full.
  bool add_attachment(int slot, std::int32_t amount);
  void remove_attachment(int index);
  void release_attachments();
  void enter_compose();
  void leave_compose();
  void send();

  // The server's answers.
  void on_new_mail(const std::string& sender);
  void on_list(std::vector<mail::MailSummary> entries);
  void on_send_result(std::uint8_t code);
  void on_content(const mail::MailContent& content);
  void on_delete_result(bool refused, std::uint32_t mail_id);
  void on_claim_result(std::uint8_t code, std::uint32_t mail_id, std::uint8_t slot);

  void request_list();
  void request_open(std::uint32_t mail_id);
  void request_delete();
  void request_claim(std::uint8_t slot);

  // The read view's body box height for a mail announcing `count` items.
  static int read_box_height(int count);
  // The attachment scrollbar's thumb height for `count` attachments.
  static int attachment_thumb_height(int count);

  std::vector<mail::MailSummary> inbox;
  mail::MailContent open_mail;
  std::int32_t mode = kInbox;
  std::int16_t inbox_scroll = 0;
  std::string recipient;
  std::string subject;
  std::string body;
  std::int32_t focus = kRecipientField;
  std::uint32_t blink_counter = 0;
  bool blink = false;
  std::string status_text;
  std::uint32_t status_timer = 0;
  std::uint32_t next_send_time = 0;
  std::array<std::int32_t, kMostAttachments> attached_slots{};
  std::array<std::int32_t, kMostAttachments> attached_amounts{};
  std::int32_t attached_count = 0;
  std::int32_t attach_scroll = 0;
  std::vector<std::string> recent_recipients;
  bool history_open = false;
  LocalTime local_time = system_local_time;

 private:
  std::uint32_t now() const;
  CItem* carried(int slot) const;
  void attach(int slot, std::int32_t amount);
  void mark_attachments();
  void post(const std::string& text, char colour);
  void show_status(const std::string& text);
  void type_into(std::int32_t field);
  void end_own_input();
  void handle_wheel();

  // The three views and their clicks (each in its own file).
  void draw_inbox(int mx, int my);
  void draw_compose(int mx, int my);
  void draw_body(const text_input_manager& box);
  void draw_read(int mx, int my);
  bool click_inbox(int mx, int my);
  bool click_compose(int mx, int my);
  bool click_read(int mx, int my);
  void draw_compose_tooltip(int index, int row_top);
  void draw_read_tooltip(int index, int entry_x, int entry_y);
};

// The item instance an attachment record describes, for names and tooltips.
CItem mail_attachment_item(const mail::MailAttachment& attachment);
