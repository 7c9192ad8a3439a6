// What the event score boards keep between frames on the game screen.
#pragma once

#include <cstdint>

struct EventBoardState {
  // The invasion result board's area, written each drawn frame; a click is
  // only taken while the width is above 0.
  std::int32_t result_board_x = 0;
  std::int32_t result_board_y = 0;
  std::int32_t result_board_width = 0;
  std::int32_t result_board_height = 0;

  // The Last Blood kill table starts shown; a new Shift press flips it.
  std::uint8_t last_blood_table_shown = 1;
  std::uint8_t last_blood_shift_seen = 0;

  // The wanted board plate, placed every update: the centre of the board's
  // top on screen.
  std::uint8_t wanted_plate_shown = 0;
  std::uint8_t wanted_plate_hovered = 0;
  std::int32_t wanted_plate_x = 0;
  std::int32_t wanted_plate_y = 0;
};
