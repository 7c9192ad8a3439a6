// Window 117: another player asks to trade; the answer goes back within 30
// seconds or never (the window then closes without one).
#pragma once

#include <cstdint>
#include <string>

#include "client/ui/dialogs/dialog_box.h"

class DialogBox_TradeRequest : public IDialogBox {
 public:
  static constexpr int kId = 117;
  static constexpr std::uint16_t kAnswerCommand = 2768;
  static constexpr std::uint32_t kAnswerMs = 30000;

  explicit DialogBox_TradeRequest(CGame* owner);

  // Shows the request; a request while one is shown replaces it and starts
  // the count again.
  void on_trade_request(std::int32_t requester, const std::string& name);
  // Sends the answer and closes.
  void reply(bool accept);
  // Whole seconds left, from 30 down to 0.
  std::uint32_t seconds_left() const;

  void on_draw() override;
  bool on_click() override;
  void on_update() override;

  std::int32_t requester_id = 0;
  std::string requester_name;
  std::uint32_t opened_ms = 0;
};
