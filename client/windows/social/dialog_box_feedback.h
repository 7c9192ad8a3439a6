// Window 77: the player writes a bug report, a suggestion, a report about
// another player or other feedback and sends it; the server's answer either
// closes the window with a thank-you line or leaves an error line to retry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "client/ui/dialogs/dialog_box.h"

class DialogBox_Feedback : public IDialogBox {
 public:
  static constexpr int kId = 77;
  static constexpr int kWidth = 380;
  static constexpr int kHeight = 290;
  static constexpr int kNameMax = 12;
  static constexpr int kMessageMax = 255;
  static constexpr int kCategoryX = 14;
  static constexpr int kCategoryY = 52;
  static constexpr int kCategoryPitch = 88;
  static constexpr int kCategoryW = 86;
  static constexpr int kCategoryH = 22;
  static constexpr int kSendX = 94;
  static constexpr int kCancelX = 196;
  static constexpr int kButtonY = 254;
  static constexpr int kButtonW = 90;
  static constexpr int kButtonH = 26;
  static constexpr int kInputX = 20;
  static constexpr int kInputY = 104;
  static constexpr int kInputYBelowName = 150;

  explicit DialogBox_Feedback(CGame* owner);

  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  bool on_disable() override;
  void on_draw() override;
  bool on_click() override;

  // Typing goes to the message box wherever the category puts it.
  void focus_message();
  // The server's answer (notification 2942) with its whole payload.
  void on_report_result(const std::uint8_t* bytes, std::size_t length);

  int category = 0;
  int active_field = 0;
  std::string player_name;
  std::string message;
  bool sending = false;
  std::string status_text;
  int status_kind = 0;
  std::uint32_t opened_ms = 0;

 private:
  bool reports_player() const { return category == 2; }
  void end_typing();
  void click_category(int index);
  void send();
};

// The notification handler's entry: the window hears the answer even while closed.
void notify_report_result(CGame& game, const std::uint8_t* bytes, std::size_t length);
