// Window 61: pops up when the server reports an offer. A seller answers an
// offer on one of the listings (accept, counter with a typed price, decline);
// a buyer answers the seller's counter offer (accept, decline).
#pragma once

#include <cstdint>
#include <string>

#include "client/ui/dialogs/dialog_box.h"
#include "common/message_reader.h"

class DialogBox_AuctionOffer : public IDialogBox {
 public:
  static constexpr int kId = 61;
  static constexpr int kLeft = 240;
  static constexpr int kTop = 180;
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 200;
  static constexpr int kHeaderHeight = 36;
  enum Mode : std::int32_t { kOfferMode = 1, kCounterMode = 2 };

  explicit DialogBox_AuctionOffer(CGame* owner);
  ~DialogBox_AuctionOffer() override;

  void on_draw() override;
  bool on_click() override;
  void on_update() override {}
  bool on_double_click() override { return false; }
  bool on_right_click() override { return false; }
  int on_press() override { return 0; }
  bool on_item_drop() override { return false; }
  bool on_enable(int, std::int64_t, int, const char*) override { return true; }
  bool on_disable() override;
  bool can_drag() const override { return false; }

  // A 3074 notification of any kind but 3 and 4.
  void on_offer_message(const qm::common::MessageReader& message);
  // The typed counter price, 0 when empty, at most the house's cap.
  std::int32_t read_typed_amount() const;
  void end_typing();

  std::int32_t mode = kOfferMode;
  std::int32_t offer_id = 0;
  std::int32_t listing_id = 0;
  std::int32_t price = 0;
  std::int32_t currency = 0;
  std::string name;
  std::string item_name;
  std::string counter_text;
  bool typing = false;

 private:
  // Sends the answer to the offer shown.
  void answer(std::int32_t kind, std::int32_t counter_price);
  void draw_button(int bx, int by, int bw, const char* label, bool primary);
};
