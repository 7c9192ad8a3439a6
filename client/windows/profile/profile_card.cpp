// The profile card's window: opening, the request and the record, the two
// page layouts and the dispatch of drawing and clicks to the pages.
#include "client/windows/profile/profile_card.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "client/core/game.h"
#include "client/core/game_queries.h"
#include "client/net/messages.h"
#include "client/render/backend.h"
#include "client/render/screen_layout.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/hud/hud_top.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/titles/dialog_box_achievements.h"
#include "client/world/player/player_record.h"

namespace profile_card {

// Opens the card for the own player or for another one, requests the record, keeps the copy that
// arrives and lays out the page for the current mode. Opening sets the mode and clears `loaded`,
// then sends the request; `on_card_data` accepts a record that fits the mode and, on the own card,
// copies its choices into the edited fields. Drawing and clicks rebuild the layout from the
// screen, the HUD and the record, so both work from the same positions. A layout too tall for the
// screen is kept at its full height with a scale below 1, and the scale scope shrinks it around
// the pivot. The mode decides whether values come from the record or from the edited fields.
const std::array<const char*, kFrameCount> kFrameNames{"Classic",    "Iron Gothic", "Royal Gold", "Hellfire",
                                                       "Frostbound", "Bone Reaper", "Verdant",    "Void"};
// The position in this table is the style number the record and the save command carry, so
// reordering it changes what a stored number means. It differs from the frame order: number 2 is
// Hellfire here but Royal Gold among the frames.
const std::array<CardStyle, kStyleCount> kCardStyles{{
    {"Classic", {0x44, 0xB8, 0xCC, 255}},
    {"Iron Gothic", {0xC9, 0xCC, 0xD4, 255}},
    {"Hellfire", {0xFF, 0x9A, 0x5A, 255}},
    {"Frostbound", {0xBF, 0xE6, 0xFF, 255}},
    {"Royal Gold", {0xF0, 0xCF, 0x86, 255}},
    {"Void", {0xD2, 0xB4, 0xFF, 255}},
    {"Leather & Gems", {0xE6, 0xDC, 0xC8, 255}},
}};
// Indexed by style, giving a frame number, and it bridges the two different orders: style 2
// (Hellfire) maps to frame 3, style 4 (Royal Gold) to frame 2. Style 6 has no frame of its own
// name and maps to frame 1.
const std::array<int, kStyleCount> kStyleDefaultFrame{0, 1, 3, 4, 2, 7, 1};

// Works in whole units and drops the rest: 1439 minutes give "23h 59m", 1440 give "1d 0h" and 1505
// give "1d 1h". Negative input counts as 0 and gives "0h 0m".
std::string played_text(std::int32_t minutes) {
  const std::int64_t m = std::max<std::int64_t>(0, minutes);
  if (m < 1440) return std::to_string(m / 60) + "h " + std::to_string(m % 60) + "m";
  return std::to_string(m / 1440) + "d " + std::to_string((m % 1440) / 60) + "h";
}

std::string created_text(std::int64_t seconds) {
  if (seconds <= 0) return "Unknown";
  static constexpr std::array<const char*, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm utc{};
  // The reentrant call fills the local struct, so no static buffer is shared. It returns null when
  // the year does not fit, which ends as "Unknown".
  if (gmtime_r(&t, &utc) == nullptr) return "Unknown";
  const int month = std::clamp(utc.tm_mon, 0, 11);
  return std::string(kMonths[static_cast<std::size_t>(month)]) + " " + std::to_string(utc.tm_year + 1900);
}

}  // namespace profile_card

namespace {

using namespace profile_card;

constexpr int kViewWidthOther = 252;
constexpr int kPanelWidth = 276;
// The height at which the editor's fixed offsets still leave 27 px for the achievement grid,
// enough for one row of cells. A lower panel is scaled instead of squeezed.
constexpr int kEditorDesignHeight = 508;
// On the right-anchored panel the content starts this far inside the panel's left edge, and
// `set_rect_from` leaves the strip out of the window's rectangle.
constexpr int kSideGap = 26;

// `hud_top` is the highest row the HUD covers: the bar HUD's orb and bars
// stand above its reserve line, and the card's last rows must not go under them.
CardLayout base_layout(int panel_width, bool anchored_right, int hud_top) {
  const qm::shared::render::ScreenLayout& screen = qm::shared::render::get_screen_layout();
  CardLayout l;
  l.anchored_right = anchored_right;
  l.panel_width = panel_width;
  // With the top at 12, subtracting 18 puts the panel's bottom 6 px above the HUD. The floor of
  // 200 takes over once `hud_top` is below 218, so the height stays positive for the scale
  // division.
  l.panel_height = std::max(200, hud_top - 18);
  l.panel_y = 12;
  l.content_width = panel_width - 38;
  if (anchored_right) {
    l.panel_x = screen.logical_width - panel_width;
    l.content_x = screen.logical_width - panel_width + kSideGap;
    // The pivot is the screen edge the card is attached to, so a shrunk card stays against that
    // edge instead of drifting inwards.
    l.pivot_x = screen.logical_width;
  } else {
    l.panel_x = 0;
    l.content_x = 12;
    l.pivot_x = 0;
  }
  l.pivot_y = 12;
  return l;
}

// An id of 0 marks an empty slot; slots may be empty in the middle, so {5, 0, 9} counts as 2.
int count_showcase(const std::array<std::int32_t, 3>& ids) {
  return static_cast<int>(std::count_if(ids.begin(), ids.end(), [](std::int32_t id) { return id != 0; }));
}

// The window's own scope: zoom about the layout's pivot when it had to shrink.
class CardScaleScope {
 public:
  // Holds the scale for the lifetime of the object, so it has to be a named local that outlives
  // the drawing or hit testing done under it.
  explicit CardScaleScope(const CardLayout& layout) : scope_(layout.pivot_x, layout.pivot_y, layout.scale) {}

 private:
  WindowScaleScope scope_;
};

}  // namespace

// The rectangle is a starting value; both open methods replace it with one taken from the layout.
DialogBox_ProfileCard::DialogBox_ProfileCard(CGame* owner) : IDialogBox(kId, owner) { set_rect(0, 12, 252, 529); }

// The input manager can still be bound to `edited_phrase`, which dies with this object, so the
// binding is released first.
DialogBox_ProfileCard::~DialogBox_ProfileCard() { text_input_manager::release_if_bound(edited_phrase); }

// Looks the window up by id and checks its type, so a missing manager, a missing window or another
// class under that id gives false and opens nothing.
bool DialogBox_ProfileCard::open_own_editor() {
  DialogManager* dialogs = get_dialog_manager();
  if (dialogs == nullptr) return false;
  auto* card = dynamic_cast<DialogBox_ProfileCard*>(dialogs->get_dialog(kId));
  if (card == nullptr) return false;
  card->open_own_card();
  return true;
}

std::string DialogBox_ProfileCard::achievement_unlock_text(std::uint16_t achievement_id) {
  DialogManager* dialogs = get_dialog_manager();
  if (dialogs == nullptr) return {};
  const auto* card = dynamic_cast<const DialogBox_ProfileCard*>(dialogs->get_dialog(kId));
  return card != nullptr ? card_reward_text(*card, achievement_id) : std::string{};
}

// Typing ends before anything is reset because the input may be bound to `edited_phrase`. The
// edited flags, showcase and phrase are not cleared here: `loaded` is false, so the next own
// record overwrites them. The request goes last because it reads `mode`.
void DialogBox_ProfileCard::open_own_card() {
  end_phrase_edit();
  mode = kEditOwn;
  loaded = false;
  // Without a local player the target fields keep their earlier values; the request still works
  // because the own card is asked for with id 0.
  if (const CPlayer* me = player()) {
    target_id = me->object_id;
    target_name = me->name;
    body = static_cast<std::uint16_t>(me->appearance_type);
    appearance = me->drawing;
  }
  tags.fill(0);
  tags[39] = 0xFF;  // no title
  tags[62] = 0xFF;  // no guild rank
  active_slot = 0;
  grid_scroll = 0;
  hovered_achievement = 0;
  selected_frame = 0;
  selected_style = 0;
  hovered_slot = -1;
  confirm_kind = -1;
  enable_dialog(kId, 0, 0, 0, nullptr);
  set_rect_from(editor_layout());
  request_card();
}

// Identity and looks come from the caller, so the header has data before the record arrives.
// `target_id` is also the key by which `on_card_data` tells this player's reply from a late one
// for somebody else. The edited fields stay untouched, since this mode reads the record.
void DialogBox_ProfileCard::open_player_card(std::uint16_t id, const std::string& name, std::uint16_t body_word,
                                             const std::array<std::uint8_t, 68>& appearance_block,
                                             const std::array<std::uint8_t, 70>& tag_block) {
  end_phrase_edit();
  mode = kViewOther;
  loaded = false;
  target_id = id;
  target_name = name;
  body = body_word;
  appearance = appearance_block;
  tags = tag_block;
  hovered_achievement = 0;
  hovered_slot = -1;
  confirm_kind = -1;
  enable_dialog(kId, 0, 0, 0, nullptr);
  set_rect_from(view_layout(false));
  request_card();
}

void DialogBox_ProfileCard::request_card() {
  const CPlayer* me = player();
  std::uint8_t message[qm::shared::net::kCommonCommandSize] = {};
  make_common_command(message, kRequestCommand, me != nullptr ? me->tile_x : 0, me != nullptr ? me->tile_y : 0, 0);
  // The 32-bit target follows the common header at offset 11, where 0 stands for the own card.
  // `mode` must therefore be set before this is called.
  qm::shared::net::put_u32(message + 11, mode == kViewOther ? target_id : 0u);
  send_message(message, sizeof message, true);
}

void DialogBox_ProfileCard::on_unlock_table(const RecordBytes& message) { unlocks = unlock_table_from(message); }

// Replies can arrive after the player has opened another card, so a record is dropped when its own
// flag does not fit the mode or its player id is not the target. Only the first own record after
// opening fills the edited fields; a later one replaces `record` alone, so unsaved choices survive
// it.
void DialogBox_ProfileCard::on_card_data(const RecordBytes& message) {
  const CardRecord incoming(message);
  const bool own_mode = mode == kEditOwn || mode == kPreviewOwn;
  if (incoming.own() != own_mode) return;
  if (mode == kViewOther && incoming.player_id() != target_id) return;
  record = message;
  // The bytes stay in their wire form and are read through `CardRecord` from many places, so they
  // are sanitised once here, before the getters below use them.
  sanitise_record(record);
  // Must be read before `loaded` is set, or the edited fields would never be filled.
  const bool first = !loaded;
  loaded = true;
  if (own_mode && first) {
    const CardRecord r(record);
    edited_flags = r.flags();
    for (int i = 0; i < kShowcaseSlots; ++i) edited_showcase[static_cast<std::size_t>(i)] = r.showcase(i);
    edited_phrase = r.phrase();
    selected_frame = r.frame();
    selected_style = r.style();
    // The first empty slot becomes the active one, so the next achievement clicked fills it: {5,
    // 0, 9} selects slot 1. With no empty slot it falls back to 0.
    const auto empty = std::find(edited_showcase.begin(), edited_showcase.end(), 0);
    active_slot = empty != edited_showcase.end() ? static_cast<int>(empty - edited_showcase.begin()) : 0;
  }
  // The record decides which sections and how many rows a view has, so the rectangle taken while
  // loading no longer fits.
  relayout();
}

void DialogBox_ProfileCard::relayout() {
  if (mode == kEditOwn) {
    set_rect_from(editor_layout());
  } else {
    set_rect_from(view_layout(mode == kPreviewOwn));
  }
}

// The flag alone is not enough: the input manager is shared, and another field may have taken it
// over since.
bool DialogBox_ProfileCard::is_editing_phrase() const {
  return phrase_editing && text_input_manager::instance().is_bound_to(edited_phrase);
}

// Input is ended only while it is bound to this phrase, so calling this from any path does not cut
// off typing in another field. The flag is cleared either way.
void DialogBox_ProfileCard::end_phrase_edit() {
  if (is_editing_phrase()) text_input_manager::end_input();
  phrase_editing = false;
}

// Closing by any route that reaches this hook drops the phrase binding and an open confirmation.
bool DialogBox_ProfileCard::on_disable() {
  end_phrase_edit();
  confirm_kind = -1;
  return true;
}

// Applies the scale to the rectangle by hand, since the window's bounds are in screen units. At a
// logical width of 800 and scale 0.5 the editor's left edge 550 becomes (550 - 800) * 0.5 + 800 =
// 675, with width 125, still ending at 800. The top needs no scaling because `pivot_y` equals
// `panel_y`.
void DialogBox_ProfileCard::set_rect_from(const CardLayout& l) {
  const float left = static_cast<float>(l.anchored_right ? l.panel_x + kSideGap : l.panel_x);
  const float x = (left - static_cast<float>(l.pivot_x)) * l.scale + static_cast<float>(l.pivot_x);
  set_rect(static_cast<std::int16_t>(std::lround(x)), static_cast<std::int16_t>(l.panel_y),
           static_cast<std::int16_t>(std::lround(static_cast<float>(l.panel_width - kSideGap) * l.scale)),
           static_cast<std::int16_t>(std::lround(static_cast<float>(l.panel_height) * l.scale)));
}

// Fixed offsets run down from the top as far as the grid and up from the buttons as far as the
// frame header; the grid takes what is left between. A height of 600 gives buttons at 584, `b` at
// 560 and a grid of 119 px, which holds four rows.
CardEditorLayout DialogBox_ProfileCard::editor_layout() const {
  CardEditorLayout l;
  static_cast<CardLayout&>(l) = base_layout(kPanelWidth, true, qm::hud::drawn_hud_top(manager));
  const int y = l.panel_y;
  // The scale is computed before the height is overwritten: 400 available gives 400 / 508, about
  // 0.79, and the rows below are then placed in the full 508.
  if (l.panel_height < kEditorDesignHeight) {
    // Laid out at the design height and drawn shrunk to fit.
    l.scale = static_cast<float>(l.panel_height) / static_cast<float>(kEditorDesignHeight);
    l.panel_height = kEditorDesignHeight;
  }
  const int h = l.panel_height;
  l.rows_top = y + 95;
  l.showcase_header_y = y + 266;
  l.slots_y = y + 289;
  l.achievements_header_y = y + 314;
  l.grid_top = y + 329;
  l.buttons_y = y + h - 28;
  const int b = l.buttons_y - 24;
  l.phrase_header_y = b - 23;
  l.style_row_y = b - 42;
  l.frame_row_y = b - 71;
  l.frame_header_y = b - 94;
  // The 21 is the 15 px from the achievements header to the grid top plus a 6 px gap above the
  // frame header. Moving any of these rows means changing this sum too.
  l.grid_height = (b - 94) - (y + 314) - 21;
  l.box_x = l.content_x;
  l.box_y = b;
  // Reserves the counter's width using "60/60" as the sample, plus 23 px: 6 before the counter, 6
  // after it and 11 for the checkbox.
  l.box_width = l.content_width - card_kit::measure_card_text(card_kit::kCardFont, 10, "60/60") - 23;
  l.box_height = 18;
  return l;
}

// `next` runs down the page as the bottom of what has been placed. A section that is switched off
// or has nothing to show leaves its positions at -1 and takes no room, so the following one moves
// up. Before the record arrives, only one statistics row and the buttons are laid out, plus the
// note in a preview.
CardViewLayout DialogBox_ProfileCard::view_layout(bool preview) const {
  CardViewLayout l;
  static_cast<CardLayout&>(l) = base_layout(preview ? kPanelWidth : kViewWidthOther, preview, qm::hud::drawn_hud_top(manager));
  l.preview = preview;
  const int y = l.panel_y;
  int h = l.panel_height;
  l.stats_top = y + 95;
  const std::size_t rows = loaded ? stat_rows(false).size() : 0;
  l.stat_rows = rows == 0 ? 1 : static_cast<int>(rows);
  int next = l.stats_top + 17 * l.stat_rows;
  if (loaded) {
    const std::uint16_t flags = shown_flags();
    // The equipment header and grid position are set even when the owner hides the equipment; the
    // flag changes just the room reserved, 85 px or 71.
    l.equipment_header_y = next + 6;
    l.equipment_grid_y = next + 29;
    l.equipment_shown = (flags & kShowEquipment) != 0;
    next += l.equipment_shown ? 85 : 71;

    const std::array<std::int32_t, 3> ids = shown_showcase();
    l.showcase_count = count_showcase(ids);
    if ((flags & kShowShowcase) != 0 && l.showcase_count > 0) {
      std::string joined;
      for (std::int32_t id : ids) {
        if (id == 0) continue;
        // Names come from the achievements window. An id it does not know adds no text but still
        // counts as an icon, so the icon row and the names can differ in number.
        const Achievement* a = find_achievement(id);
        if (a == nullptr || a->name.empty()) continue;
        if (!joined.empty()) joined += " \xC2\xB7 ";
        joined += a->name;
      }
      l.showcase_header_y = next + 6;
      l.showcase_icons_y = next + 29;
      l.name_lines =
          card_kit::wrap_text_words(card_kit::kCardFont, 10, joined, l.content_width - 30 * l.showcase_count);
      // The names stand beside the icons, 30 px of width lost for each icon: 214 px with three
      // icons leaves 124. The block is at least 22 px high for the icons, and three lines raise it
      // to 33.
      l.names_height = std::max(22, 11 * static_cast<int>(l.name_lines.size()));
      next = l.showcase_icons_y + l.names_height;
    }
    if ((flags & kShowPhrase) != 0) {
      l.phrase_header_y = next + 6;
      l.phrase_text_y = next + 29;
      const std::string phrase = shown_phrase();
      l.phrase_empty = phrase.empty();
      if (l.phrase_empty) {
        l.phrase_lines = {"This player hasn't written anything yet."};
      } else {
        l.phrase_lines =
            card_kit::wrap_text_words(card_kit::kPhraseFont, 11, "\"" + phrase + "\"", l.content_width - 8);
      }
      next = l.phrase_text_y + 14 * static_cast<int>(l.phrase_lines.size());
    }
  }
  if (preview) {
    l.note_y = next + 6;
    next += 19;
  }
  l.button_count = preview ? 2 : 3;
  // The lowest row content may reach, keeping 10 px clear above the first button. With y 12,
  // height 600 and three buttons it is 526; content ending at 586 grows the height to 660 and sets
  // the scale to 600 / 660, about 0.91.
  const int room = y - 14 + h - 24 * l.button_count;
  if (next > room) {
    const int grown = h + (next - room);
    l.scale = static_cast<float>(h) / static_cast<float>(grown);
    h = grown;
    l.panel_height = h;
  }
  // Buttons are stacked up from the bottom and use the grown `h`, so this has to follow the
  // overflow step.
  for (int i = 0; i < l.button_count; ++i) {
    l.button_y[static_cast<std::size_t>(i)] = y + h - 4 - 24 * (l.button_count - i);
  }
  return l;
}

std::uint16_t DialogBox_ProfileCard::shown_flags() const {
  return mode == kViewOther ? record_view().flags() : edited_flags;
}

std::array<std::int32_t, 3> DialogBox_ProfileCard::shown_showcase() const {
  if (mode != kViewOther) return edited_showcase;
  const CardRecord r = record_view();
  return {r.showcase(0), r.showcase(1), r.showcase(2)};
}

std::string DialogBox_ProfileCard::shown_phrase() const {
  return mode == kViewOther ? record_view().phrase() : edited_phrase;
}

// The view form leaves out rows the owner hides, while the editor form returns all ten so that
// hidden ones can be switched on again. The editor's click code maps a row's position to a flag
// bit, so the order of the `add` calls must match the order of those bits.
std::vector<CardStatRow> DialogBox_ProfileCard::stat_rows(bool editor_form) const {
  std::vector<CardStatRow> rows;
  if (!loaded) return rows;
  const CardRecord r = record_view();
  const std::uint16_t flags = mode == kViewOther ? r.flags() : edited_flags;
  const auto add = [&](std::uint16_t flag, const char* label, std::string value, RgbaColor colour) {
    if (!editor_form && (flags & flag) == 0) return;
    rows.push_back({flag, label, std::move(value), colour});
  };
  constexpr RgbaColor kWhite{0xF0, 0xF0, 0xF0, 255};
  constexpr RgbaColor kSoft{0xAF, 0xB2, 0xC3, 255};
  add(kShowLevel, "Level", format_number_grouped_signed(r.level()), kWhite);
  // The editor keeps this row at 0 as well; leaving it out would shift the rows below against
  // their flag bits.
  if (editor_form || r.majestic() != 0) {
    add(kShowMajestic, "Majestic", format_number_grouped_signed(r.majestic()), kWhite);
  }
  add(kShowContribution, "Contribution", format_number_grouped_signed(r.contribution()), {0x44, 0xB8, 0xCC, 255});
  add(kShowEnemyKills, "Enemy Kills", format_number_grouped_signed(r.enemy_kills()), {0xDC, 0x46, 0x46, 255});
  add(kShowPvpDeaths, "PvP Deaths", format_number_grouped_signed(r.pvp_deaths()), kMuted);
  add(kShowAchievements, "Achievements",
      format_number_grouped_signed(r.achievement_points()) + " pts (" + std::to_string(r.achievements_done()) + "/" +
          std::to_string(r.achievements_total()) + ")",
      {0xD6, 0x99, 0x2C, 255});
  std::string weapon = r.weapon_name();
  if (weapon.empty()) {
    weapon = "None";
  } else if (r.weapon_upgrade() > 0) {
    weapon += " +" + std::to_string(r.weapon_upgrade());
  }
  add(kShowWeapon, "Weapon", weapon, kWhite);
  add(kShowCreated, "Created", created_text(r.created()), kSoft);
  add(kShowPlayed, "Played", played_text(r.played_minutes()), kSoft);
  // Offered as a switch without a value, so a viewer's card never lists it.
  if (editor_form) add(kShowHallOfFame, "Hall of Fame", "-", kMuted);
  return rows;
}

DialogBox_Achievements* DialogBox_ProfileCard::achievements_window() const {
  return dynamic_cast<DialogBox_Achievements*>(get_dialog(DialogBox_Achievements::kId));
}

const Achievement* DialogBox_ProfileCard::find_achievement(std::int32_t id) const {
  // The book is keyed by 16 bits; without the range check an id of 65537 would wrap to 1 and find
  // the wrong entry.
  if (id <= 0 || id > 0xFFFF) return nullptr;
  const DialogBox_Achievements* window = achievements_window();
  return window != nullptr ? window->book.find(static_cast<std::uint16_t>(id)) : nullptr;
}

// Keeps the order of the window's list. The editor's grid addresses entries by position, both when
// drawing and when clicking, so both must use this same list.
std::vector<std::int32_t> DialogBox_ProfileCard::completed_achievement_ids() const {
  std::vector<std::int32_t> ids;
  const DialogBox_Achievements* window = achievements_window();
  if (window == nullptr) return ids;
  for (const Achievement& a : window->book.list) {
    if (a.completed != 0) ids.push_back(a.id);
  }
  return ids;
}

// Frame 0 is free and counts as unlocked even before the record arrives. For the others the mask
// is shifted first and then tested: a mask of 10 (binary 1010) unlocks frames 1 and 3.
bool DialogBox_ProfileCard::frame_unlocked(int index) const {
  if (index == 0) return true;
  if (!loaded || index < 0 || index >= kFrameCount) return false;
  return (record_view().unlocked_frames() >> index & 1) != 0;
}

// Follows the same rule as the frames, with the record's style mask and style 0 free.
bool DialogBox_ProfileCard::style_unlocked(int index) const {
  if (index == 0) return true;
  if (!loaded || index < 0 || index >= kStyleCount) return false;
  return (record_view().unlocked_styles() >> index & 1) != 0;
}

// The own card uses the selection, so a style shows in the editor and preview before it is saved.
int DialogBox_ProfileCard::current_style() const {
  if (mode == kViewOther) return loaded ? record_view().style() : 0;
  return selected_style;
}

// Style 0 and numbers outside the table get the fallback colour, so the table is never indexed out
// of range.
RgbaColor DialogBox_ProfileCard::card_accent_colour() const {
  const int s = current_style();
  return s >= 1 && s < kStyleCount ? kCardStyles[static_cast<std::size_t>(s)].colour : RgbaColor{0xD0, 0xAC, 0x55, 255};
}

RgbaColor DialogBox_ProfileCard::card_header_colour() const {
  const int s = current_style();
  return s >= 1 && s < kStyleCount ? kCardStyles[static_cast<std::size_t>(s)].colour : RgbaColor{0xD2, 0xB4, 0x78, 255};
}

// Another player's town is read from the tag block passed at opening. The own card's tags are
// blanked at opening, so its town comes from the live player.
int DialogBox_ProfileCard::owner_town() const {
  if (mode == kViewOther) {
    if (tags[34] == 0) return 0;
    return tags[33] != 0 ? 1 : 2;
  }
  const CPlayer* me = player();
  return me != nullptr ? me->town() : 0;
}

bool DialogBox_ProfileCard::draw_card_checkbox(int x, int y, bool checked) {
  auto* renderer = qm::shared::render::get_renderer();
  if (renderer == nullptr) return false;
  return card_kit::draw_card_checkbox(*renderer, x, y, checked, scaled_mouse_x(), scaled_mouse_y());
}

bool DialogBox_ProfileCard::draw_card_button(int x, int y, int w, int icon, const std::string& label,
                                             int label_offset) {
  auto* renderer = qm::shared::render::get_renderer();
  if (renderer == nullptr) return false;
  return card_kit::draw_card_button(*renderer, x, y, w, icon, label, label_offset, scaled_mouse_x(), scaled_mouse_y(),
                                    card_accent_colour());
}

// Hover fields are cleared first and set again while the page draws, so a tooltip vanishes as soon
// as the pointer leaves. Tooltips and the confirmation come last to lie on top, still inside the
// scale scope.
void DialogBox_ProfileCard::on_draw() {
  hovered_achievement = 0;
  hovered_slot = -1;
  hovered_picker_kind = -1;
  if (mode == kEditOwn) {
    const CardEditorLayout l = editor_layout();
    set_rect_from(l);
    const CardScaleScope scope(l);
    draw_editor_page(l);
    // An open confirmation replaces the tooltips, so nothing under it reacts to the pointer.
    if (confirm_kind < 0) {
      if (hovered_achievement != 0) {
        draw_achievement_tooltip(hovered_achievement);
      } else if (hovered_picker_kind >= 0) {
        draw_picker_tooltip();
      }
    } else {
      draw_unlock_confirmation(l);
    }
    return;
  }
  const bool preview = mode == kPreviewOwn;
  const CardViewLayout l = view_layout(preview);
  set_rect_from(l);
  const CardScaleScope scope(l);
  draw_view_page(l, preview);
  if (hovered_achievement != 0) {
    draw_achievement_tooltip(hovered_achievement);
  } else if (hovered_slot >= 0) {
    draw_equipment_tooltip(hovered_slot);
  }
}

// Builds the same layout and scale scope as drawing did, because the handlers compare the scaled
// mouse position with layout coordinates.
bool DialogBox_ProfileCard::on_click() {
  if (mode == kEditOwn) {
    const CardEditorLayout l = editor_layout();
    const CardScaleScope scope(l);
    return on_editor_click(l);
  }
  const bool preview = mode == kPreviewOwn;
  const CardViewLayout l = view_layout(preview);
  const CardScaleScope scope(l);
  return on_view_click(l, preview);
}
