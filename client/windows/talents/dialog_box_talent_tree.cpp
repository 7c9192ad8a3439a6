// The talent tree window's opening, input and time: sizing and centring,
// resizing from the edges, panning by drag, zooming by wheel and buttons,
// pinning nodes, the level-up burst's clock and the pending request's end.
#include "client/windows/talents/dialog_box_talent_tree.h"

#include <algorithm>
#include <cstdlib>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/media/audio_manager.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/screen_layout.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/dialogs/window_scale.h"

namespace {

constexpr int kClickCategory = 2;
constexpr int kClickSound = 14;
constexpr int kClickDistance = 5;
// Compared with |dx| + |dy| and must be exceeded: a move of 2 and 2 still counts as a click, 3 and
// 2 starts a pan.
constexpr int kDragThreshold = 4;
// From this movement on, the game's pointer sends no click on release.
constexpr int kPointerDragPixels = 2;
// Each in and out pair nearly cancels, 1.1 × 0.91 = 1.001 and 1.15 × 0.87 = 1.0005, so a step each
// way barely shifts the zoom.
constexpr float kWheelIn = 1.1f;
constexpr float kWheelOut = 0.91f;
constexpr float kButtonIn = 1.15f;
constexpr float kButtonOut = 0.87f;
constexpr const char* kLevelUpSound = "music/talent_tree_up.wav";

void play_click() { AudioManager::instance().play_sound(kClickCategory, kClickSound, kClickDistance, 0); }

struct ScreenSize {
  int w;
  int h;
};
ScreenSize screen_size() {
  const auto& layout = qm::shared::render::get_screen_layout();
  return {layout.logical_width, layout.logical_height};
}

}  // namespace

DialogBox_TalentTree::DialogBox_TalentTree(CGame* owner) : IDialogBox(kId, owner) {
  set_rect(10, 20, 556, 408);
  view_.zoom = kTreeStartZoom;
  build_talent_tree_layout();
}

std::int32_t DialogBox_TalentTree::now() const { return static_cast<std::int32_t>(qm::shared::get_time_ms()); }

// The viewport starts 6 pixels right of and 66 below the window's corner. With x = 10, pan 20 and
// zoom 0.5, tree point 100 lands at 16 + 20 + 50 = 86. The wheel zoom in on_update subtracts the
// same offsets.
float DialogBox_TalentTree::screen_x(float tx) const { return static_cast<float>(x + 6) + view_.pan_x + view_.zoom * tx; }
float DialogBox_TalentTree::screen_y(float ty) const { return static_cast<float>(y + 66) + view_.pan_y + view_.zoom * ty; }

// The range check also guards the array index. Until a burst for this talent has sounded, the
// level is held one below the burst's: with 3 stored and a burst for 3 it gives 2, then 3 once
// sound_played is set.
int DialogBox_TalentTree::displayed_level(int talent) const {
  if (game == nullptr || talent < 1 || talent > kTreeTalentCount) return 0;
  int level = std::min<int>(game->talent_tree.levels[static_cast<std::size_t>(talent)], 5);
  if (animation_.level != 0 && animation_.talent == talent && !animation_.sound_played)
    level = std::min(level, animation_.level - 1);
  return std::max(level, 0);
}

// The screen's width picks the size on the first opening only; later ones keep the size the player
// left, limited to the screen, and centre the window again. A 1920 by 1080 screen first gives 652
// by 448 at 634, 316.
bool DialogBox_TalentTree::on_enable(int, std::int64_t, int, const char*) {
  const ScreenSize screen = screen_size();
  int width = w;
  int height = h;
  if (!size_chosen_) {
    size_chosen_ = true;
    if (screen.w <= 1024) {
      width = 556;
      height = 408;
    } else if (screen.w <= 1366) {
      width = 604;
      height = 428;
    } else {
      width = 652;
      height = 448;
    }
  }
  // The minimum is applied last and so wins over a smaller screen; the max with 0 below then keeps
  // the top left corner on screen.
  width = std::max(kMinWidth, std::min(width, screen.w));
  height = std::max(kMinHeight, std::min(height, screen.h));
  set_rect(static_cast<std::int16_t>(std::max(0, (screen.w - width) / 2)),
           static_cast<std::int16_t>(std::max(0, (screen.h - height) / 2)), static_cast<std::int16_t>(width),
           static_cast<std::int16_t>(height));
  resize_edges_ = 0;
  // Only the first opening moves to the root. Later ones keep the player's pan and zoom, so the
  // clamp below must fit them to the current window size.
  if (!centred_once_) {
    centred_once_ = true;
    view_.zoom = kTreeStartZoom;
    center_view(view_, w, h, kTreeRoot);
  }
  clamp_view(view_, w, h);
  pinned_ = {};
  hovered_ = {};
  pan_pressed_ = false;
  pan_dragged_ = false;
  // Marks a level-up that came while the window was closed as seen, so on_update does not play its
  // burst on opening.
  if (game != nullptr) last_levelup_seen_ = game->talent_levelup_time;
  animation_ = {};
  return true;
}

bool DialogBox_TalentTree::in_viewport(int rx, int ry) const { return rx > 5 && rx < w - 6 && ry > 65 && ry < h - 6; }

bool DialogBox_TalentTree::on_button(int mx, int my) const {
  for (const TalentTreeButton& b : buttons_) {
    if (mx >= x + b.x && mx < x + b.x + b.w && my >= y + b.y && my < y + b.y + b.h) return true;
  }
  return false;
}

void DialogBox_TalentTree::add_button(int bx, int by, int bw, int bh, int code) {
  buttons_.push_back({bx, by, bw, bh, code});
}

// The order decides who gets the press: window edges, then anything outside the viewport (returns
// 0), then buttons, then a pan. A press on a button starts no pan, so its release reaches on_click
// as a plain click.
int DialogBox_TalentTree::on_press() {
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  const int rx = mx - x;
  const int ry = my - y;
  if (const int edges = resize_edges(rx, ry, w, h); edges != 0) {
    resize_edges_ = edges;
    resize_mouse_x_ = mx;
    resize_mouse_y_ = my;
    // The starting rectangle is kept because update_resize applies the whole mouse movement to it
    // each time; adding up small steps would drift whenever a limit cuts one short.
    resize_rect_ = {x, y, w, h};
    return -1;
  }
  if (rx < 6 || rx >= w - 6 || ry < 66 || ry >= h - 6) return 0;
  if (on_button(mx, my)) return -1;
  pan_pressed_ = true;
  pan_dragged_ = false;
  pan_mouse_x_ = mx;
  pan_mouse_y_ = my;
  pan_at_press_x_ = view_.pan_x;
  pan_at_press_y_ = view_.pan_y;
  return -1;
}

void DialogBox_TalentTree::update_resize(int mx, int my, bool held) {
  // The release keeps the last size and blocks clicks briefly, so a click sent by the same release
  // does not hit a button or node.
  if (!held) {
    resize_edges_ = 0;
    click_block_until_ = now() + kClickBlockMs;
    return;
  }
  const ScreenSize screen = screen_size();
  const int dx = mx - resize_mouse_x_;
  const int dy = my - resize_mouse_y_;
  int left = resize_rect_[0];
  int top = resize_rect_[1];
  int width = resize_rect_[2];
  int height = resize_rect_[3];
  if ((resize_edges_ & kEdgeRight) != 0) width += dx;
  if ((resize_edges_ & kEdgeBottom) != 0) height += dy;
  // Taken before a left or top drag changes the size, so these are the sides that stay put. With
  // left 100 and width 600, dragging the left edge 200 right gives width 400, raised to 440, and
  // left 700 - 440 = 260.
  const int right = left + width;
  const int bottom = top + height;
  if ((resize_edges_ & kEdgeLeft) != 0) width -= dx;
  if ((resize_edges_ & kEdgeTop) != 0) height -= dy;
  width = std::max(kMinWidth, std::min(width, screen.w));
  height = std::max(kMinHeight, std::min(height, screen.h));
  // The side that moves keeps the opposite side in place.
  if ((resize_edges_ & kEdgeLeft) != 0) left = right - width;
  if ((resize_edges_ & kEdgeTop) != 0) top = bottom - height;
  // The part beyond the screen is cut off the size, not shifted: left -30 with width 630 becomes 0
  // and 600, so the right side stays at 600.
  if (left < 0) {
    width += left;
    left = 0;
  }
  if (top < 0) {
    height += top;
    top = 0;
  }
  width = std::min(width, screen.w - left);
  height = std::min(height, screen.h - top);
  set_rect(static_cast<std::int16_t>(left), static_cast<std::int16_t>(top), static_cast<std::int16_t>(width),
           static_cast<std::int16_t>(height));
  clamp_view(view_, w, h);
}

void DialogBox_TalentTree::on_update() {
  if (game == nullptr) return;
  qm::shared::render::IInput* input = qm::shared::render::get_input();
  const bool held = input != nullptr && input->is_mouse_down(0);
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  // A resize takes the whole update: panning, wheel, burst and request timeout wait until the edge
  // is let go.
  if (resize_edges_ != 0) {
    update_resize(mx, my, held);
    return;
  }
  // A press ends in one of three ways: a pan past the threshold blocks the click, a small movement
  // such as 3 and 1 calls on_click here, and a nearly still one leaves it to the pointer. on_click
  // clears pan_pressed_, so the middle case runs once.
  if (pan_pressed_) {
    if (held) {
      const int dx = mx - pan_mouse_x_;
      const int dy = my - pan_mouse_y_;
      if (std::abs(dx) + std::abs(dy) > kDragThreshold) pan_dragged_ = true;
      if (pan_dragged_) {
        view_.pan_x = pan_at_press_x_ + static_cast<float>(dx);
        view_.pan_y = pan_at_press_y_ + static_cast<float>(dy);
        clamp_view(view_, w, h);
      }
    } else if (pan_dragged_) {
      click_block_until_ = now() + kClickBlockMs;
      pan_pressed_ = false;
      pan_dragged_ = false;
    } else if (std::abs(mx - pan_mouse_x_) >= kPointerDragPixels || std::abs(my - pan_mouse_y_) >= kPointerDragPixels) {
      // The game's pointer takes this much movement for a drag and then
      // sends no click; below the tree's own threshold it still is one.
      on_click();
    } else {
      // The pointer's own click follows (or came already).
      pan_pressed_ = false;
    }
  }
  const bool on_top = manager != nullptr && manager->get_top_dialog_id() == kId;
  if (input != nullptr && on_top && input->get_wheel() != 0 && in_viewport(mx - x, my - y)) {
    const float factor = input->get_wheel() > 0 ? kWheelIn : kWheelOut;
    zoom_view_about(view_, w, h, factor, static_cast<float>(mx - x - 6), static_cast<float>(my - y - 66));
    input->reset_wheel();
  }
  const std::int32_t t = now();
  // The stamp serves as the level-up's identity, with 0 for none. Remembering it starts each burst
  // once, and a newer level-up replaces a burst still running.
  if (game->talent_levelup_time != 0 && game->talent_levelup_time != last_levelup_seen_) {
    last_levelup_seen_ = game->talent_levelup_time;
    animation_ = {t, game->talent_levelup_talent, game->talent_levelup_level, false};
  }
  if (animation_.level != 0) {
    const float p = static_cast<float>(t - animation_.start) / static_cast<float>(kLevelUpMs);
    // The sound comes at 0.38 × 1600 = 608 ms, when displayed_level also moves up. Testing this
    // before the end check means a long frame that skips past the end still plays it.
    if (p >= kSoundPoint && !animation_.sound_played) {
      animation_.sound_played = true;
      AudioManager::instance().play_sound_file_checked(kLevelUpSound);
    }
    if (p >= 1.0f) animation_ = {};
  }
  // Without this timeout an unanswered request would keep click_card_button refusing to learn or
  // choose.
  if (game->talent_request_pending != 0 && t - game->talent_request_time > kPendingTimeoutMs)
    game->talent_request_pending = 0;
}

bool DialogBox_TalentTree::on_click() {
  // A click that belongs to a drag is swallowed: it only clears the drag state and reports itself
  // handled.
  if (pan_dragged_ || resize_edges_ != 0 || now() < click_block_until_) {
    pan_pressed_ = false;
    pan_dragged_ = false;
    resize_edges_ = 0;
    return true;
  }
  pan_pressed_ = false;
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  // Searched from the last added, so a button laid over the card body is found before the body.
  // The body itself returns silently, which keeps the click from reaching a node underneath.
  for (auto it = buttons_.rbegin(); it != buttons_.rend(); ++it) {
    if (mx < x + it->x || mx >= x + it->x + it->w || my < y + it->y || my >= y + it->y + it->h) continue;
    // The middle of the viewport, measured from its own corner: a 652 by 448 window gives 320,
    // 188.
    const float cx = static_cast<float>(w - 12) / 2.0f;
    const float cy = static_cast<float>(h - 72) / 2.0f;
    switch (it->code) {
      case kClose: close(); break;
      case kZoomIn: zoom_view_about(view_, w, h, kButtonIn, cx, cy); break;
      case kZoomOut: zoom_view_about(view_, w, h, kButtonOut, cx, cy); break;
      case kCenter:
        view_.zoom = kTreeStartZoom;
        center_view(view_, w, h, kTreeRoot);
        clamp_view(view_, w, h);
        break;
      case kCardBody: return true;
      default: click_card_button(it->code); break;
    }
    play_click();
    return true;
  }
  for (const TalentTreeNodeHit& n : nodes_) {
    if (mx < n.x || mx >= n.x + n.w || my < n.y || my >= n.y + n.h) continue;
    const Node hit{n.talent, n.level};
    // Clicking the pinned node again unpins it, as does a click on empty tree space below; a click
    // outside the viewport leaves the pin alone.
    pinned_ = pinned_ == hit ? Node{} : hit;
    play_click();
    return true;
  }
  if (in_viewport(mx - x, my - y)) pinned_ = {};
  return true;
}

// Works on the pinned node and checks the conditions again at the click, since the state may have
// changed since the card was drawn. A pending request blocks everything but closing the card.
void DialogBox_TalentTree::click_card_button(int code) {
  if (game == nullptr) return;
  const TalentState& st = game->talent_tree;
  const bool pending = game->talent_request_pending != 0;
  const int t = pinned_.talent;
  const bool pinned_ok = t >= 1 && t <= kTreeTalentCount && pinned_.level >= 1 && pinned_.level <= 5;
  switch (code) {
    case kCardClose: pinned_ = {}; break;
    // Only the level right after the owned one can be learned: with 2 owned, just the node for 3.
    // A running burst must finish first.
    case kLearn:
      if (pinned_ok && !pending && animation_.level == 0 && st.requirement_status(t).empty() &&
          pinned_.level == st.levels[static_cast<std::size_t>(t)] + 1)
        game->learn_talent_level(t);
      break;
    case kChoose:
      if (pinned_ok && !pending && st.can_choose(t)) game->choose_talent(t);
      break;
    case kHellFire:
    case kFieryShockWave:
      if (!pending && st.levels[9] == 5 && st.granted_spell == 0)
        game->choose_talent_spell(code == kHellFire ? 89 : 93);
      break;
    default: break;
  }
}
