/*
 * Owns the game's windows by id and keeps, for each of three layers, a list of ids ordered back to
 * front. Opening a window asks its on_enable, pulls it back on screen if needed and puts its id at
 * the end of its layer's list; closing asks on_disable and removes the id. Drawing and mouse hits
 * both rely on these lists, walked in opposite directions, so the window drawn last is hit first.
 * create_all has to run before windows are opened, because it fills both the window table and the
 * layer table.
 */
#include "client/ui/dialogs/dialog_manager.h"

#include <algorithm>

#include "client/render/screen_layout.h"
#include "client/ui/hud/hud_overlays.h"

namespace {

// Clamping keeps a title bar's worth of a window reachable.
constexpr int kClampMargin = 20;
constexpr int kClampNudge = 20;
constexpr int kClampVisible = 10;

constexpr int kModalIds[] = {17, 20, 23, 26, 27, 31, 4};
constexpr int kNpcWindowIds[] = {7, 11, 13, 14, 16, 22, 20, 21, 23, 51, 34, 26, 27, 40};
constexpr int kWorkWindowIds[] = {24, 26};
constexpr int kCrusadeRoleIds[] = {36, 37, 38};
// Order matters within a layer: the status overlay and the chat history share layer 0, so the chat
// history, opened later, lies in front.
constexpr int kResetOpens[] = {dialog_id::kStatusOverlay, dialog_id::kHudPanel,
                               dialog_id::kChatHistory};

constexpr int kUnusedIds[] = {5, 30, 39, 43, 44, 45, 46, 47, 48, 66};
constexpr int kBackgroundIds[] = {49, 10};
constexpr int kTopIds[] = {2, 4, 17, 29, 61, 81, 90, 111, 122, 123};
constexpr int kFirstHudPiece = 95;
constexpr int kLastHudPiece = 109;

template <std::size_t N>
bool listed(const int (&ids)[N], int id) {
  return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

}  // namespace

// Id 66 lies inside the range but is listed as unused, so create_all makes no window for it and
// get_dialog returns null unless one is registered separately.
bool dialog_id_in_use(int id) {
  return id >= dialog_id::kFirst && id <= dialog_id::kLast && !listed(kUnusedIds, id);
}

// For example, 49 gives 0, 100 falls in the HUD range 95 to 109 and gives 2, and 6 is in no list
// and gives 1.
int default_dialog_layer(int id) {
  if (listed(kBackgroundIds, id)) return 0;
  if (listed(kTopIds, id) || (id >= kFirstHudPiece && id <= kLastHudPiece)) return 2;
  return 1;
}

DialogManager::DialogManager(CGame* owner, CPlayer* record) : game(owner), player_record(record) {}

// A draw a window filed for the HUD overlays and no frame has run yet points
// into that window: it goes with the windows.
DialogManager::~DialogManager() { qm::hud::clear_hud_overlays(); }

void DialogManager::create_all() {
  for (int id = dialog_id::kFirst; id <= dialog_id::kLast; ++id) {
    if (!dialog_id_in_use(id)) continue;
    std::unique_ptr<IDialogBox> window = make_game_window(id, game);
    // A window that reports another id would be registered under that id and could replace the
    // window belonging there, so it is discarded for a placeholder.
    if (window == nullptr || window->id != id) {
      window = std::make_unique<DialogBox_Placeholder>(id, game);
    }
    register_dialog(std::move(window));
  }
  for (int id = dialog_id::kFirst; id <= dialog_id::kLast; ++id) {
    const int layer = default_dialog_layer(id);
    // Only exceptions are stored; layer_of answers 1 for an id that is not in the table.
    if (layer != 1) layer_by_id_[id] = layer;
  }
}

void DialogManager::register_dialog(std::unique_ptr<IDialogBox> dialog) {
  if (dialog == nullptr) return;
  dialog->manager = this;
  // Read before the move, which leaves dialog null. Replacing a window destroys the old one, so
  // pointers obtained earlier from get_dialog dangle.
  const int id = dialog->id;
  windows_[id] = std::move(dialog);
}

IDialogBox* DialogManager::get_dialog(int id) const {
  auto it = windows_.find(id);
  return it == windows_.end() ? nullptr : it->second.get();
}

bool DialogManager::is_enabled(int id) const {
  const IDialogBox* dialog = get_dialog(id);
  return dialog != nullptr && dialog->enabled;
}

int DialogManager::layer_of(int id) const {
  auto it = layer_by_id_.find(id);
  return it == layer_by_id_.end() ? 1 : it->second;
}

void DialogManager::enable_dialog(int id, int type, std::int64_t value1, int value2,
                                  const char* text) {
  IDialogBox* dialog = get_dialog(id);
  if (dialog == nullptr) return;
  // Runs on every request, even for a window that is already open, and a false result leaves
  // position, state and order untouched. The enabled flag still has its old value here, which lets
  // a window tell a first opening from a repeated one.
  if (!dialog->on_enable(type, value1, value2, text)) return;
  // Only a closed window of the normal layer is moved, so enabling an open one again never shifts
  // it under the player.
  if (layer_of(id) == 1 && !dialog->enabled) {
    const auto& layout = qm::shared::render::get_screen_layout();
    // With a logical height of 600 and a reserve of 50, lowest is 530, and a window left at y 580
    // opens at 530.
    const int lowest = layout.logical_height - layout.bottom_hud_reserve - kClampMargin;
    const int rightmost = layout.logical_width - kClampMargin;
    if (dialog->y > lowest) dialog->y = static_cast<std::int16_t>(lowest);
    if (dialog->x > rightmost) dialog->x = static_cast<std::int16_t>(rightmost);
    // A window 310 wide at x -305 ends at 5, which is less than 10, so it moves to -285 and shows
    // 25 pixels.
    if (dialog->x + dialog->w < kClampVisible) dialog->x = static_cast<std::int16_t>(dialog->x + kClampNudge);
    if (dialog->y + dialog->h < kClampVisible) dialog->y = static_cast<std::int16_t>(dialog->y + kClampNudge);
  }
  dialog->enabled = true;
  bring_to_front(id);
}

void DialogManager::disable_dialog(int id) {
  IDialogBox* dialog = get_dialog(id);
  // Returning early for a closed window keeps on_disable to one successful run per opening, so
  // what it releases is not released twice.
  if (dialog == nullptr || !dialog->enabled) return;
  if (!dialog->on_disable()) return;
  dialog->enabled = false;
  remove_from_draw_order(id);
}

void DialogManager::toggle(int id, int type, std::int64_t value1, int value2, const char* text) {
  if (is_enabled(id)) {
    disable_dialog(id);
  } else {
    enable_dialog(id, type, value1, value2, text);
  }
}

void DialogManager::remove_from_draw_order(int id) {
  // Searches all layers, so the id disappears whichever list it was put in.
  for (auto& order : draw_order_) {
    order.erase(std::remove(order.begin(), order.end(), static_cast<std::uint8_t>(id)),
                order.end());
  }
}

void DialogManager::bring_to_front(int id) {
  // The lists hold one byte per window; no id of the table goes past 126.
  if (id < 0 || id > 255) return;
  auto& order = draw_order_[layer_of(id)];
  // Erasing first keeps an id in its list at most once: raising 3 in {3, 7, 9} gives {7, 9, 3}.
  order.erase(std::remove(order.begin(), order.end(), static_cast<std::uint8_t>(id)), order.end());
  order.push_back(static_cast<std::uint8_t>(id));
}

int DialogManager::get_top_dialog_id() const {
  const auto& order = draw_order_[1];
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    if (is_enabled(*it)) return *it;
  }
  return 0;
}

IDialogBox* DialogManager::window_under(int x, int y) const {
  IDialogBox* found = nullptr;
  // Returning true ends the walk, so the first match is the frontmost window. The manager keeps
  // ownership of the window returned.
  any_front_to_back([&](IDialogBox& dialog) {
    if (!dialog.contains(x, y)) return false;
    found = &dialog;
    return true;
  });
  return found;
}

bool DialogManager::is_point_over_dialog(int x, int y) const { return window_under(x, y) != nullptr; }

bool DialogManager::is_covered_by_other(int id, int x, int y) const {
  bool covered = false;
  any_front_to_back([&](IDialogBox& dialog) {
    // Reaching the window itself ends the search, so windows behind it do not count. If `id` is
    // closed the walk never meets it, and any open window over the point counts as covering.
    if (dialog.id == id) return true;
    if (dialog.contains(x, y)) {
      covered = true;
      return true;
    }
    return false;
  });
  return covered;
}

bool DialogManager::any_modal_open() const {
  return std::any_of(std::begin(kModalIds), std::end(kModalIds),
                     [this](int id) { return is_enabled(id); });
}

void DialogManager::close_npc_windows() {
  // Ids that are closed or have no window fall through disable_dialog, and a window whose
  // on_disable refuses stays open.
  for (int id : kNpcWindowIds) disable_dialog(id);
}

void DialogManager::close_work_windows() {
  for (int id : kWorkWindowIds) disable_dialog(id);
}

void DialogManager::close_crusade_role_dialogs() {
  for (int id : kCrusadeRoleIds) disable_dialog(id);
}

void DialogManager::reset() {
  for (auto& [id, dialog] : windows_) {
    dialog->enabled = false;
    dialog->press_captured = false;
  }
  // The lists are emptied before the default windows open, so those are their first entries. They
  // go through enable_dialog, which runs their on_enable.
  for (auto& order : draw_order_) order.clear();
  for (int id : kResetOpens) enable_dialog(id, 0, 0, 0, nullptr);
}

void DialogManager::update_all() {
  // A window must not register a new id from on_update: the insertion may rehash the map and
  // invalidate this iteration.
  for (auto& [id, dialog] : windows_) {
    if (dialog->enabled) dialog->on_update();
  }
  // Runs after the windows, so if one of them closes an entry window in its on_update, the next
  // can open in the same frame.
  entry_windows.update(*this);
}

int DialogManager::mode_of(const IDialogBox& dialog) {
  const auto* source = dynamic_cast<const IDialogMode*>(&dialog);
  return source != nullptr ? source->mode() : 0;
}
