// Window 112: the bounty board. Lists the open bounties, places gold on a
// player's head and withdraws the player's own stakes; the wanted list
// hands it a target name.
#pragma once

#include <cstddef>
#include <cstdint>

#include "client/ui/dialogs/dialog_box.h"

class DialogBox_Bounties : public IDialogBox {
 public:
  static constexpr int kId = 112;
  // Board answers this long or longer carry the figure records.
  static constexpr std::size_t kFiguresMessageSize = 2928;

  explicit DialogBox_Bounties(CGame* owner);

  void on_draw() override;
  bool on_click() override;

  // Opens the form with this target (null counts as empty).
  void prefill_target(const char* text);
  // Enter while one of the form's boxes has the text cursor.
  void on_enter();
};

// The board answer (3201); figures is the message itself when it carries the
// figure records, else null.
void on_bounty_board_notify(DialogBox_Bounties& window, const std::uint8_t* message, std::size_t length,
                            const std::uint8_t* figures);

// Whether the text cursor is in the board's name or amount box.
bool is_bounty_input_active(const DialogBox_Bounties& window);
