/*
 * Measures, places and paints the panel of an NPC's options, and returns the rectangles the caller
 * tests clicks against. Placement and drawing both start from measure_npc_panel, so they agree on
 * the size as long as they get the same name and options. Drawing works out the close button and
 * option rectangles first and then paints into them, which keeps clicks in line with what shows.
 * Portrait lookups go through one process-wide cache that measuring and drawing share.
 */
#include "client/ui/hud/npc_panel.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "client/assets/clock.h"
#include "client/assets/install_layout.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/text/font_table.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/skin/window_skin.h"
#include "client/ui/title_text.h"
#include "client/ui/ui_theme.h"

namespace {

using qm::shared::render::IntRect;
using qm::shared::render::RgbaColor;

constexpr int kTextFont = -4;
constexpr int kTitleFont = -3;
constexpr int kTextSize = 11;
constexpr int kTitleSize = 15;
constexpr int kPortraitWidth = 54;
constexpr int kMinColumnWidth = 62;
constexpr int kCellGap = 5;
constexpr int kRowPitch = 23;
constexpr int kIconSize = 13;
// Made up of 5 pixels before the icon, the icon's 13 and 5 after it; a change of icon size has to
// be carried over here.
constexpr int kLabelIndent = 23;
// Half of kPortraitSize. The picture is a little larger than the 54 pixels the layout reserves, so
// it reaches about 2 pixels past them on each side.
constexpr float kPortraitHalf = 29.131578f;
constexpr float kPortraitSize = 58.263157f;

constexpr RgbaColor kWhite{255, 255, 255, 255};
constexpr RgbaColor kGreetingColour{0xE6, 0xE1, 0xD8, 0xFF};
constexpr RgbaColor kHeadingColour{0xC8, 0xA8, 0x5A, 0xFF};
constexpr RgbaColor kRuleColour{0xD2, 0xB4, 0x78, 0x99};
constexpr RgbaColor kRingColour{0x58, 0xC2, 0xFF, 0xFF};
constexpr std::uint8_t kFaintAlpha = 0x5A;

const char* translated(const char* text) {
  const char* shown = qm::shared::text::translate_text(text);
  return shown != nullptr ? shown : text;
}

// A text with a CJK character is drawn in the default font, which has them.
int font_for(int font, const char* text) {
  for (const char* p = text; p != nullptr && *p != '\0'; ++p) {
    // In UTF-8 a byte of 0xE3 or more starts a character from U+3000 up. Continuation bytes stay
    // below 0xC0, so testing every byte is enough, and accented Latin letters, which start lower,
    // keep the wanted font.
    if (static_cast<unsigned char>(*p) >= 0xE3) return 0;
  }
  return font;
}

int text_width(int font, const char* text, int size) {
  const char* shown = translated(text);
  // Uses the same translation and font choice as draw_text, so a column measured here fits the
  // label drawn later.
  return static_cast<int>(qm::shared::text::measure_text(font_for(font, shown), shown, size, false) &
                          0xFFFFFFFFu);
}

void draw_text(int font, const IntRect& r, const char* text, const RgbaColor& colour, int effect,
               int size) {
  const char* shown = translated(text);
  qm::shared::text::TextStyle style;
  style.color = colour;
  style.opacity = 1.0f;
  style.effect = effect;
  style.size = size;
  qm::shared::text::draw_text_in_rect(font_for(font, shown), r.x, r.y, r.width, r.height, shown,
                                      &style, 4);
}

void draw_image(qm::shared::render::IRenderer* renderer, const char* path, float x, float y, float w,
                float h, int source_w, int source_h, const RgbaColor& colour) {
  renderer->draw_image(path, x, y, w, h, 0, 0, source_w, source_h, &colour, false, false, nullptr,
                       0.f, 0.f);
}

bool inside(const IntRect& r, int mx, int my) {
  return mx >= r.x && mx < r.x + r.width && my >= r.y && my < r.y + r.height;
}

struct PortraitCache {
  std::unordered_map<std::string, std::string> paths;
};

PortraitCache& portrait_cache() {
  static PortraitCache cache;
  return cache;
}

}  // namespace

const std::vector<NpcOptionIcon>& npc_option_icon_table() {
  static const std::vector<NpcOptionIcon> table = {
      {"Withdraw", "chest"},       {"Talk", "talk"},
      {"Quest", "scroll"},         {"Cancel", "close"},
      {"Offer", "scroll"},         {"Get Dk Set", "helmet"},
      {"Get Dk Item", "sword"},    {"Guild", "shield"},
      {"Search Guilds", "search"}, {"Bank", "bank"},
      {"Buy Item", "bag"},         {"Sell Item", "coins"},
      {"Repair", "hammer"},        {"Repair All", "anvil"},
      {"Upgrade", "upgrade"},      {"Bounty Board", "coins"},
      {"Rest", "moon"},            {"Recovery Items", "potion"},
      {"Open Menu", "list"},       {"Scores", "trophy"},
      {"Info", "info"},            {"Open Mail Box", "mail"},
      {"Open House", "bank"},      {"Learn", "book"},
      {"Learn All", "book"},       {"Buy Pet", "paw"},
      {"Open Book", "book"},       {"Buy Mounts", "horseshoe"},
      {"Buy", "bag"},              {"Sell", "coins"},
      {"Search Wanted", "search"},
  };
  return table;
}

const char* npc_option_icon(const std::string& label) {
  static const std::unordered_map<std::string, const char*> by_label = [] {
    std::unordered_map<std::string, const char*> map;
    // Labels match exactly, case included. If a label were listed twice its first icon would stay,
    // since emplace does not overwrite.
    for (const NpcOptionIcon& row : npc_option_icon_table()) map.emplace(row.label, row.icon);
    return map;
  }();
  const auto found = by_label.find(label);
  return found != by_label.end() ? found->second : "talk";
}

std::string npc_option_icon_path(const std::string& label) {
  return std::string("sprites/effects/npci_") + npc_option_icon(label) + ".png";
}

std::string npc_portrait_file(const std::string& name) {
  std::string path = "sprites/effects/npcp_";
  path.reserve(path.size() + name.size() + 4);
  // Every byte other than an ASCII letter or digit becomes "_", so a slash or dot in the name
  // never reaches the path: "Dr. Bo" gives "dr__bo". A multi-byte character leaves one "_" per
  // byte.
  for (const char c : name) {
    if (c >= 'A' && c <= 'Z') {
      path += static_cast<char>(c - 'A' + 'a');
    } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      path += c;
    } else {
      path += '_';
    }
  }
  return path + ".png";
}

// The returned reference survives later insertions but not a clearing of the cache, which a lookup
// of another new name can cause. Copy the string to keep it longer.
const std::string& npc_portrait_path(const std::string& name) {
  PortraitCache& cache = portrait_cache();
  if (const auto found = cache.paths.find(name); found != cache.paths.end()) return found->second;
  // Names come from the server: a flood of new ones starts the cache afresh
  // rather than growing it without end.
  if (cache.paths.size() >= kNpcPortraitCacheLimit) cache.paths.clear();
  // Stays empty when there is no picture, and that result is cached as well: the disk is asked
  // once per name, and a file added later is not noticed until the cache is cleared.
  std::string path;
  if (!name.empty()) {
    std::string file = npc_portrait_file(name);
    if (qm::shared::data::path_exists(qm::shared::data::resolve_data_path(file))) path = std::move(file);
  }
  return cache.paths.emplace(name, std::move(path)).first->second;
}

void clear_npc_portrait_cache() { portrait_cache().paths.clear(); }

std::size_t npc_portrait_cache_size() { return portrait_cache().paths.size(); }

const char* npc_panel_greeting(const std::string& name) {
  return name == kNpcWantedBoard ? kNpcWantedGreeting : kNpcGreeting;
}

NpcPanelMetrics measure_npc_panel(const std::string& name, const std::vector<std::string>& options) {
  NpcPanelMetrics m;
  // Without a picture the column takes no width, and the text moves left into its place.
  m.portrait = npc_portrait_path(name).empty() ? 0 : kPortraitWidth;
  const int n = static_cast<int>(options.size());
  // Four options form a 2 by 2 grid, other counts use up to three columns. The lower bound of 1
  // keeps an empty list from dividing by zero when the rows are counted.
  m.columns = std::max(n == 4 ? 2 : std::min(n, 3), 1);
  m.column_width = kMinColumnWidth;
  for (const std::string& label : options) {
    m.column_width = std::max(m.column_width, text_width(kTextFont, label.c_str(), kTextSize) + 30);
  }
  const int greeting = text_width(kTextFont, npc_panel_greeting(name), kTextSize);
  const std::string title = to_upper_title(name.c_str());
  const int title_width = static_cast<int>(
      qm::shared::text::measure_text(font_for(kTitleFont, title.c_str()), title.c_str(), kTitleSize, false) &
      0xFFFFFFFFu);
  // The last column has no gap after it: three columns of 62 take 3 * 67 - 5 = 196.
  const int grid_width = m.columns * (m.column_width + kCellGap) - kCellGap;
  const int side = m.portrait > 0 ? m.portrait + 12 : 0;
  // Whichever needs more room decides. A grid of 196 beside a portrait gives 196 + 66 + 20 = 282,
  // so a title wider than 114 takes over.
  m.width = std::max(std::max(grid_width, greeting) + side + 20, title_width + 168);
  // Rounds up, so five options in three columns make two rows.
  const int rows = (n + m.columns - 1) / m.columns;
  m.grid_height = rows * kRowPitch - 5;
  m.heading_block = 29;
  // The second value equals the grid height plus the 29 of the heading block: two rows give 41 +
  // 29 = 70. The portrait sets the height only when the rows are few.
  m.body_height = std::max(m.portrait, rows * kRowPitch + 24);
  m.total_height = m.body_height + 45;
  m.text_x = side + 10;
  return m;
}

NpcPanelPosition npc_panel_layout(const std::string& name, const std::vector<std::string>& options,
                                  int anchor_x, int anchor_y) {
  const NpcPanelMetrics m = measure_npc_panel(name, options);
  const auto& screen = qm::shared::render::get_screen_layout();
  const int x0 = anchor_x - m.width / 2;
  const int y0 = anchor_y - m.total_height / 2;
  // std::clamp needs an upper bound no lower than the lower one. The inner max provides that when
  // the panel is larger than the screen, and such a panel starts at 0.
  return {std::clamp(x0, 0, std::max(screen.logical_width - m.width, 0)),
          std::clamp(y0, 0, std::max(screen.logical_height - m.total_height, 0)), m.width,
          m.total_height};
}

int npc_panel_slide_offset(std::int64_t elapsed_ms) {
  const double t = std::clamp(static_cast<double>(elapsed_ms) / kNpcPanelSlideMs, 0.0, 1.0);
  // The cube makes the panel start fast and settle gently: halfway through the time only an eighth
  // of the distance is left. Times outside the slide are clamped, so it rests at offset 0
  // afterwards.
  const double rest = 1.0 - t;
  return static_cast<int>(std::lround(rest * rest * rest * kNpcPanelSlidePixels));
}

NpcPanelHits draw_npc_interaction_panel(qm::shared::render::IRenderer* renderer, int x, int y,
                                        const std::string& name,
                                        const std::vector<std::string>& options,
                                        std::uint32_t opened_at, std::uint32_t disabled_mask) {
  const NpcPanelMetrics m = measure_npc_panel(name, options);
  // The caller keeps the opening time in 32 bits of the shared clock.
  const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  // The signed difference stays right when the 32-bit clock wraps. An opening time slightly ahead
  // of now comes out negative and counts as the start of the slide.
  const auto elapsed = static_cast<std::int32_t>(now - opened_at);
  const int slid = y + npc_panel_slide_offset(elapsed);

  NpcPanelHits hits;
  // The panel's rectangle is its resting place, while the close button and the options follow the
  // slide.
  hits.panel = {x, y, m.width, m.total_height};
  const IntRect close = window_close_button_rect(static_cast<float>(m.width), kNpcPanelHeaderHeight);
  hits.close = {x + close.x, slid + close.y, close.width, close.height};
  const int tx = x + m.text_x;
  const int tw = m.width - m.text_x - 10;
  // Centres the text block in the body when the portrait is taller: one row beside a portrait
  // gives (54 - 18 - 29) / 2 = 3 pixels. Otherwise the offset is 0.
  const int gy = slid + 36 + (m.body_height - m.grid_height - 29) / 2;
  hits.options.reserve(options.size());
  for (std::size_t i = 0; i < options.size(); ++i) {
    // Cells fill row by row in the order of the options, so hits.options[i] belongs to options[i].
    // With three columns index 4 falls in column 1 of row 1.
    const int c = static_cast<int>(i % static_cast<std::size_t>(m.columns));
    const int r = static_cast<int>(i / static_cast<std::size_t>(m.columns));
    hits.options.push_back({tx + (m.column_width + kCellGap) * c, gy + 29 + kRowPitch * r, m.column_width,
                            kNpcPanelCellHeight});
  }
  // The rectangles are complete by now, so a call without a renderer still serves for hit testing.
  if (renderer == nullptr) return hits;

  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  auto* input = qm::shared::render::get_input();
  const bool left_down = input != nullptr && input->is_mouse_down(0);
  const float fx = static_cast<float>(x);
  const float fy = static_cast<float>(slid);
  draw_window_body(renderer, fx, fy, static_cast<float>(m.width), static_cast<float>(m.total_height), true);
  draw_window_header(renderer, fx, fy, static_cast<float>(m.width), name.c_str(), inside(hits.close, mx, my),
                     kNpcPanelHeaderHeight, true, nullptr);

  if (m.portrait > 0) {
    // Lasts to the end of this block, so it spans the portrait and its ring but not the texts
    // after them.
    RecolorScope plain(false);
    const float cx = fx + 10.f + static_cast<float>(m.portrait) / 2.f;
    const float cy = fy + 36.f + static_cast<float>(m.body_height) / 2.f;
    draw_image(renderer, npc_portrait_path(name).c_str(), cx - kPortraitHalf, cy - kPortraitHalf,
               kPortraitSize, kPortraitSize, 164, 164, kWhite);
    RgbaColor ring = theme_accent_light(kRingColour);
    // Set after the theme lookup, so the ring stays faint whatever alpha the theme colour has.
    ring.a = kFaintAlpha;
    draw_image(renderer, kNpcRingImage, cx - kPortraitHalf, cy - kPortraitHalf, kPortraitSize, kPortraitSize,
               164, 164, ring);
  }

  draw_text(kTextFont, {tx, gy, tw, 12}, npc_panel_greeting(name), kGreetingColour, 5, kTextSize);
  const std::string heading = to_upper_title("Options");
  draw_text(kTitleFont, {tx, gy + 16, tw, 9}, heading.c_str(), kHeadingColour, 0, 9);
  draw_image(renderer, kNpcHeadingRule, static_cast<float>(tx), static_cast<float>(gy + 26),
             static_cast<float>(tw), 1.f, 128, 6, kRuleColour);

  for (std::size_t i = 0; i < options.size(); ++i) {
    const IntRect& cell = hits.options[i];
    // Bit i disables option i: a mask of 5 turns off the first and third. The i < 32 test comes
    // first because shifting a 32-bit value by 32 or more is undefined; options past the mask stay
    // enabled.
    const bool enabled = !(i < 32 && ((disabled_mask >> i) & 1u) != 0);
    // Depends on enabled, and pressed depends on this, so a disabled option shows neither state.
    const bool hovered = enabled && inside(cell, mx, my);
    const bool pressed = hovered && left_down;
    // The button hands back the colour its label is drawn in below.
    const RgbaColor label =
        draw_skin_button_bg(renderer, cell.x, cell.y, cell.width, cell.height, hovered, pressed, enabled, false);
    {
      // The inner block ends this scope before the label is drawn.
      RecolorScope plain(false);
      RgbaColor icon = kWhite;
      if (!enabled) icon.a = kFaintAlpha;
      const std::string path = npc_option_icon_path(options[i]);
      draw_image(renderer, path.c_str(), static_cast<float>(cell.x + 5), static_cast<float>(cell.y) + 2.5f,
                 kIconSize, kIconSize, 64, 64, icon);
    }
    draw_text(kTextFont, {cell.x + kLabelIndent, cell.y, m.column_width - kLabelIndent, kNpcPanelCellHeight},
              options[i].c_str(), label, 0, kTextSize);
  }
  return hits;
}
