// Window 31: up to 12 bag items offered to a shop keeper or blacksmith. A
// listed item stays locked in the bag until it leaves the list or the window
// closes; "Sell" sends the whole list and the server answers with its offer.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "client/ui/dialogs/dialog_box.h"

class CItem;

class DialogBox_SellList : public IDialogBox {
 public:
  static constexpr int kId = 31;
  static constexpr int kRows = 12;
  static constexpr int kWidth = 480;
  static constexpr int kHeight = 350;
  static constexpr int kRowsTop = 40;
  static constexpr int kRowHeight = 18;
  static constexpr std::uint32_t kSellMessage = 0x2900AD30;
  static constexpr std::size_t kSellBytes = 70;
  // What a stack dropped here asks the amount prompt to hand to.
  static constexpr std::int32_t kPromptTarget = 1001;

  struct Row {
    std::int32_t slot = -1;  // -1 empty
    std::int32_t amount = 0;
    // The listed item's instance, so a row never sells what later took its slot.
    std::uint64_t instance = 0;
  };

  explicit DialogBox_SellList(CGame* owner);

  // `type` is the NPC's menu code, sent with the list (an open window keeps
  // it for type 0); the rows stay.
  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  // Unlocks every listed slot and empties the list.
  bool on_disable() override;
  void on_draw() override;
  bool on_click() override;
  bool on_item_drop() override;

  // Lists (slot, amount) in the first empty row; false when all 12 are used.
  bool add_row(int slot, int amount);
  void clear_rows();
  int filled_rows() const;
  // The row's text: the item's name, with its attribute lines for a single item.
  std::string label(const Row& row) const;
  std::array<std::uint8_t, kSellBytes> sell_message() const;

  std::array<Row, kRows> rows{};
  std::uint8_t npc_code = 0;

 private:
  const CItem* bag_item(int slot) const;
  bool row_hovered(int index, int mx, int my) const;
  // Row `index` gives up its slot and the rows below move up.
  void remove_row(int index);
  // Rows whose slot now holds another item than the one listed.
  void drop_replaced_rows();
  void post(const std::string& text);
};
