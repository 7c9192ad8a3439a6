// The one text box the player types into at a time (the chat line, a
// window's search or name field, an amount prompt), bound to its caller's
// string; editing is the control kit's, placing and drawing are the owner's.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

#include "client/render/render_types.h"
#include "client/ui/cc/panel.h"
#include "client/ui/dialogs/window_scale.h"

namespace cc {
class text_input;
class textbox;
}  // namespace cc
namespace qm::shared::text {
struct TextStyle;
}

class text_input_manager : public cc::panel {
 public:
  // The id of the one box in the panel.
  static constexpr int kBoxId = 1;

  static text_input_manager& instance();
  ~text_input_manager() override;

  // For a window's destructor: the box goes, writing nothing, when it is
  // bound to one of `targets`. A window torn down at exit may outlive the
  // manager; then nothing is touched.
  static void release_if_bound(const std::same_as<std::string> auto&... targets) {
    text_input_manager* m = live_;
    if (m != nullptr && (m->is_bound_to(targets) || ...)) m->drop_box();
  }

  // Starts typing into `target` at (x, y), replacing any running input (its
  // bound string keeps what the last update gave it). `allowed_chars` empty
  // takes every character.
  void start_input(int x, int y, unsigned char max_len, std::string& target,
                   bool password = false, std::string_view allowed_chars = {});
  // The bound string takes the box's text, then the box goes; with nothing
  // running, or no manager any more, no string is touched.
  static void end_input();
  // These need a box; without one they do nothing or answer 0, false.
  void clear_text();
  void set_text(const std::string& s);
  std::string get_text() const;
  int caret_position() const;
  // The control kit's 500 ms blink at the last update's time.
  bool caret_visible() const;
  // Windows call it from their draw, so the box follows them and their scale.
  void set_position(int x, int y);
  void set_width(int w);
  // The frame's typing and keys into the box; the bound string follows.
  void update(std::uint32_t now);
  // The box with its chat label while an input runs, unless its owner
  // draws it.
  void draw() const;

  bool is_bound_to(const std::string& s) const { return active && bound_text == &s; }

  // What the box shows before its text: the chat line's channel or whisper
  // label (none outside the chat line or beside the chat window's badge),
  // the label's colour (0xAABBGGRR), the text's colour and the leading
  // bytes the label stands for.
  struct Label {
    std::string text;
    std::uint32_t label_colour = 0;
    qm::shared::render::RgbaColor text_colour;
    int hidden = 0;
  };
  Label label() const;

  // Draws any text box: label, text (runs in brackets as item links), the
  // selection and a pulsing caret. `hidden` leading bytes go unshown only
  // beside a label; `label_colour` is 0xAABBGGRR.
  static void draw_input(const cc::text_input& box, std::uint32_t now,
                         const qm::shared::text::TextStyle& style,
                         const qm::shared::text::TextStyle& invalid_style, std::string_view label,
                         std::uint32_t label_colour, int hidden, bool centre_vertically,
                         bool emoji_text, bool scroll, int right_margin,
                         bool centre_horizontally, int font);
  // The pulsing caret of a drawn box, at x on a line starting at `top`.
  static void draw_caret(int x, int top, int line_height, std::uint32_t now);

  // Owned by the panel as its only child; null while idle.
  cc::textbox* active_box = nullptr;
  // The caller's string; not owned.
  std::string* bound_text = nullptr;
  // Game keys stay quiet while this is set.
  bool active = false;
  // The owner draws the text and caret itself (a field that wraps its
  // lines); cleared whenever an input starts.
  bool owner_draws = false;
  // Set by the game screen for the chat line: channel labels, emoji, scrolling.
  bool chat_mode = false;
  WindowScaleState saved_scale;
  std::uint32_t now_ms = 0;
  // Shown as "name:" before a line without a channel character.
  std::string whisper_label;
  // The chat window draws the channel badge itself; the label is left out.
  bool badge_shown = false;
  std::int32_t badge_reserve = 0;

 private:
  text_input_manager();
  // The manager while it exists: instance() would hand out a destroyed one.
  static inline text_input_manager* live_ = nullptr;
  // The box and its binding go; no string is written.
  void drop_box();
};
