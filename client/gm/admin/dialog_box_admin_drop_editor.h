// Window 86: one drop table as the server stores it, a page of ten rows at a
// time, with four numbers of a row edited in place.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "client/ui/dialogs/dialog_box.h"

class DialogBox_AdminDropEditor : public IDialogBox {
 public:
  static constexpr int kId = 86;
  static constexpr std::size_t kPageLength = 682;
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 470;
  static constexpr int kRowsPerPage = 10;
  static constexpr std::size_t kRowsAt = 62;
  static constexpr std::size_t kRowLength = 62;
  static constexpr std::uint8_t kLoading = 255;
  // No row change answered since the window opened or last sent one.
  static constexpr std::uint8_t kNoChange = 255;

  // Edit columns: 1 weight, 2 minimum, 3 maximum, 4 tier.
  struct cell_zone {
    std::int32_t row_key = 0;
    std::uint8_t column = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t w = 0;
    std::int32_t h = 0;
    std::int32_t value = 0;
  };

  explicit DialogBox_AdminDropEditor(CGame* game);
  ~DialogBox_AdminDropEditor() override;

  void on_draw() override;
  bool on_click() override;
  // `type` is the drop table id.
  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  bool on_disable() override;

  // Reply 6, the whole message (id at 0, sub-command at 4).
  virtual void on_drop_page(const std::uint8_t* message, std::size_t length);
  // Reply 8: its status goes to the status line; a changed page comes as
  // its own reply 6.
  void on_drop_row_changed(const std::uint8_t* message, std::size_t length);

  // Ends typing; with `commit`, sends the typed value when it is a number.
  void commit_drop_edit(bool commit);
  void request_drop_page(std::int32_t page_index);
  void begin_drop_cell_edit(std::int32_t row_key, std::uint8_t column, std::int32_t value);
  bool typing() const { return edit_column != 0; }

  // The last status-0 reply 6, byte for byte (a short one zero-filled).
  std::array<std::uint8_t, kPageLength> page_copy{};
  bool loaded = false;
  std::int32_t table_id = 0;
  std::int32_t page = 0;
  std::uint8_t status = kLoading;
  // Status of the last reply 8, for the status line.
  std::uint8_t change_status = kNoChange;
  std::int32_t edit_row_key = 0;
  std::uint8_t edit_column = 0;
  std::string edit_text;
  std::vector<cell_zone> drop_cell_zones;
};
