// The map-closed card: raised by a game master's closing of a map, drawn over
// the game screen for twelve seconds, with the map's picture or, failing
// that, the game-master logo.
#include "client/gm/notices/map_closed_notice.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/Vertex.hpp>

#include <algorithm>
#include <array>
#include <vector>

#include "client/assets/clock.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/core/map_names.h"
#include "client/gm/notices/map_notice_texts.h"
#include "client/gm/notices/minimap_picture.h"
#include "client/gm/notices/minimap_sprite.h"
#include "client/gm/notices/notice_text.h"
#include "client/media/audio_manager.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/sfml_renderer.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/skin/skin_state.h"
#include "client/ui/skin/window_skin.h"
#include "client/ui/title_text.h"
#include "client/ui/ui_theme.h"

namespace gm_notices {
namespace {

using qm::shared::render::RgbaColor;
namespace text = qm::shared::text;

// Keeps one card in a process-wide record that showing fills, drawing reads and expires, and a
// click on OK takes down. Drawing works from the back forwards: window, picture or logo,
// separator, texts, button. The picture comes from the map's minimap image, else from a frame of
// its preview sprite. Drawing and clicking compute the card's origin with the same function, so
// the button is hit where it is seen.
constexpr int kWidth = 400;
constexpr int kHeight = 186;
constexpr std::uint32_t kShownMs = 12000;
constexpr int kEffectSounds = 2;
constexpr int kRaisedSound = 27;

constexpr int kReasonWidth = 252;
// Height for the reason's lines: a step of 14 leaves room for 63 / 14 = 4 of them.
constexpr int kReasonRoom = 63;
constexpr int kOkX = 158, kOkY = 154, kOkW = 84, kOkH = 22;

constexpr std::uint8_t kCentreX = 1;
constexpr std::uint8_t kCentreBoth = 5;

constexpr RgbaColor kWhite{255, 255, 255, 255};
constexpr RgbaColor kGold{199, 167, 90, 255};
constexpr RgbaColor kSeparator{160, 130, 70, 77};
constexpr RgbaColor kTitleColour{255, 143, 124, 255};
constexpr RgbaColor kMapNameColour{216, 192, 138, 255};
constexpr RgbaColor kReasonColour{221, 211, 194, 255};
constexpr RgbaColor kFooterColour{154, 147, 135, 255};
constexpr RgbaColor kPictureShade{0, 0, 0, 200};

// The constant exists for the registration it triggers at start-up. The reset goes through the
// accessor, whose function-local static is built on first use, so the order of static
// initialisation does not matter.
[[maybe_unused]] const bool kReset =
    qm::shared::register_static_reset([] { map_closed_notice() = MapClosedNotice{}; });

struct CardOrigin {
  int x, y;
};

// Centred, then raised by 30: a logical screen of 1280 x 720 puts the card at (440, 237).
CardOrigin card_origin() {
  const auto& layout = qm::shared::render::get_screen_layout();
  return {(layout.logical_width - kWidth) / 2, (layout.logical_height - kHeight) / 2 - 30};
}

// The right and bottom edges are outside, so a rectangle of width 84 covers exactly 84 pixel
// columns.
bool inside(int x, int y, int left, int top, int w, int h) {
  return x >= left && x < left + w && y >= top && y < top + h;
}

// Cut to 32 bits to match the stored time. Unsigned subtraction stays right across the wrap: shown
// at 0xFFFFFF00 and read at 0x100 gives 512 ms.
std::uint32_t now_ms() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }

void draw_line(int font, int x, int y, const std::string& line, const RgbaColor& colour, int size) {
  text::TextStyle style;
  style.color = colour;
  style.size = size;
  text::draw_text(font, x, y, line.c_str(), &style);
}

void draw_logo(qm::shared::render::IRenderer* renderer, int cx, int cy) {
  // Art of our own set: no colour theme may recolour it.
  const RecolorScope own_colours(false);
  // 96 by 58.67 keeps the 360 by 220 proportions of the source, and the offset of 17 centres it in
  // the 102 wide picture column that starts at 14.
  renderer->draw_image(map_texts::kLogoPath, static_cast<float>(cx + 17),
                       static_cast<float>(cy) + 52.666666f, 96.0f, 58.666668f, 0, 0, 360, 220,
                       &kWhite, false, false, nullptr, 0.0f, 0.0f);
  text::TextStyle style;
  style.color = kGold;
  style.size = 9;
  text::draw_text_in_rect(-3, cx + 10, cy + 113, 110, 14, map_texts::kGameMaster, &style, kCentreX);
}

// Draws the reason's lines; answers how many were drawn and their step.
int draw_reason(int cx, int cy, const MapClosedNotice& notice, int& step) {
  const std::string shown = notice.reason.empty() ? translated_string(map_texts::kStandardReason)
                                                  : translated_string(notice.reason.c_str());
  const int font = pick_notice_font(shown, -4);
  // At least 1: a font reporting no height must not stop the layout.
  step = std::max(1, text::get_line_height(font, 10) + 1);
  const std::vector<std::string> lines = wrap_words(font, shown, kReasonWidth, 10);
  // At least one line has room, even in a font taller than the whole block. Lines beyond the room
  // are dropped without a mark.
  const int room = std::max(1, kReasonRoom / step);
  const int n = std::min(room, static_cast<int>(lines.size()));
  for (int i = 0; i < n; ++i) {
    draw_line(font, cx + 134, cy + 69 + i * step, lines[static_cast<std::size_t>(i)], kReasonColour, 10);
  }
  return n;
}

// Only draws: hover and press choose the look, while the card is closed in
// map_closed_notice_click, which uses the same button constants.
void draw_ok_button(qm::shared::render::IRenderer* renderer, int cx, int cy) {
  const int x = cx + kOkX, y = cy + kOkY;
  const bool hovered = mouse_in_rect(x, y, kOkW, kOkH);
  const bool pressed = hovered && ui_left_mouse_down();
  text::TextStyle style;
  style.color = draw_skin_button_bg(renderer, x, y, kOkW, kOkH, hovered, pressed, true, false);
  style.size = 11;
  text::draw_text_in_rect(-3, x, y, kOkW, kOkH, map_texts::kOk, &style, kCentreBoth);
}

// The picture's source: a whole minimap picture, or a frame of the map's
// preview sprite when its shape is sensible.
struct PictureSource {
  // Borrowed, not owned: the texture must outlive the draw call.
  const sf::Texture* texture = nullptr;
  sf::FloatRect rect;
};

// Only the index is used; the name buffer is there because the lookup fills one. The output is
// written only on success.
bool preview_sprite_source(CGame& game, const std::string& key, PictureSource& out) {
  char name[64] = {};
  const int index = get_builtin_map_display_name(key.c_str(), name);
  MinimapSpriteSource sprite;
  if (!minimap_sprite_source(game, index, sprite)) return false;
  out.texture = sprite.texture;
  out.rect = sf::FloatRect(sprite.left, sprite.top, sprite.width, sprite.height);
  return true;
}

// Two triangles make the rectangle, and as sf::Triangles shares no corners, two of them appear
// twice. Each screen corner is paired with the same corner of the source rectangle, in texture
// pixels.
void draw_textured_quad(sf::RenderTarget& target, const PictureSource& source, float left,
                        float top, float w, float h) {
  const sf::FloatRect& r = source.rect;
  const std::array<sf::Vertex, 6> v = {
      sf::Vertex({left, top}, sf::Color::White, {r.left, r.top}),
      sf::Vertex({left + w, top}, sf::Color::White, {r.left + r.width, r.top}),
      sf::Vertex({left, top + h}, sf::Color::White, {r.left, r.top + r.height}),
      sf::Vertex({left + w, top}, sf::Color::White, {r.left + r.width, r.top}),
      sf::Vertex({left + w, top + h}, sf::Color::White, {r.left + r.width, r.top + r.height}),
      sf::Vertex({left, top + h}, sf::Color::White, {r.left, r.top + r.height}),
  };
  sf::RenderStates states;
  states.texture = source.texture;
  target.draw(v.data(), v.size(), sf::Triangles, states);
}

// Null without a renderer, which the picture code treats as having no picture to draw.
qm::shared::render::SFMLRenderer* sfml_of(CGame& game) {
  return game.renderer != nullptr ? game.renderer->get_impl() : nullptr;
}

}  // namespace

MapClosedNotice& map_closed_notice() {
  static MapClosedNotice notice;
  return notice;
}

void show_map_closed_notice(const std::string& map_key, const std::string& reason,
                            bool sent_to_city) {
  MapClosedNotice& notice = map_closed_notice();
  notice.map_key = map_key;
  notice.reason = reason;
  notice.sent_to_city = sent_to_city;
  notice.shown = true;
  notice.shown_at_ms = now_ms();
  AudioManager::instance().play_sound(kEffectSounds, kRaisedSound, 0, 0);
}

void draw_map_closed_notice(CGame& game) {
  MapClosedNotice& notice = map_closed_notice();
  if (!notice.shown) return;
  // Checked before the renderer, so the card expires even when there is nothing to draw with. At
  // exactly 12000 ms it is still drawn.
  if (now_ms() - notice.shown_at_ms > kShownMs) {
    notice.shown = false;
    return;
  }
  qm::shared::render::IRenderer* renderer = game.renderer;
  if (renderer == nullptr) return;
  const auto [cx, cy] = card_origin();
  draw_window_body(renderer, static_cast<float>(cx), static_cast<float>(cy), kWidth, kHeight, true);
  draw_window_header(renderer, static_cast<float>(cx), static_cast<float>(cy), kWidth,
                     map_texts::kCardHeader, false, 26.0f, false, nullptr);

  // Any failure to draw the picture, including a missing render target, falls back to the logo in
  // the same column.
  if (!draw_map_closed_picture(game, static_cast<float>(cx + 14), static_cast<float>(cy + 34), 102.0f,
                               112.0f)) {
    draw_logo(renderer, cx, cy);
  }
  renderer->fill_rect(cx + 122, cy + 32, 1, 116, &kSeparator);

  const std::string title =
      to_upper_title(notice.sent_to_city ? map_texts::kTitleSentAway : map_texts::kTitleStaying);
  draw_line(pick_notice_font(title, -3), cx + 134, cy + 34, title, kTitleColour, 12);

  // Zeroed first, so an empty first character means no name was found and the map's key is shown
  // instead.
  char display[64] = {};
  game.get_map_display_name(notice.map_key.c_str(), display);
  const std::string map_name = to_upper_title(display[0] != '\0' ? display : notice.map_key.c_str());
  draw_line(pick_notice_font(map_name, -3), cx + 134, cy + 53, map_name, kMapNameColour, 9);

  int step = 1;
  const int n = draw_reason(cx, cy, notice, step);
  const std::string footer = translated_string(notice.sent_to_city ? map_texts::kFooterSentAway
                                                                   : map_texts::kFooterStaying);
  // The footer follows the last reason line: two lines at a step of 14 put it at 69 + 28 + 3 = 100
  // below the card's top. The limit of 136 matters only for a step larger than the reason's room,
  // and keeps the footer above the button at 154.
  draw_line(pick_notice_font(footer, -4), cx + 134, std::min(cy + 69 + n * step + 3, cy + 136),
            footer, kFooterColour, 9);

  draw_ok_button(renderer, cx, cy);
}

bool draw_map_closed_picture(CGame& game, float x, float y, float width, float height) {
  qm::shared::render::SFMLRenderer* sfml = sfml_of(game);
  if (sfml == nullptr || sfml->current_target() == nullptr) return false;
  // The key comes from the card's record, not from the caller, so the record must be filled before
  // this is called.
  const std::string& key = map_closed_notice().map_key;
  PictureSource source;
  if (const sf::Texture* picture = load_minimap_picture(key)) {
    source.texture = picture;
    source.rect = sf::FloatRect(0.0f, 0.0f, static_cast<float>(picture->getSize().x),
                                static_cast<float>(picture->getSize().y));
  } else if (!preview_sprite_source(game, key, source)) {
    return false;
  }
  // Refuses a zero size, which would divide by zero below; written as a negated comparison, it
  // also refuses NaN.
  if (!(source.rect.width > 0.0f) || !(source.rect.height > 0.0f)) return false;

  // The smaller ratio fits the whole picture without distortion: 256 x 256 in a 102 x 112 box
  // scales by 102 / 256 to 102 x 102, with 5 left above and below.
  const float scale = std::min(height / source.rect.height, width / source.rect.width);
  const float dw = scale * source.rect.width;
  const float dh = scale * source.rect.height;
  const float left = x + (width - dw) / 2.0f;
  const float top = y + (height - dh) / 2.0f;
  const int il = static_cast<int>(left), it = static_cast<int>(top);
  const int iw = static_cast<int>(dw), ih = static_cast<int>(dh);

  game.renderer->fill_rect(il - 2, it - 2, iw + 4, ih + 4, &kPictureShade);
  if (dw > 0.0f && dh > 0.0f) {
    // Asked again: the shade must reach the target before the picture does.
    if (sf::RenderTarget* target = sfml->current_target()) draw_textured_quad(*target, source, left, top, dw, dh);
  }
  // The outlines come after the picture so that its edges cannot cover them; the separator tone
  // lies just inside the gold one.
  game.renderer->draw_rect(il - 1, it - 1, iw + 2, ih + 2, &kSeparator, 1);
  game.renderer->draw_rect(il - 2, it - 2, iw + 4, ih + 4, &kGold, 1);
  return true;
}

bool map_closed_notice_click(int x, int y) {
  MapClosedNotice& notice = map_closed_notice();
  if (!notice.shown) return false;
  const auto [cx, cy] = card_origin();
  // Clicks beside the card are not taken, so the caller can still use them.
  if (!inside(x, y, cx, cy, kWidth, kHeight)) return false;
  // Only OK hides the card, but a click anywhere on it returns true, so the caller can keep it
  // from what lies beneath.
  if (inside(x, y, cx + kOkX, cy + kOkY, kOkW, kOkH)) notice.shown = false;
  return true;
}

}  // namespace gm_notices
