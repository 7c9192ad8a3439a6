// The blinking prompts at the bottom right of the world: "Tester", "Choose
// Talents" and one of "Choose Class!", "Level Up!" or "Restart", each a click
// away from what it asks for.
#pragma once

#include <cstdint>
#include <vector>

#include "client/render/render_types.h"
#include "client/ui/dialogs/dialog_manager.h"

struct PromptRect {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t w = 0;
  std::int32_t h = 0;
};

class DialogBox_StatusOverlay : public IDialogBox {
 public:
  explicit DialogBox_StatusOverlay(CGame* owner);

  void on_update() override;
  void on_draw() override;
  bool on_click() override;
  // With no prompt due the window covers nothing, so world clicks pass by.
  bool contains(int px, int py) const override;
  bool can_drag() const override { return false; }
  bool reserved_query() const override { return false; }

  // The level or restart label; null when neither is due.
  const char* level_label() const;
  bool any_prompt_due() const { return label_count_ > 0; }
  // The due labels as drawn, in screen coordinates.
  std::vector<qm::shared::render::IntRect> label_boxes() const;
  // A living player of the class level whose class is not chosen yet.
  bool class_offer_due() const;

  bool class_prompt_done = false;
  bool show_level_up = false;
  bool show_restart = false;
  bool show_talents = false;
  PromptRect talents_rect;
  PromptRect level_rect;
  bool show_tester = false;
  PromptRect tester_rect;

 private:
  bool class_unchosen() const;
  bool mouse_in(const PromptRect& r) const;
  void clear_prompts();

  int label_count_ = 0;
};

// The colour both bottom-right notices blink in at a given game clock.
qm::shared::render::RgbaColor prompt_blink_colour(std::int64_t now_ms);
