// Window 72: one item dropped on it is priced by the server and repaired.
// It moves from empty to waiting for the cost, to priced, and back to empty
// after REPAIR or Cancel; the held item stays locked meanwhile.
#pragma once

#include <cstdint>

#include "client/ui/dialogs/dialog_box.h"

class CItem;

class DialogBox_RepairOne : public IDialogBox {
 public:
  static constexpr int kId = 72;
  static constexpr int kWidth = 260;
  static constexpr int kHeight = 240;
  static constexpr std::uint16_t kCostQuery = 2580;
  static constexpr std::uint16_t kRepairCommand = 2582;
  // The NPC kind the cost query names: the blacksmith's.
  static constexpr std::int32_t kBlacksmithKind = 24;

  explicit DialogBox_RepairOne(CGame* owner);

  // `value1` is sent back with the cost query; an open window keeps its item.
  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  bool on_disable() override;
  void on_draw() override;
  bool on_click() override;
  bool on_item_drop() override;

  // Takes the bag item of `slot` and asks for its cost; false (nothing sent)
  // while an item is held, or for an empty, unwearable or locked slot.
  bool offer_item(int slot);
  // The server's cost for the held slot; any other answer changes nothing.
  void set_cost(int slot, std::int32_t cost);
  void release_item();
  bool waiting_for_cost() const { return awaiting_cost != 0; }

  std::uint16_t opener_value = 0;
  std::int32_t slot = -1;
  std::int32_t cost = 0;
  std::uint8_t cost_known = 0;
  std::uint8_t awaiting_cost = 0;
  // The priced item's instance: REPAIR is sent only for that item.
  std::uint64_t instance = 0;

 private:
  // The held item while it still lies in its slot; null otherwise.
  const CItem* held_item() const;
};
