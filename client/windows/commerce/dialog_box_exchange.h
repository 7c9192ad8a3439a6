// Window 27: a direct item trade with another player. It never moves items:
// it sends the player's offers and decisions, and the server's notices fill
// its slots and end the trade.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "client/render/render_types.h"
#include "client/ui/dialogs/dialog_box.h"
#include "client/windows/commerce/character_preview.h"
#include "client/windows/commerce/trade_placement.h"
#include "client/windows/commerce/trade_slot.h"

class DialogBox_Exchange : public IDialogBox, public IDialogMode {
 public:
  static constexpr int kId = 27;
  static constexpr int kWidth = 560;
  static constexpr int kHeight = 400;
  static constexpr int kSlots = 8;
  static constexpr int kOwnFirst = 0;
  static constexpr int kPartnerFirst = 4;
  static constexpr int kPerSide = 4;
  static constexpr std::uint8_t kReadyMode = 2;
  static constexpr std::uint32_t kCancelCloseMs = 220;
  static constexpr std::uint32_t kCompleteCloseMs = 320;
  // The amount prompt's purpose code for a trade offer.
  static constexpr std::int32_t kPromptPurpose = 1000;

  explicit DialogBox_Exchange(CGame* owner);

  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  bool on_disable() override;
  void on_update() override;
  void on_draw() override;
  bool on_click() override;
  bool on_item_drop() override;
  int mode() const override { return mode_byte; }

  // The server's notices.
  void on_cancelled();
  void on_completed();
  void mark_arrival(int slot);
  // The opening notice: empties the slots, then places its item (or takes
  // only the partner's name and look).
  void take_opening(const TradePlacement& placement);
  // A placement notice: the first empty slot of its side; nothing when full.
  void take_placement(const TradePlacement& placement);
  void set_partner_ready() { partner_ready = true; }
  void set_partner_free_slots(std::int32_t free_slots) {
    partner_info_known = true;
    partner_free_slots = free_slots;
  }

  // The player's decisions. The Ready button: when both sides offer
  // something the exchange confirmation (window 41) asks first and its Yes
  // readies the trade; a one-sided trade is readied at once.
  void click_ready();
  // Sends the readiness (2592) unless it was sent or nothing is offered;
  // true when it was sent.
  bool press_ready();
  void press_cancel();
  // The amount prompt's confirmation: the first own slot with nothing placed
  // takes the inventory slot, which is locked, and the offer is sent. False
  // (nothing sent) when all four own slots hold items.
  bool offer_amount(int inventory_slot, std::int32_t amount);
  // The amount prompt closed without confirming: its reserved own slot is
  // free again.
  void release_reservation(int inventory_slot);

  // Room in the inventories, as the counts and warnings show it.
  int own_free_slots() const;
  int needed_slots() const;
  int own_offered() const;
  bool player_lacks_room() const { return own_free_slots() < needed_slots(); }
  bool partner_lacks_room() const { return partner_info_known && partner_free_slots < own_offered(); }
  // The partner's name as drawn: the notice's, else an offered item's owner.
  std::string shown_partner_name() const;
  bool all_slots_empty() const;
  bool both_sides_offer() const { return !slots[kOwnFirst].empty() && !slots[kPartnerFirst].empty(); }

  std::uint8_t mode_byte = 0;
  std::array<TradeSlot, kSlots> slots{};
  bool own_ready = false;
  bool partner_ready = false;
  bool partner_look_known = false;
  std::uint8_t partner_body = 0;
  CharacterLook partner_look;
  std::string partner_name;
  bool partner_info_known = false;
  std::int32_t partner_free_slots = 0;
  int hovered_slot = -1;
  std::array<float, kSlots> slot_alpha{};
  std::array<std::uint32_t, kSlots> slot_arrived_ms{};
  std::uint32_t completed_ms = 0;
  std::uint32_t cancelled_ms = 0;
  std::uint32_t ready_ms = 0;
  std::uint32_t close_at_ms = 0;
  qm::shared::render::IntRect ready_rect;
  qm::shared::render::IntRect cancel_rect;

 private:
  void fill_slot(int slot, const TradePlacement& placement);
  void take_partner(const TradePlacement& placement, bool compare_name);
  void send_command(std::uint16_t command, std::int32_t value1, std::int32_t value2);
  std::uint32_t now() const;
  void draw_slot(int index, int left, int top, int mx, int my);
  void draw_buttons(int left, int top, int mx, int my);
  void draw_sides(int left, int top);

  // Whether the trade still runs on the server: set while open until the
  // server ends it or the player's own cancel has been sent.
  bool live = false;
};
