// One movable HUD piece (windows 95..109, HUD style 1): a gauge, the
// experience strip, the location line, the combat control, a window button,
// the talent, crusade or lock button. Unlocked pieces are translucent, ignore
// clicks and can be dragged; their positions are kept in the settings.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "client/ui/dialogs/dialog_box.h"
#include "client/ui/hud/hud_trail.h"

namespace qm::hud {

enum HudPieceKind {
  kPieceHp = 0,
  kPieceMp = 1,
  kPieceSp = 2,
  kPieceExperience = 3,
  kPieceLocation = 4,
  kPieceCombat = 5,
  kPieceWindowButton = 6,
  kPieceTalent = 7,
  kPieceCrusade = 8,
  kPieceLock = 9,
};

inline constexpr int kHudPieceSprite = 92;

struct HudButton {
  int normal;
  int hovered;
  const char* tooltip;
  int window;
};
inline constexpr HudButton kHudButtons[6] = {
    {6, 7, "Character", 1},  {14, 15, "Inventory", 2}, {17, 16, "Magics", 3},
    {9, 8, "Skills", 15},    {19, 18, "Chat Log", 10}, {10, 11, "System Menu", 19},
};

// The piece's kind and button index for a window id 95..109; false otherwise.
bool hud_piece_for_id(int id, int& kind, int& index);
float hud_piece_opacity(int kind);

}  // namespace qm::hud

class DialogBox_HudElement : public IDialogBox {
 public:
  DialogBox_HudElement(CGame* game, int window_id, int kind, int index);

  void on_draw() override;
  bool on_click() override;
  bool on_right_click() override;
  bool can_drag() const override;
  bool reserved_query() const override { return false; }

  void layout();
  void reset_position();
  bool is_shown() const;
  void highlight_rect(int& out_x, int& out_y, int& out_w, int& out_h) const;

  int kind = 0;
  int index = -1;
  std::string name;
  int default_x = 0;
  int default_y = 0;
  std::int16_t saved_x = 0;
  std::int16_t saved_y = 0;
  qm::hud::HudTrail trail;

 private:
  void draw_gauge(float opacity);
  bool hovered() const;
};

// The piece of window id 95..109; null for any other id.
std::unique_ptr<IDialogBox> make_hud_element(int window_id, CGame* game);
