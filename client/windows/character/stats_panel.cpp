// The CHARACTER page's profile header, the scrolling statistics list, the
// vitals and attributes under it, and the tooltip of a hovered statistic.
#include <algorithm>
#include <string>

#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/core/game_queries.h"
#include "client/core/settings/config_manager.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/text/styled_text.h"
#include "client/windows/character/dialog_box_character.h"
#include "client/windows/upgrade/window_drawing.h"
#include "client/windows/character/stat_rows.h"
#include "client/windows/items/item_tooltip.h"
#include "client/windows/options/ellipsize_text.h"
#include "client/world/player/player_record.h"

namespace {

using qm::shared::render::RgbaColor;

// Three parts of the page are drawn at fixed offsets from the window's x and y. The statistics
// list and the vitals grid both report what the mouse is over through hovered_stat_key. The list
// clears that key before testing its rows, and the grid only ever sets it, so the grid has to be
// drawn after the list or its hover is lost. The key then selects the text that draw_stat_tooltip
// shows.
constexpr RgbaColor kLabel{172, 178, 186, 255};
constexpr RgbaColor kPlain{220, 222, 226, 255};
constexpr RgbaColor kBoosted{74, 204, 217, 255};
constexpr RgbaColor kRule{84, 70, 52, 217};
constexpr RgbaColor kTrack{50, 46, 40, 200};
constexpr RgbaColor kThumb{212, 166, 74, 220};
constexpr RgbaColor kLink{200, 168, 55, 255};
constexpr RgbaColor kLinkHover{255, 222, 110, 255};
constexpr int kPanelX = 208;
constexpr int kPanelY = 86;
constexpr int kPanelW = 144;
constexpr int kPanelH = 250;
constexpr int kMountBoxRoom = 18;
constexpr std::uint64_t kTownSprite = 96;
constexpr char kEditProfile[] = "(Edit Profile)";
constexpr std::uint8_t kRight = 2;
constexpr std::uint8_t kCentred = 5;
constexpr int kRowWidth = 140;
constexpr int kLabelGap = 6;

int width_of(const std::string& text, int size = 0) {
  // The measurement comes back packed in one integer; the low 32 bits are taken as the width, so
  // the mask must stay.
  return static_cast<int>(qm::shared::text::measure_text(0, text.c_str(), size, false) & 0xFFFFFFFFu);
}

void text_right(int x, int y, int w, int h, const std::string& text, const RgbaColor& colour, int size = 0) {
  qm::shared::text::TextStyle style;
  style.color = colour;
  style.size = size;
  qm::shared::text::draw_text_in_rect(0, x, y, w, h, text.c_str(), &style, kRight);
}

// A value wider than the room its label leaves (a long title beside "Title")
// is set smaller, down to the small text size, and cut with "..." when even
// that is too wide; so it never covers its label.
FittedText fit_value(const std::string& label, const std::string& value, int row_width) {
  // With a row width of 140, a label 50 wide leaves 140 - 50 - 6 = 84 for the value.
  const int room = row_width - width_of(label) - kLabelGap;
  const int ui = ConfigManager::get().display.uiFontSize;
  // For a UI font size of 14 the two size limits are 13 and 10. The separate clamps keep the first
  // above the second at the extremes too: 9 and 8 for tiny settings, 29 and 26 for huge ones.
  return fit_text_smaller(value, 0, std::clamp(ui, 10, 30) - 1, std::clamp(ui - 4, 8, 26), room);
}

// Measuring the link and drawing it both use this size; if they differed, the clickable box would
// no longer fit the text.
int link_size() { return std::clamp(ConfigManager::get().display.uiFontSize - 2, 9, 28); }

// Only ASCII a to z change. Other bytes, such as those of accented UTF-8 letters, pass through
// untouched, so the length stays the same.
std::string upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// One line of font 0, through the window drawing kit.
void text_at(int x, int y, const std::string& text, const RgbaColor& colour, int size = 0) {
  window_drawing::draw_text_colored(x, y, text.c_str(), colour, size);
}

}  // namespace

// Relative to the window, so callers add x and y. The box is 4 wider than the text and its middle
// falls on 104, the axis of the name line: a text 60 wide gives x 72 and width 64.
DialogBox_Character::LinkBox DialogBox_Character::edit_profile_box() const {
  const int w = width_of(kEditProfile, link_size());
  return {102 - w / 2, 101, w + 4, 14};
}

void DialogBox_Character::draw_profile_header(int mx, int my) {
  if (game == nullptr || game->player == nullptr) return;
  const CPlayer& p = *game->player;
  int after_town = x + 10;
  if (p.is_citizen != 0) {
    const bool vuzariv = p.is_vuzariv != 0;
    const std::string town = vuzariv ? "Vuzariv" : "Zazuvi";
    const RgbaColor colour = vuzariv ? RgbaColor{255, 130, 130, 255} : RgbaColor{130, 130, 255, 255};
    // Stays in force when the sheet or its frame is missing, so the town name then starts where
    // the icon would have been.
    int text_x = x + 10;
    if (auto* sheet = game->sprites.get(kTownSprite)) {
      const auto frame = sheet->frame_rect(vuzariv ? 0 : 1);
      if (frame.width > 0) {
        qm::shared::sprite::SpriteDrawParams params;
        params.scale = 0.5f;
        params.ignore_pivot = true;
        // Drawn at half size and centred in a 16 pixel line: a frame 24 high becomes 12, which
        // adds (16 - 12) / 2 = 2 to the top.
        sheet->draw(x + 10, y + 61 + (16 - static_cast<int>(frame.height * 0.5)) / 2, vuzariv ? 0 : 1, &params);
        text_x = x + 15 + static_cast<int>(frame.width * 0.5);
      }
    }
    text_at(text_x, y + 62, town, colour);
    after_town = text_x + width_of(town);
  } else {
    text_at(x + 10, y + 62, "Traveller", {150, 150, 150, 255});
    after_town = x + 10 + width_of("Traveller");
  }
  if (!p.guild_name.empty()) {
    const int gx = after_town + 14;
    text_at(gx, y + 62, "Guild:", kLabel);
    text_at(gx + width_of("Guild:") + 5, y + 62, p.guild_name, {200, 168, 55, 255});
  }
  const std::string name = upper(p.name);
  const std::string level = std::to_string(p.level);
  // The 12 is the sum of the gaps used below, 8 after the name and 4 before the number. Change
  // them together or the line drifts off centre.
  const int line_w = width_of(name) + width_of("LEVEL") + width_of(level) + 12;
  const int nx = x + 104 - line_w / 2;
  text_at(nx, y + 86, name, {240, 236, 226, 255});
  text_at(nx + width_of(name) + 8, y + 86, "LEVEL", {150, 146, 138, 255});
  text_at(nx + width_of(name) + 8 + width_of("LEVEL") + 4, y + 86, level, {150, 146, 138, 255});
  const LinkBox box = edit_profile_box();
  const bool hovered = mx >= x + box.x && mx < x + box.x + box.w && my >= y + box.y && my < y + box.y + box.h;
  qm::shared::text::TextStyle style;
  style.color = hovered ? kLinkHover : kLink;
  style.size = link_size();
  qm::shared::text::draw_text_in_rect(0, x + box.x, y + box.y, box.w, box.h, kEditProfile, &style, kCentred);
  if (hovered) {
    // The box has 4 pixels more than the text, so an inset of 2 on each side makes the underline
    // as long as the text.
    qm::shared::render::get_renderer()->fill_rect(x + box.x + 2, y + box.y + box.h - 1, box.w - 4, 1, &kLinkHover);
  }
}

// Needs a valid game. Wheel input is applied before the rows are placed, so scrolling shows in the
// same frame.
void DialogBox_Character::draw_stat_rows(int mx, int my) {
  auto* renderer = qm::shared::render::get_renderer();
  const std::vector<CharacterStatRow> rows = build_character_stat_rows(*game);
  const int count = static_cast<int>(rows.size());
  const int line = qm::shared::text::get_line_height(0, 0);
  // The "Show Mount" box sits under the list.
  const int panel_h = kPanelH - (show_mount_box_visible() ? kMountBoxRoom : 0);
  int l = line < 14 ? 16 : line + 2;
  // Rows that don't fit are first squeezed, and only what still overflows scrolls. With 15 rows, a
  // text line of 16 and a panel of 250, l starts at 18 (270 in all), 250 / 15 gives 16, the
  // minimum raises it to 17, and 255 - 250 leaves 5 to scroll. The count test also prevents a
  // division by zero.
  if (count > 0 && panel_h < l * count) l = std::max(panel_h / count, line < 14 ? 14 : line + 1);
  stats_scroll_max = std::max(0, count * l - panel_h);
  const bool over = mx >= x + kPanelX && mx < x + kPanelX + kPanelW && my >= y + kPanelY && my < y + kPanelY + panel_h;
  auto* input = qm::shared::render::get_input();
  if (over && input != nullptr && input->get_wheel() != 0) {
    stats_scroll += input->get_wheel() > 0 ? -2 * l : 2 * l;
    // Uses up the wheel movement, so code that reads it later in the frame doesn't scroll as well.
    input->reset_wheel();
  }
  // Runs even without wheel input, because the list may have become shorter since the last frame.
  stats_scroll = std::clamp(stats_scroll, 0, stats_scroll_max);
  hovered_stat_key = nullptr;
  renderer->push_scissor(x + kPanelX, y + kPanelY, kPanelW, panel_h);
  for (int k = 0; k < count; ++k) {
    const CharacterStatRow& row = rows[static_cast<std::size_t>(k)];
    const int ry = y + kPanelY - stats_scroll + k * l;
    if (ry + l <= y + kPanelY || ry >= y + kPanelY + panel_h) continue;
    text_at(x + 210, ry, row.label, kLabel);
    const FittedText value = fit_value(row.label, row.value, kRowWidth);
    text_right(x + 210, ry, kRowWidth, l, value.text, row.colour, value.size);
    // A row cut by the panel's edge is drawn but can't be hovered.
    const bool whole = ry >= y + kPanelY && ry + l <= y + kPanelY + panel_h;
    if (over && whole && row.key != nullptr && my >= ry && my < ry + l && mx >= x + 208 && mx < x + 352) {
      // The bare pointer outlives the local rows vector, so keys must point to lasting storage
      // such as string literals.
      hovered_stat_key = row.key;
    }
  }
  renderer->pop_scissor();
  if (stats_scroll_max > 0) {
    renderer->fill_rect(x + 354, y + kPanelY, 2, panel_h, &kTrack);
    // The thumb's share of the track equals the visible share of the list: 250 visible of 500
    // gives 125, but never under 20. The division is sound here because a positive scroll range
    // means there are rows.
    const int thumb = std::max(20, panel_h * panel_h / (count * l));
    renderer->fill_rect(x + 354, y + kPanelY + (panel_h - thumb) * stats_scroll / stats_scroll_max, 2, thumb, &kThumb);
  }
}

void DialogBox_Character::draw_vitals_and_attributes(int mx, int my) {
  auto* renderer = qm::shared::render::get_renderer();
  const CPlayer& p = *game->player;
  // Each cell's hover area is 114 wide and 16 high, the same as the column step, so neighbouring
  // columns meet without a gap or overlap.
  const auto cell = [&](int column, int line, const char* key, const char* label, const std::string& value,
                        const RgbaColor& colour) {
    const int cx = x + 114 * column;
    text_at(cx + 12, y + line, label, kLabel);
    text_right(cx + 8, y + line, 108, 16, value, colour);
    if (mx >= cx + 8 && mx < cx + 122 && my >= y + line && my < y + line + 16) hovered_stat_key = key;
  };
  // Negative values are raised to 0 first, since the unsigned cast would turn them into huge
  // numbers: -5 of 100 shows as "0/100".
  const auto pair = [](std::int64_t a, std::int64_t b) {
    return format_number_grouped(static_cast<std::uint64_t>(std::max<std::int64_t>(0, a))) + "/" +
           format_number_grouped(static_cast<std::uint64_t>(std::max<std::int64_t>(0, b)));
  };
  cell(0, 345, "HP", "HP:", pair(p.hp, game->calc_max_hp()), {57, 213, 83, 255});
  cell(1, 345, "MP", "MP:", pair(p.mp, game->calc_max_mp()), {70, 126, 234, 255});
  cell(2, 345, "SP", "SP:", pair(p.sp, game->calc_max_sp()), {213, 148, 41, 255});
  const auto& bonus = game->accessory_bonuses;
  struct Attribute {
    const char* key;
    const char* label;
    int base;
    // The bonus indexes don't follow the display order: 1 belongs to Dex, 2 to Int, 3 to Mag and 4
    // to Vit. Agi has a fixed 0, so it is never coloured as boosted.
    int angelic;
  } attributes[] = {{"Str", "Str:", p.strength, bonus[0]}, {"Int", "Int:", p.intelligence, bonus[2]},
                    {"Vit", "Vit:", p.vitality, bonus[4]},  {"Dex", "Dex:", p.dexterity, bonus[1]},
                    {"Mag", "Mag:", p.magic, bonus[3]},     {"Agi", "Agi:", p.agility, 0}};
  for (int i = 0; i < 6; ++i) {
    const Attribute& a = attributes[i];
    // Three per line: index 4 (Mag) lands in column 1 at 385.
    cell(i % 3, i < 3 ? 369 : 385, a.key, a.label, std::to_string(a.base + a.angelic), a.angelic > 0 ? kBoosted : kPlain);
  }
  renderer->fill_rect(x + 8, y + 365, 344, 1, &kRule);
  renderer->fill_rect(x + 8, y + 404, 344, 1, &kRule);
  renderer->fill_rect(x + 122, y + 342, 1, 62, &kRule);
  renderer->fill_rect(x + 236, y + 342, 1, 62, &kRule);
}

// A null key means nothing is hovered. The offset keeps the tooltip's corner clear of the pointer.
void DialogBox_Character::draw_stat_tooltip(const char* key, int mouse_x, int mouse_y) {
  if (key == nullptr) return;
  ItemTooltip tip;
  if (!build_stat_tooltip(*game, key, tip)) return;
  tip.draw(mouse_x + 16, mouse_y + 12, qm::shared::render::get_renderer());
}
