// The spectator panel: its drawing each frame and its clicks, which switch
// the followed fighter, flip the split direction (a saved setting) or ask
// the server to end the spectating.
#include "client/windows/arena/spectator/spectator_panel.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/net/messages.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/text/font_table.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/title_text.h"
#include "client/windows/arena/arena_kit.h"
#include "client/windows/arena/arena_match.h"
#include "client/windows/arena/arena_records.h"
#include "client/windows/arena/arena_state.h"
#include "client/windows/arena/spectator/spectator_texts.h"
#include "client/windows/arena/spectator/spectator_view_state.h"

namespace {

using qm::shared::render::RgbaColor;

// Draws the spectator's title line and control panel and turns presses on it into changes of
// shared state. Drawing and click handling both take their rectangles from
// spectator_panel_layout() and test the same scaled mouse position, so what lights up is what
// reacts. A click never moves a camera here: it writes the followed slot into arena_state(), flags
// into the camera and split records, or the split direction into the settings. Leaving changes
// nothing locally and only sends a command to the server.
constexpr int kTextFont = -3;
constexpr std::uint8_t kCentred = 5;
constexpr std::uint32_t kTitleText = 0xFFB9B3AB;
constexpr std::uint32_t kBright = 0xFFEAE4D8;
constexpr std::uint32_t kDim = 0xFF969086;
// The band behind the title line: RGB (6, 8, 10) up to alpha 209.
constexpr std::uint32_t kBandClear = 0x0006080A;
// Same RGB as kBandClear, so the gradient between the two changes only the alpha in the top byte.
constexpr std::uint32_t kBandSolid = 0xD106080A;
constexpr float kBandTop = 51.0f;
constexpr float kBandHeight = 18.0f;
constexpr RgbaColor kPanelFill{6, 8, 10, 217};
constexpr RgbaColor kPanelFrame{46, 50, 52, 255};
constexpr RgbaColor kToggleVeil{255, 255, 255, 18};

void centred_text(int font, int x, int y, int w, int h, const std::string& text, std::uint32_t colour, int effect,
                  int size) {
  const auto style = argb_text_style(colour, effect, size);
  qm::shared::text::draw_text_in_rect(font, x, y, w, h, text.c_str(), &style, kCentred);
}

// Caps the slot count at the size the member loops may index: a room that reports 6 slots is
// searched as 4.
int looked_at_slots(const ArenaRoomRecord& room) {
  return std::min<int>(room.slot_count, static_cast<int>(kArenaMemberSlots));
}

// A saved value below 0 counts as 0, the vertical split, so the icon, the hint and the flip agree
// on it.
int split_direction() { return std::max(ConfigManager::get().display.arenaSplitDir, 0); }

void draw_title_line(CGame& game, const ArenaRoomRecord& room, int cx) {
  const std::string text = spectator_title_line(room);
  // Only the low 32 bits of the measured value are used as the width.
  const auto w = static_cast<int>(qm::shared::text::measure_text(kTextFont, text.c_str(), 10, false) & 0xFFFFFFFFu);
  // 40 pixels of padding: a text 200 wide gives a band of 240, starting 120 left of cx, with
  // 48-pixel fades around a solid middle of 144.
  const int l = w + 40;
  const float x0 = static_cast<float>(cx) - static_cast<float>(l) / 2.0f;
  const auto lf = static_cast<float>(l);
  if (sf::RenderTarget* target = get_current_target(game); target != nullptr) {
    fill_gradient_rect_h(target, x0, kBandTop, 0.2f * lf, kBandHeight, kBandClear, kBandSolid);
    fill_gradient_rect_h(target, x0 + 0.2f * lf, kBandTop, 0.6f * lf, kBandHeight, kBandSolid, kBandSolid);
    fill_gradient_rect_h(target, x0 + 0.8f * lf, kBandTop, 0.2f * lf, kBandHeight, kBandSolid, kBandClear);
    const std::uint32_t accent = arena_accent_colour();
    // The mark's centre at y 60 is the band's middle, 51 + 18 / 2.
    draw_ellipse_ring(target, x0 + 22.0f, 60.0f, 3.6f, 2.0f, 5.0f, 3.2f, accent, accent);
    fill_ellipse(target, x0 + 22.0f, 60.0f, 1.5f, 1.5f, accent, accent);
  }
  // The text is centred in a rectangle that starts 16 pixels into the band, which shifts it 8
  // pixels right of the band's centre and leaves room for the mark.
  centred_text(kTextFont, static_cast<int>(x0) + 16, 52, l - 16, 18, text, kTitleText, 0, 10);
}

void draw_split_toggle(qm::shared::render::IRenderer* renderer, const SpectatorRect& r, bool hovered) {
  if (hovered) renderer->fill_rect(r.x, r.y, r.width, r.height, &kToggleVeil);
  const RgbaColor k = rgba_of_argb(hovered ? kBright : kDim);
  // Centres the 16 by 12 icon in the button; the layout's 24 by 20 toggle gives 4 pixels on every
  // side.
  const int bx = r.x + (r.width - 16) / 2;
  const int by = r.y + (r.height - 12) / 2;
  renderer->draw_rect(bx, by, 16, 12, &k, 1);
  // The bar inside the icon shows the current split, not the one a click would give: upright for
  // 0, lying for anything above.
  if (split_direction() == 0) {
    renderer->fill_rect(bx + 7, by, 2, 12, &k);
  } else {
    renderer->fill_rect(bx, by + 5, 16, 2, &k);
  }
}

// Prev and next share the search; only the order of the slots differs.
void choose_neighbour(const ArenaRoomRecord& room, bool forward) {
  ArenaState& state = arena_state();
  // Leaving the free camera returns to the fighter already chosen; only a press made while
  // following steps to another slot.
  if (spectator_camera_state().free_camera == 0) {
    state.spectated_slot = step_spectated_fighter(room, state.spectated_slot, forward);
  }
  spectator_camera_state().free_camera = 0;
  // Marks the fighter as picked. The next plain click on the view then drops the pick in
  // pick_split_view_click() instead of making a new one.
  split_view_state().chosen_target = 1;
}

void flip_split_direction() {
  // Any direction above 0 flips to 0, and 0 or a negative one flips to 1.
  ConfigManager::get().set_arena_split_dir(split_direction() == 0 ? 1 : 0);
  SplitViewState& split = split_view_state();
  // The pick is dropped, and split_started is cleared so that the new arrangement counts as a
  // split period whose composite has not been cleared yet.
  split.chosen_target = 0;
  split.split_started = 0;
}

void ask_to_leave(CGame& game) {
  std::uint8_t message[27];
  // The command carries the player's own tile, narrowed to 16 bits, not the position of the
  // camera.
  make_common_command(message, kSpectatorExitCommand, static_cast<std::int16_t>(game.player_tile_x()),
                      static_cast<std::int16_t>(game.player_tile_y()), 0);
  game.send_message(message, sizeof message);
}

}  // namespace

// Joins three parts with the separator. The first two are upper-cased, while the watcher count's
// word is passed through translate_text() and keeps its case. The arena number is turned into a
// table row by arena_map_row() before it is used as an index.
std::string spectator_title_line(const ArenaRoomRecord& room) {
  using namespace spectator_text;
  const ArenaMapInfo& arena = arena_map_table[static_cast<std::size_t>(arena_map_row(room.arena))];
  std::string out = to_upper_title(kSpectating);
  out += kTitleSeparator;
  out += to_upper_title(arena.short_name);
  out += kTitleSeparator;
  out += std::to_string(room.watcher_count);
  out += ' ';
  out += qm::shared::text::translate_text(kWatching);
  return out;
}

// A free camera hides the name even when a slot is still chosen. The name is read for at most
// kArenaNameBytes, so a field filled to its end without a terminating zero is still bounded. An
// index out of range leaves the text ending after the colon.
std::string spectator_camera_label(const ArenaRoomRecord& room, int spectated, bool free_camera) {
  if (free_camera) return to_upper_title(spectator_text::kFreeCamera);
  std::string out = to_upper_title(spectator_text::kCamera);
  out += ": ";
  if (spectated >= 0 && spectated < static_cast<int>(kArenaMemberSlots)) {
    const char* name = room.members[spectated].name;
    out.append(name, ::strnlen(name, kArenaNameBytes));
  }
  return out;
}

// The toggle's hint replaces the movement hint only while the mouse is over the toggle, and it
// names the current direction first.
const char* spectator_hint(bool toggle_hovered, int split_direction) {
  if (!toggle_hovered) return spectator_text::kHintMove;
  return split_direction > 0 ? spectator_text::kHintHorizontal : spectator_text::kHintVertical;
}

int step_spectated_fighter(const ArenaRoomRecord& room, int spectated, bool forward) {
  const int n = looked_at_slots(room);
  if (n <= 0) return spectated;
  const int i = std::max(spectated, 0);
  // Tries n slots and ends on the starting one, which is how a lone fighter finds itself again.
  // With n = 4 and slot 1, forward tries 2, 3, 0, 1 and backward tries 0, 3, 2, 1. An index of -1
  // starts as slot 0, so forward looks at slot 1 first.
  for (int k = 1; k <= n; ++k) {
    // The added 4 * n keeps the backward dividend positive, since % on a negative number would
    // give a negative index.
    const int j = forward ? (i + 4 * n + k) % n : (4 * n - 1 + i - (k - 1)) % n;
    if (room.members[j].occupied != 0) return j;
  }
  return spectated;
}

void draw_spectator_panel(CGame& game, const ArenaRoomRecord& room, int spectated) {
  qm::shared::render::IRenderer* renderer = game.renderer;
  // Without a renderer the title line is skipped too, although it draws on the render target
  // instead.
  if (renderer == nullptr) return;
  const auto& screen = qm::shared::render::get_screen_layout();
  const SpectatorPanelLayout layout = spectator_panel_layout();
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  draw_title_line(game, room, screen.logical_width / 2);

  const SpectatorRect& panel = layout.panel;
  renderer->fill_rect(panel.x, panel.y, panel.width, panel.height, &kPanelFill);
  renderer->draw_rect(panel.x, panel.y, panel.width, panel.height, &kPanelFrame, 1);

  for (const auto& [rect, mark] : {std::pair{layout.previous_target, spectator_text::kPrevious},
                                   std::pair{layout.next_target, spectator_text::kNext}}) {
    centred_text(kTextFont, rect.x, rect.y - 1, rect.width, 22, mark, rect.contains(mx, my) ? kBright : kDim, 0,
                 14);
  }
  const bool free_camera = spectator_camera_state().free_camera != 0;
  // The label fills the gap between the arrows: they end at offset 24 and begin again at 194 from
  // the panel's left edge, and the label runs from 27 to 191.
  centred_text(kTextFont, panel.x + 27, panel.y + 5, 164, 19, spectator_camera_label(room, spectated, free_camera),
               kBright, 0, 11);

  const SpectatorRect& exit = layout.exit_button;
  draw_skin_button(renderer, {exit.x, exit.y, exit.width, exit.height}, spectator_text::kExit,
                   exit.contains(mx, my), true, false);

  const bool toggle_hovered = layout.split_toggle.contains(mx, my);
  draw_split_toggle(renderer, layout.split_toggle, toggle_hovered);
  // The hint sits directly below the panel's frame, outside the area that
  // handle_spectator_panel_click() claims.
  centred_text(0, panel.x, panel.y + panel.height, panel.width, 18, spectator_hint(toggle_hovered, split_direction()),
               kDim, 5, 10);
}

// The result says whether the mouse is over the panel, not whether a button was hit. Inside it the
// answer is true even without a press or an input device, so mere hovering and presses between the
// buttons are claimed as well.
bool handle_spectator_panel_click(CGame& game) {
  if (!in_arena_match(game)) return false;
  const SpectatorPanelLayout layout = spectator_panel_layout();
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  if (!layout.panel.contains(mx, my)) return false;
  const qm::shared::render::IInput* input = qm::shared::render::get_input();
  if (input == nullptr || !input->was_mouse_pressed(0)) return true;

  const ArenaRoomRecord& room = arena_state().room;
  // With no slots to look at, a press on an arrow does nothing but is still claimed; the toggle
  // and the exit button keep working.
  const bool fighters = looked_at_slots(room) > 0;
  if (fighters && layout.previous_target.contains(mx, my)) {
    choose_neighbour(room, false);
  } else if (fighters && layout.next_target.contains(mx, my)) {
    choose_neighbour(room, true);
  } else if (layout.split_toggle.contains(mx, my)) {
    flip_split_direction();
  } else if (layout.exit_button.contains(mx, my)) {
    ask_to_leave(game);
  }
  return true;
}
