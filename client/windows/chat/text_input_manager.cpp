// The chat line and the windows' text fields share this one box; the control
// kit edits it, this unit decides when it exists, where it sits, what string
// it feeds and how the chat line is labelled.
#include "client/windows/chat/text_input_manager.h"

#include <cstdio>
#include <memory>

#include "client/base/static_reset.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/renderer.h"
#include "client/render/text/styled_text.h"
#include "client/ui/cc/textbox.h"
#include "client/windows/chat/chat_input_texts.h"
#include "client/windows/chat/chat_manager.h"

namespace {

using qm::shared::render::RgbaColor;

// The width a new box starts with; set_width replaces it and set_position keeps it.
constexpr int kBoxWidth = 800;
constexpr int kDefaultFont = 0;
constexpr int kShadowEffect = 3;
constexpr int kChatRightMargin = 50;
// Room for the filled trade label with its ending zero; snprintf cuts a longer one at 31 bytes.
constexpr std::size_t kTradeLabelBytes = 32;
constexpr RgbaColor kTextColour{200, 200, 200, 255};
constexpr RgbaColor kWhisperColour{150, 150, 170, 255};

// Ties a chat line's first character to the label drawn in its place and that label's colour.
struct ChannelLabel {
  char first;
  const char* label;
  RgbaColor colour;
};

// The trade entry's label is a printf format that takes the trade count; the others are copied as
// they stand. Two characters share the guild label.
constexpr ChannelLabel kChannelLabels[] = {
    {'!', chat_input_text::kGlobal, {220, 80, 80, 255}},
    {'$', chat_input_text::kParty, {230, 200, 80, 255}},
    {'%', chat_input_text::kTrade, {0, 234, 255, 255}},
    {'/', chat_input_text::kCommand, {160, 160, 160, 255}},
    {'@', chat_input_text::kGuild, {80, 200, 120, 255}},
    {'^', chat_input_text::kGuild, {80, 200, 120, 255}},
    {'~', chat_input_text::kTown, {130, 130, 255, 255}},
};

// Red goes in the lowest byte and alpha in the highest: {220, 80, 80, 255} becomes 0xFF5050DC.
// Each part is widened before its shift, so alpha does not run into a sign bit.
constexpr std::uint32_t pack(const RgbaColor& c) {
  return static_cast<std::uint32_t>(c.r) | (static_cast<std::uint32_t>(c.g) << 8) |
         (static_cast<std::uint32_t>(c.b) << 16) | (static_cast<std::uint32_t>(c.a) << 24);
}

// Falls back to the bitmap font's height when the font reports none, so a new box is not created
// flat.
int box_line_height() {
  const int h = qm::shared::text::get_line_height(kDefaultFont, 0);
  return h > 0 ? h : qm::shared::text::kBitmapLineHeight;
}

// A channel character wins over the whisper label, and just the label takes the channel's colour;
// a whisper colours the typed text too. An empty line matches no channel, so it can still show the
// whisper label.
text_input_manager::Label chat_label(const std::string& line, const std::string& whisper_label) {
  text_input_manager::Label out;
  out.label_colour = pack(kTextColour);
  out.text_colour = kTextColour;
  const char first = line.empty() ? '\0' : line[0];
  for (const ChannelLabel& c : kChannelLabels) {
    if (c.first != first) continue;
    if (first == '%') {
      char trade[kTradeLabelBytes];
      std::snprintf(trade, sizeof trade, c.label, static_cast<int>(ChatManager::instance().trade_count));
      out.text = trade;
    } else {
      out.text = c.label;
    }
    out.label_colour = pack(c.colour);
    // The label stands for the channel character, so that one byte is left out of the drawn text.
    out.hidden = 1;
    return out;
  }
  if (!whisper_label.empty()) {
    out.text = whisper_label + chat_input_text::kWhisperSuffix;
    out.label_colour = pack(kWhisperColour);
    out.text_colour = kWhisperColour;
  }
  return out;
}

// Input ends first, so the bound string still gets the typed text; the fields after it are those
// drop_box leaves alone.
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  text_input_manager::end_input();
  text_input_manager& m = text_input_manager::instance();
  m.chat_mode = false;
  m.now_ms = 0;
  m.whisper_label.clear();
  m.badge_shown = false;
  m.badge_reserve = 0;
  m.saved_scale = WindowScaleState{};
});

}  // namespace

text_input_manager::text_input_manager() {
  live_ = this;
  // Both hooks look the input up when they are called, so the manager may be built before there is
  // one; until then a paste gets an empty string.
  set_clipboard(
      [] {
        const qm::shared::render::IInput* input = qm::shared::render::get_input();
        return input != nullptr ? input->get_clipboard() : std::string();
      },
      [](const std::string& text) {
        if (qm::shared::render::IInput* input = qm::shared::render::get_input()) {
          input->set_clipboard(text);
        }
      });
}

text_input_manager& text_input_manager::instance() {
  static text_input_manager manager;
  return manager;
}

// The static functions test this pointer, which lets them run after the manager is gone.
text_input_manager::~text_input_manager() { live_ = nullptr; }

// The panel owns the box, so the pointer to it is cleared along with the children. The bound
// string is let go unwritten; end_input copies the text before it calls this.
void text_input_manager::drop_box() {
  clear();
  active_box = nullptr;
  bound_text = nullptr;
  active = false;
  owner_draws = false;
}

// Keeps the address of `target`, so the string must outlive the input or be let go through
// release_if_bound. The limit is an unsigned char, so it cannot pass 255.
void text_input_manager::start_input(int x, int y, unsigned char max_len, std::string& target,
                                     bool password, std::string_view allowed_chars) {
  // Whatever was typed before the box opened belongs to no box.
  if (qm::shared::render::IInput* input = qm::shared::render::get_input()) input->take_chars();
  drop_box();
  auto owned = std::make_unique<cc::textbox>(kBoxId, cc::rectangle{x, y, kBoxWidth, box_line_height()},
                                             static_cast<int>(max_len));
  auto* box = static_cast<cc::textbox*>(append_child(std::move(owned)));
  box->set_password(password);
  if (!allowed_chars.empty()) box->set_allowed_chars(allowed_chars);
  // The box's own drawing is replaced by nothing, because draw() or the owner paints it.
  box->set_on_draw([](const cc::control&) {});
  box->text() = target;
  box->set_now(now_ms);
  set_focus_order({kBoxId});
  set_focus(kBoxId);
  active_box = box;
  bound_text = &target;
  active = true;
  // Starting an input turns chat mode off, so the chat line's owner has to set it after this call.
  chat_mode = false;
  saved_scale = window_scale_state();
}

void text_input_manager::end_input() {
  // Screens and windows end their input as they go, which may be at exit,
  // after the manager.
  text_input_manager* m = live_;
  if (m == nullptr) return;
  // Copies what was typed since the last update, and skips a binding to the box's own text.
  if (m->active && m->active_box != nullptr && m->bound_text != nullptr &&
      m->bound_text != &m->active_box->text()) {
    *m->bound_text = m->active_box->text();
  }
  m->drop_box();
}

void text_input_manager::clear_text() {
  if (active_box == nullptr) return;
  active_box->set_now(now_ms);
  active_box->text().clear();
  active_box->caret_home(false);
  // Cleared at once, so the caller does not read the old text before the next update.
  if (bound_text != nullptr) bound_text->clear();
}

void text_input_manager::set_text(const std::string& s) {
  if (active_box == nullptr) return;
  active_box->set_now(now_ms);
  active_box->text() = s;
  active_box->caret_to_end();
  // `s` may be the bound string itself, which then needs no copy.
  if (bound_text != nullptr && bound_text != &s) *bound_text = s;
}

std::string text_input_manager::get_text() const {
  if (active_box != nullptr) return active_box->text();
  if (bound_text != nullptr) return *bound_text;
  return {};
}

int text_input_manager::caret_position() const {
  return active_box != nullptr ? active_box->caret() : 0;
}

bool text_input_manager::caret_visible() const {
  return active_box != nullptr && active_box->caret_visible(now_ms);
}

// Also takes the scale in force now, so it has to be called while the window's own scale is set;
// update and draw both use what is saved here.
void text_input_manager::set_position(int x, int y) {
  if (active_box == nullptr) return;
  saved_scale = window_scale_state();
  const cc::rectangle r = active_box->rect();
  active_box->set_rect(x, y, r.w, r.h);
}

void text_input_manager::set_width(int w) {
  if (active_box == nullptr) return;
  const cc::rectangle r = active_box->rect();
  active_box->set_rect(r.x, r.y, w, r.h);
}

void text_input_manager::update(std::uint32_t now) {
  // Kept even while idle, so a box started later gets a current time for its caret.
  now_ms = now;
  if (!active) return;
  cc::input_snapshot snapshot;
  if (saved_scale.active) {
    // The box was placed inside a scaled window: the mouse is read in that
    // window's space, as it was when the box was positioned.
    WindowScaleState& global = window_scale_state();
    const WindowScaleState outside = global;
    global = saved_scale;
    snapshot = cc::snapshot_ui_input();
    // The outside scale returns before the box is updated; otherwise whatever reads the scale next
    // would use this window's.
    global = outside;
  } else {
    snapshot = cc::snapshot_ui_input();
  }
  cc::panel::update(snapshot, now);
  // The copy goes one way, from box to string. A change made straight to the bound string is
  // overwritten here, so new text must go in through set_text.
  if (active_box != nullptr && bound_text != nullptr && bound_text != &active_box->text()) {
    *bound_text = active_box->text();
  }
}

text_input_manager::Label text_input_manager::label() const {
  if (!chat_mode || active_box == nullptr) {
    return Label{{}, pack(kTextColour), kTextColour, 0};
  }
  Label out = chat_label(active_box->text(), whisper_label);
  // With "!hi" typed and no badge, the label replaces the "!"; with the badge the label is empty
  // and "!hi" is drawn in full. The colours stay as chosen.
  if (badge_shown) {
    // The badge stands for the channel; the line is drawn whole after it.
    out.text.clear();
    out.hidden = 0;
  }
  return out;
}

void text_input_manager::draw() const {
  if (!active || active_box == nullptr || owner_draws) return;
  const Label shown = label();
  qm::shared::text::TextStyle style;
  style.color = shown.text_colour;
  style.opacity = 1.0f;
  style.effect = kShadowEffect;
  style.size = 0;
  style.bold = 0;
  qm::shared::render::IRenderer* renderer = qm::shared::render::get_renderer();
  // The zoom needs a renderer, and this flag also decides the reset, so the two stay paired.
  const bool zoomed = saved_scale.active && renderer != nullptr;
  if (zoomed) {
    renderer->set_zoom(static_cast<int>(saved_scale.pivot_x), static_cast<int>(saved_scale.pivot_y),
                       saved_scale.scale);
  }
  // Room kept free at the right: none for a window's field, the badge's reserve when a badge is
  // shown, otherwise 50 pixels for the chat line.
  const int margin = !chat_mode ? 0 : badge_shown ? badge_reserve : kChatRightMargin;
  // One style serves as both the normal and the invalid one, and chat mode switches emoji and
  // scrolling on together.
  draw_input(*active_box, now_ms, style, style, shown.text, shown.label_colour, shown.hidden, false,
             chat_mode, chat_mode, margin, false, kDefaultFont);
  // Without this, later drawing would keep the window's zoom.
  if (zoomed) renderer->reset_zoom();
}
