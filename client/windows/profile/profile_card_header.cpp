// The card's header (panel, portrait, name, town, subtitle, close disc) and
// the texts it shows, which differ for the own card and another player's.
#include "client/windows/profile/profile_card.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "client/assets/sprite.h"
#include "client/core/game.h"
#include "client/core/title_names.h"
#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/windows/commerce/character_preview.h"
#include "client/windows/titles/dialog_box_achievements.h"
#include "client/world/player/player_record.h"
#include "client/world/render/object_labels.h"

using namespace profile_card;

namespace {

// Works out the texts of the card's header and paints it. header_texts fills one CardHeaderTexts
// from live game state for the own card, or from the received tags bytes for another player's, so
// the drawing code need not know the difference. draw_header paints in layers whose order matters:
// panel, banner, texts, portrait, the mask that rounds the portrait, then rings and close disc. It
// ends with draw_subtitle, which fits title, guild and mark into one line. draw_card_portrait
// scales a character so that head and shoulders fill a square of the given size.
constexpr int kLastTitleKind = 76;
constexpr std::size_t kGuildNameBytes = 20;
constexpr int kPortraitSize = 62;
constexpr std::uint8_t kLeftMiddle = 4;
constexpr int kNameEffect = 5;
// The disc is drawn 15 wide, a radius of 7.5, so the hover area reaches one pixel beyond it.
constexpr float kCloseRadius = 8.5f;

constexpr RgbaColor kTitleColour{0xFF, 0xFF, 0xCC, 255};
constexpr RgbaColor kGuildColour{0xF0, 0xF0, 0xF0, 255};
constexpr RgbaColor kSeparator{0xAF, 0xB2, 0xC3, 255};
constexpr RgbaColor kPortraitBack{0x07, 0x09, 0x0D, 255};
constexpr RgbaColor kPortraitGlow{0x3A, 0x3F, 0x48, 255};
constexpr RgbaColor kInnerRing{0xDE, 0xCC, 0xA6, 0xE6};
constexpr RgbaColor kDarkRing{0x08, 0x08, 0x0A, 0xF2};
constexpr RgbaColor kCloseRing{0xE2, 0xD6, 0xBE, 0xCC};
constexpr RgbaColor kCloseIdle{0xDD, 0xDD, 0xDD, 255};
constexpr RgbaColor kWhite{255, 255, 255, 255};

constexpr const char* kSeparatorText = " \xC2\xB7 ";
// Indexed by guild rank; header_texts checks for 0 to 3 before reading it.
constexpr const char* kRankNames[] = {"Leader", "Captain", "Veteran", "Member"};

// The body and hair sheets of the two figure sets.
constexpr std::uint64_t kMaleBody = 200;
// A body sheet and its hair sheet belong together; draw_card_portrait picks both by the same test
// on the body number.
constexpr std::uint64_t kFemaleBody = 240;
constexpr std::uint64_t kMaleHair = 218;
constexpr std::uint64_t kFemaleHair = 258;

struct TownLook {
  const char* text;
  RgbaColor town;
  RgbaColor name;
};
// Indexed by owner_town(), which header_texts clamps to 0 to 2, so the order of the rows matters.
constexpr TownLook kTowns[] = {
    {"Traveller", {0x3C, 0xD2, 0x3C, 255}, {0xD6, 0xF0, 0xD6, 255}},
    {"Vuzariv Combatant", {0xE0, 0x5A, 0x4A, 255}, {0xFF, 0xD9, 0xCF, 255}},
    {"Zazuvi Combatant", {0x5C, 0x9C, 0xFF, 255}, {0xCF, 0xE0, 0xFF, 255}},
};

// Takes alpha from the top byte and moves it to the end: 0xFFD6992C becomes red 0xD6, green 0x99,
// blue 0x2C, alpha 0xFF.
RgbaColor from_argb(std::uint32_t argb) {
  return {static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
          static_cast<std::uint8_t>(argb), static_cast<std::uint8_t>(argb >> 24)};
}

qm::shared::text::TextStyle style_of(RgbaColor colour, int size, int effect = 0) {
  qm::shared::text::TextStyle style;
  style.color = colour;
  style.size = size;
  style.effect = effect;
  return style;
}

// The font is chosen from the text as well as the requested font, so it is looked up again for
// each string.
void draw_card_text(int font, int x, int y, int w, int h, const std::string& text, RgbaColor colour, int size,
                    int effect = 0) {
  const qm::shared::text::TextStyle style = style_of(colour, size, effect);
  qm::shared::text::draw_text_in_rect(card_kit::card_font_for(font, text), x, y, w, h, text.c_str(), &style,
                                      kLeftMiddle);
}

// A whole square picture into the box; one that cannot be read draws nothing.
void draw_whole_image(qm::shared::render::IRenderer& r, const char* path, float x, float y, float size, int source,
                      RgbaColor colour) {
  std::int32_t w = 0;
  std::int32_t h = 0;
  if (!r.get_image_size(path, &w, &h) || w <= 0 || h <= 0) return;
  // The source size is capped at the picture's own size, so a 128 pixel picture with source 256 is
  // read as 128 and still fills the whole box.
  r.draw_image(path, x, y, size, size, 0, 0, std::min(source, w), std::min(source, h), &colour, false, false,
               nullptr, 0.0f, 0.0f);
}

// A kind title: profession kinds name their rank, the others their kills;
// a rank above 0 is shown after the text.
bool kind_title(int kind, int rank, CardHeaderTexts& out) {
  // A profession without a positive rank has no rank name to look up, so it takes the other branch
  // too.
  const std::string text = is_profession_title_kind(kind) && rank > 0
                               ? qm::client::get_profession_title(static_cast<std::uint8_t>(kind), rank)
                               : qm::client::get_monster_kill_title(kind);
  // An empty name leaves the output untouched, and the card then shows no title.
  if (text.empty()) return false;
  out.title = rank > 0 ? text + " Lv." + std::to_string(rank) : text;
  out.title_colour = kTitleColour;
  return true;
}

// Returns false without changing the output when there is no window, no id or no name. For the own
// card that result lets the kind title take its place.
bool achievement_title(const DialogBox_Achievements* window, std::uint16_t id, CardHeaderTexts& out) {
  if (window == nullptr || id == 0) return false;
  const char* name = window->title_name(id);
  if (name == nullptr || *name == '\0') return false;
  out.title = name;
  out.title_colour = from_argb(window->title_color(id));
  return true;
}

// Up to the first zero, never past the field.
std::string bounded_text(const std::uint8_t* bytes, std::size_t width) {
  const std::uint8_t* end = std::find(bytes, bytes + width, std::uint8_t{0});
  return std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(end - bytes));
}

}  // namespace

CardHeaderTexts DialogBox_ProfileCard::header_texts() const {
  CardHeaderTexts t;
  t.name = target_name;
  const bool own = mode != kViewOther;
  // The clamp keeps an unexpected town number inside the three rows.
  const TownLook& town = kTowns[std::clamp(owner_town(), 0, 2)];
  t.town = town.text;
  t.town_colour = town.town;
  t.name_colour = town.name;

  const DialogBox_Achievements* achievements = achievements_window();
  if (own) {
    // A worn achievement title comes before the kind title, which is worked out only when there is
    // none to show.
    if (!achievement_title(achievements, worn_achievement_id(), t) && game != nullptr) {
      const TitleState& titles = game->titles;
      const int kind = titles.active_kind;
      if (kind >= 0 && kind <= kLastTitleKind) {
        const std::int32_t counter = titles.counters[static_cast<std::size_t>(kind)];
        // The rank follows from the counter. For a profession a lower chosen level replaces it:
        // with rank 5 earned, a choice of 3 shows 3, while a choice of 7 or 0 shows 5. Rank 0
        // gives no title.
        int rank = qm::client::get_title_rank(static_cast<std::uint8_t>(kind), counter);
        // A chosen lower rank of a profession is shown; one not reached yet is not.
        if (is_profession_title_kind(kind) && titles.active_level >= 1 && titles.active_level <= rank) {
          rank = titles.active_level;
        }
        if (rank > 0) kind_title(kind, rank, t);
      }
    }
  } else {
    // Byte 39 is read as signed and decides what byte 40 means. From 0 to 76 it is a title kind
    // and byte 40 its rank; -1 means no title; -2 and below hold the high part of an achievement
    // id.
    const int code = static_cast<std::int8_t>(tags[39]);
    if (code <= -2) {
      // Byte 40 is the low part. A code of -2 covers ids 0 to 255; a code of -3 with 44 gives 1 *
      // 256 + 44 = 300. The lowest code, -128, reaches 32511, which still fits 16 bits.
      const int id = (-2 - code) * 256 + tags[40];
      achievement_title(achievements, static_cast<std::uint16_t>(id), t);
    } else if (code >= 0 && code <= kLastTitleKind) {
      kind_title(code, static_cast<std::int8_t>(tags[40]), t);
    }
  }

  std::string guild;
  int rank = -1;
  if (own) {
    if (const CPlayer* me = player()) {
      // The limit is the smaller of the field and 20 bytes, so the own name is cut as it would be
      // in the tags.
      guild = bounded_text(reinterpret_cast<const std::uint8_t*>(me->guild_name.data()),
                           std::min(me->guild_name.size(), kGuildNameBytes));
      rank = me->guild_rank;
    }
  } else {
    // The name takes bytes 41 to 60 and the rank is the signed byte 62, so a negative rank can
    // mean none.
    guild = bounded_text(tags.data() + 41, kGuildNameBytes);
    rank = static_cast<std::int8_t>(tags[62]);
  }
  if (guild.empty()) {
    t.guild = "No guild";
    t.guild_colour = kMuted;
  } else {
    // A rank outside 0 to 3 leaves the guild name alone rather than reading past the table.
    t.guild = rank >= 0 && rank <= 3 ? guild + " - " + kRankNames[rank] : guild;
    t.guild_colour = kGuildColour;
  }
  return t;
}

// Everything is placed from the portrait's corner (cx, hy), so moving one part usually means
// checking its neighbours' offsets.
void DialogBox_ProfileCard::draw_header(const CardLayout& l, bool my_card_mark) {
  auto* renderer = qm::shared::render::get_renderer();
  if (renderer == nullptr) return;
  qm::shared::render::IRenderer& r = *renderer;
  const int hy = l.panel_y + 8;
  const int cx = l.content_x;
  const int w = l.content_width;
  const RgbaColor accent = card_accent_colour();
  const int right = l.panel_x + l.panel_width;
  const int bottom = l.panel_y + l.panel_height;

  // The panel leaves the portrait's square to the medallion mask.
  card_kit::draw_fade_columns(r, l.anchored_right, l.panel_x, l.panel_width, l.panel_x, right, l.panel_y, hy);
  card_kit::draw_fade_columns(r, l.anchored_right, l.panel_x, l.panel_width, l.panel_x, cx, hy, hy + kPortraitSize);
  card_kit::draw_fade_columns(r, l.anchored_right, l.panel_x, l.panel_width, cx + kPortraitSize, right, hy,
                              hy + kPortraitSize);
  card_kit::draw_fade_columns(r, l.anchored_right, l.panel_x, l.panel_width, l.panel_x, right, hy + kPortraitSize,
                              bottom);
  // The bar starts at the portrait's centre, and its left end is later covered by the disc.
  card_kit::draw_banner_bar(r, cx + 31, hy + 14, w - 31, 26, false);

  const CardHeaderTexts texts = header_texts();
  // The text area ends at cx + w - 19 and the close disc starts at cx + w - 15, so a long name is
  // shortened 4 pixels before the disc.
  const std::string name = card_kit::fit_text_ellipsis(card_kit::kTitleFont, 14, texts.name, w - 89);
  draw_card_text(card_kit::kTitleFont, cx + 70, hy + 15, w - 89, 14, name, texts.name_colour, 14, kNameEffect);
  draw_card_text(card_kit::kCardFont, cx + 70, hy + 28, w - 89, 11, texts.town, texts.town_colour, 10);

  draw_whole_image(r, card_kit::kDiscImage, static_cast<float>(cx - 1), static_cast<float>(hy - 1), 64, 256,
                   kPortraitBack);
  draw_whole_image(r, card_kit::kBannerGlowImage, static_cast<float>(cx) + 6.2f, static_cast<float>(hy), 49.6f, 226,
                   kPortraitGlow);
  const CPlayer* me = player();
  // The own card shows what the player wears now; without a player record it falls back to the
  // stored appearance, as another player's card does.
  const std::array<std::uint8_t, 68>& look = mode != kViewOther && me != nullptr ? me->drawing : appearance;
  draw_card_portrait(game, cx, hy, kPortraitSize, body, look, 0);

  const std::vector<std::uint8_t>& mask =
      masks.medallion(kPortraitSize, cx - l.panel_x, l.panel_width, l.anchored_right);
  // Has to follow the portrait, whose square picture it trims to a circle, and come before the
  // rings, which cover the edge. The mask is built from the same panel offset, width and side as
  // the fade.
  r.draw_pixels(cx, hy, kPortraitSize, kPortraitSize, mask.data(), kPortraitSize, kPortraitSize, 0);

  RgbaColor outer = accent;
  outer.a = 0x66;
  // Each ring's radius is half its box (32, 34, 35) and the boxes grow evenly around the portrait,
  // so all three share one centre.
  r.draw_round_rect(cx - 1, hy - 1, 64, 64, 32, &kInnerRing, 1);
  r.draw_round_rect(cx - 3, hy - 3, 68, 68, 34, &kDarkRing, 2);
  r.draw_round_rect(cx - 4, hy - 4, 70, 70, 35, &outer, 1);

  const float close_x = static_cast<float>(cx + w) - 7.5f;
  const float close_y = static_cast<float>(hy) + 7.5f;
  const float dx = static_cast<float>(scaled_mouse_x()) - close_x;
  const float dy = static_cast<float>(scaled_mouse_y()) - close_y;
  card_kit::DiscButtonLook look_of_close;
  look_of_close.ring = kCloseRing;
  look_of_close.ring_width = 1;
  look_of_close.outer_width = 0;
  // Compares squared distances, which gives a round hover area without a square root.
  look_of_close.hovered = dx * dx + dy * dy <= kCloseRadius * kCloseRadius;
  look_of_close.glow_width = 6;
  look_of_close.glow = accent;
  card_kit::draw_disc_button(r, close_x, close_y, 15, look_of_close);
  card_kit::draw_tinted_icon(r, card_kit::kCloseIcon, close_x, close_y, 10,
                             look_of_close.hovered ? kWhite : kCloseIdle);

  draw_subtitle(cx + 2, hy + 68, w - 2, texts, my_card_mark);
}

// Lays the segments side by side and cuts the line at its right end. The guild text is never
// empty, so a separator after the title has something to follow it.
void DialogBox_ProfileCard::draw_subtitle(int x, int y, int width, const CardHeaderTexts& texts, bool my_card_mark) {
  std::vector<card_kit::TooltipLine> segments;
  if (!texts.title.empty()) {
    segments.push_back({texts.title, texts.title_colour});
    segments.push_back({kSeparatorText, kSeparator});
  }
  segments.push_back({texts.guild, texts.guild_colour});
  if (my_card_mark) {
    segments.push_back({kSeparatorText, kSeparator});
    segments.push_back({"My Card", kMuted});
  }
  const int end = x + width;
  int at = x;
  for (const card_kit::TooltipLine& segment : segments) {
    const int remaining = end - at;
    // Less than 9 pixels is treated as no room, and the rest of the line is dropped.
    if (remaining < 9) break;
    const int measured = card_kit::measure_card_text(card_kit::kCardFont, 10, segment.text);
    const std::string shown = measured > remaining
                                  ? card_kit::fit_text_ellipsis(card_kit::kCardFont, 10, segment.text, remaining)
                                  : segment.text;
    draw_card_text(card_kit::kCardFont, at, y, remaining, 13, shown, segment.colour, 10);
    // The position moves by the full measured width, capped at what was left. In a line of 100, a
    // title of 60 and a separator of 12 leave 28; a guild of 50 is shortened to fit, the position
    // reaches the end and the loop stops.
    at += std::min(remaining, measured);
  }
}

// Draws nothing without a game, for body 0, for a size of zero or less, or when the body's frame
// is missing.
void draw_card_portrait(CGame* game, int x, int y, int size, std::uint16_t body,
                        const std::array<std::uint8_t, 68>& appearance, int inset) {
  if (game == nullptr || body == 0 || size <= 0) return;
  const bool female = body >= 4 && body <= 6;
  qm::shared::sprite::ISprite* sheet = game->sprites.get(female ? kFemaleBody : kMaleBody);
  // Bodies 4 to 6 become frames 0 to 2 of their sheet, and 1 to 3 become 0 to 2 of the other.
  const int frame = female ? std::max(0, body - 4) : std::max(0, body - 1);
  if (!card_kit::has_frame(sheet, frame)) return;
  const qm::shared::sprite::FrameRect rect = sheet->frame_rect(frame);

  // The placement is stated for a square of 140 and scaled from there. For the header's 62, e is
  // about 0.443 and the figure's scale s about 1.188.
  const float e = static_cast<float>(size) / 140.0f;
  const float s = 2.6825f * e;
  // Finds the highest point of the figure, where a smaller pivot_y is higher. Body and headgear or
  // hair are compared, so that a tall hat lowers the figure instead of being cut off.
  float top = rect.pivot_y;
  // A signed 16-bit value with the low byte first: 0x2C and 0x01 give 300. Zero or below means
  // nothing is worn, and the hair is measured instead.
  const auto head = static_cast<std::int16_t>(appearance[30] | (appearance[31] << 8));
  if (head > 0) {
    const ItemDraw worn = game->get_item_draw(head, 0, female ? 1 : 0);
    if (card_kit::has_frame(worn.sprite, worn.frame)) {
      top = std::min(top, static_cast<float>(worn.sprite->frame_rect(worn.frame).pivot_y + 4 * (female ? 1 : 0) - 155));
    }
  } else {
    qm::shared::sprite::ISprite* hair = game->sprites.get(female ? kFemaleHair : kMaleHair);
    if (card_kit::has_frame(hair, appearance[2])) {
      top = std::min(top, static_cast<float>(hair->frame_rect(appearance[2]).pivot_y));
    }
  }
  // The figure's top at 10e below the square and its middle at the square's,
  // scaled about the draw point; the preview scales about its own origin
  // instead, so the point is moved by what that difference takes away.
  const auto fx = static_cast<float>(size) / 2.0f + static_cast<float>(x) + 2.0f * e -
                  (static_cast<float>(rect.width) / 2.0f + static_cast<float>(rect.pivot_x)) * s +
                  static_cast<float>(kPreviewOriginDx) * (1.0f - s);
  // In the header's square of 62 the figure's top lands about 4.4 pixels below y. The last term
  // vanishes at scale 1, where both ways of scaling agree.
  const auto fy = 10.0f * e + static_cast<float>(y) - top * s + static_cast<float>(kPreviewOriginDy) * (1.0f - s);

  auto* renderer = qm::shared::render::get_renderer();
  if (renderer == nullptr) return;
  // Keeps the enlarged figure inside the square, less inset on each side. The renderer is checked
  // first, so no return lies between this push and its pop.
  renderer->push_scissor(x + inset, y + inset, size - 2 * inset, size - 2 * inset);
  draw_character_preview(*game, static_cast<int>(std::lround(fx)), static_cast<int>(std::lround(fy)),
                         static_cast<std::uint8_t>(body), CharacterLook::read(std::span<const std::uint8_t>(appearance)),
                         s, 1, 1.0f);
  renderer->pop_scissor();
}
