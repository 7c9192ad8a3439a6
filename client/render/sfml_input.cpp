/*
 * Turns fed window events into state that is read once per frame. The feed calls update held
 * levels and record presses and releases, and begin_frame hands those to the latches and clears
 * them, so a new frame's events must be fed after it. Key and button queries answer false while
 * input is suppressed, although feeding goes on underneath. Wheel steps and typed characters
 * outlive begin_frame and wait until they are reset or taken.
 */
#include "client/render/sfml_input.h"

#include <SFML/Window/Clipboard.hpp>
#include <utility>

namespace qm::shared::render {
namespace {

bool valid(int index, int count) { return index >= 0 && index < count; }

// The latches keep only a few presses, so the count need not grow past theirs.
void count_press(std::uint8_t& presses) {
  if (presses < LevelLatch::kMaxOwed + 1) ++presses;
}

}  // namespace

void SFMLInput::bind(NativeHandle window, sf::RenderWindow* render_window) {
  window_ = window;
  render_window_ = render_window;
  active_ = true;
}

// The latches must see this frame's presses before the counts are zeroed below, and settled is
// asked only after end_frame has updated the latch. Only buttons decide edge_carried_, since it
// concerns the pointer position alone.
void SFMLInput::begin_frame() {
  bool carried = false;
  for (int b = 0; b < kButtons; ++b) {
    mouse_latch_[b].end_frame(mouse_down_[b], mouse_presses_[b]);
    carried = carried || !mouse_latch_[b].settled(mouse_down_[b]);
  }
  for (int k = 0; k < kKeys; ++k) key_latch_[k].end_frame(key_down_[k], key_presses_[k]);
  edge_carried_ = carried;
  edge_this_frame_ = false;
  key_released_.fill(false);
  mouse_released_.fill(false);
  mouse_presses_.fill(0);
  key_presses_.fill(0);
}

bool SFMLInput::is_key_down(int key) const {
  return !suppressed_ && valid(key, kKeys) && key_down_[key];
}

bool SFMLInput::was_key_pressed(int key) const {
  return !suppressed_ && valid(key, kKeys) && key_presses_[key] > 0;
}

bool SFMLInput::was_key_released(int key) const {
  return !suppressed_ && valid(key, kKeys) && key_released_[key];
}

bool SFMLInput::is_key_down_this_frame(int key) const {
  return !suppressed_ && valid(key, kKeys) && key_latch_[key].level(key_down_[key], key_presses_[key] > 0);
}

bool SFMLInput::is_mouse_down(int button) const {
  return !suppressed_ && valid(button, kButtons) && mouse_down_[button];
}

bool SFMLInput::was_mouse_pressed(int button) const {
  return !suppressed_ && valid(button, kButtons) && mouse_presses_[button] > 0;
}

bool SFMLInput::was_mouse_released(int button) const {
  return !suppressed_ && valid(button, kButtons) && mouse_released_[button];
}

bool SFMLInput::is_mouse_down_this_frame(int button) const {
  return !suppressed_ && valid(button, kButtons) &&
         mouse_latch_[button].level(mouse_down_[button], mouse_presses_[button] > 0);
}

// The window reports only side-specific modifier codes; callers may feed the
// generic ones, so all three count.
bool SFMLInput::any_key_down(int generic, int left, int right) const {
  // There is no range check here: callers must pass codes from 0 to 255, as the three below do.
  return !suppressed_ && (key_down_[generic] || key_down_[left] || key_down_[right]);
}

bool SFMLInput::is_shift_down() const { return any_key_down(16, 160, 161); }
bool SFMLInput::is_ctrl_down() const { return any_key_down(17, 162, 163); }
bool SFMLInput::is_alt_down() const { return any_key_down(18, 164, 165); }

// Holds the answer recorded at the key's last counted press, even after Ctrl or the key has been
// let go.
bool SFMLInput::was_ctrl_down_at_press(int key) const {
  return !suppressed_ && valid(key, kKeys) && ctrl_at_press_[key];
}

void SFMLInput::set_active(bool active) {
  active_ = active;
  // A key held at this moment would otherwise stay down until its release was fed.
  if (!active) clear_keys_and_buttons();
}

void SFMLInput::clear_keys_and_buttons() {
  key_down_.fill(false);
  mouse_down_.fill(false);
  ctrl_at_press_.fill(false);
  // Run with the levels already false, this drops pending presses and releases, so no release is
  // reported for what was held. It also passes those presses to the latches and recomputes
  // edge_carried_, which is why both are reset after it and not before.
  begin_frame();
  for (LevelLatch& latch : key_latch_) latch.reset();
  for (LevelLatch& latch : mouse_latch_) latch.reset();
  edge_carried_ = false;
}

std::string SFMLInput::get_clipboard() const {
  const auto utf8 = sf::Clipboard::getString().toUtf8();
  return std::string(utf8.begin(), utf8.end());
}

void SFMLInput::set_clipboard(const std::string& text) {
  sf::Clipboard::setString(sf::String::fromUtf8(text.begin(), text.end()));
}

void SFMLInput::push_char(std::uint32_t code_point) { chars_.push_back(code_point); }

// Leaves the store empty, so each character is handed out once.
std::vector<std::uint32_t> SFMLInput::take_chars() { return std::exchange(chars_, {}); }

void SFMLInput::feed_key_down(int key) {
  if (!valid(key, kKeys)) return;
  // A repeated down for a held key is not a new press and leaves the recorded Ctrl state alone.
  if (!key_down_[key]) {
    count_press(key_presses_[key]);
    // is_ctrl_down answers false while suppressed, so a press made then is recorded as without
    // Ctrl.
    ctrl_at_press_[key] = is_ctrl_down();
  }
  key_down_[key] = true;
}

void SFMLInput::feed_key_up(int key) {
  if (!valid(key, kKeys)) return;
  // An up without a recorded down, such as after a clear, is not reported as a release.
  if (key_down_[key]) key_released_[key] = true;
  key_down_[key] = false;
}

void SFMLInput::feed_mouse_position(int x, int y) {
  mouse_x_ = x;
  mouse_y_ = y;
}

// A click made at x = 100 with the pointer then moved to 140 reads as 100; while any button is
// held the live position wins, so drags follow the pointer.
bool SFMLInput::use_edge_position() const {
  if (!edge_this_frame_ && !edge_carried_) return false;
  for (bool down : mouse_down_) {
    if (down) return false;
  }
  return true;
}

void SFMLInput::feed_mouse_down(int button) {
  if (!valid(button, kButtons)) return;
  edge_this_frame_ = true;
  // Takes the last fed position, so the pointer position has to be fed before the button event.
  edge_x_ = mouse_x_;
  edge_y_ = mouse_y_;
  if (!mouse_down_[button]) count_press(mouse_presses_[button]);
  mouse_down_[button] = true;
}

void SFMLInput::feed_mouse_up(int button) {
  if (!valid(button, kButtons)) return;
  edge_this_frame_ = true;
  edge_x_ = mouse_x_;
  edge_y_ = mouse_y_;
  if (mouse_down_[button]) mouse_released_[button] = true;
  mouse_down_[button] = false;
}

// Adds up until reset_wheel; steps in opposite directions cancel out.
void SFMLInput::feed_wheel(int delta) { wheel_ += delta; }

}  // namespace qm::shared::render
