// The paper doll: one figure built from the worn-look block, layer by layer
// in a fixed order, placed so that (x, y) is its horizontal centre and foot
// line whatever the scale.
#include "client/ui/frontend/character_preview_doll.h"

#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "client/assets/null_sprite.h"
#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/render/renderer.h"
#include "client/ui/char_info.h"
#include "client/base/logger.h"

namespace sprite = qm::shared::sprite;

namespace qm::client::doll {

namespace {

constexpr std::uint64_t kMaleBody = 200;
constexpr std::uint64_t kFemaleBody = 240;
constexpr std::uint64_t kMaleUnderwear = 219;
constexpr std::uint64_t kFemaleUnderwear = 259;
constexpr std::uint64_t kMaleHair = 218;
constexpr std::uint64_t kFemaleHair = 258;

constexpr std::size_t kUnderwearByte = 0;
constexpr std::size_t kHairColourByte = 1;
constexpr std::size_t kHairStyleByte = 2;
constexpr std::size_t kFirstEntry = 28;
constexpr std::size_t kEntryBytes = 4;
constexpr std::uint16_t kHiddenBit = 0x8000;
constexpr std::uint8_t kFirstTint = 1;
constexpr std::uint8_t kLastTint = 31;

// Colour byte of each equipment entry E0..E7.
constexpr std::array<std::size_t, 8> kColourByte = {17, 12, 14, 15, 16, 10, 11, 13};

enum class Layer { equipment, body, underwear, hair };

// Offsets are in unscaled sprite pixels and differ by gender; draw_preview_layer multiplies them
// by the figure's scale.
struct Step {
  Layer layer;
  int entry;  // equipment entries only
  int male_dx, male_dy;
  int female_dx, female_dy;
};

// Back to front: the back piece behind the body, the hair under every worn
// piece, the hand-held pieces and the head piece last.
constexpr std::array<Step, 11> kSteps = {{
    {Layer::equipment, 7, -130, -153, -126, -147},
    {Layer::body, -1, 0, 0, 0, 0},
    {Layer::underwear, -1, 0, 0, 0, 0},
    {Layer::hair, -1, 0, 0, 0, 0},
    {Layer::equipment, 3, 0, 0, 0, 0},
    {Layer::equipment, 2, 0, 0, 0, 0},
    {Layer::equipment, 4, 0, 0, 0, 0},
    {Layer::equipment, 1, 0, 0, 0, 0},
    {Layer::equipment, 6, -81, -120, -87, -115},
    {Layer::equipment, 5, -114, -104, -111, -99},
    {Layer::equipment, 0, -99, -155, -99, -151},
}};

struct Entry {
  std::int16_t item = 0;
  std::uint16_t display = 0;
};

// Entries are four bytes, little-endian: the item number, then the display word. Entry 7 starts at
// 28 + 7 * 4 = 56. An empty slot's 0xFFFF0000 reads as item 0 and display 0xFFFF, which
// draw_preview_equipment skips.
Entry read_entry(const std::uint8_t* look, int entry) {
  const std::uint8_t* at = look + kFirstEntry + static_cast<std::size_t>(entry) * kEntryBytes;
  Entry out;
  out.item = static_cast<std::int16_t>(static_cast<std::uint16_t>(at[0] | (at[1] << 8)));
  out.display = static_cast<std::uint16_t>(at[2] | (at[3] << 8));
  return out;
}

Tint palette_tint(const CGame& game, std::uint8_t index) {
  const auto& entry = game.palette[index];
  return Tint{true, entry[0], entry[1], entry[2]};
}

sprite::ISprite* table_sheet(const CGame& game, std::uint64_t key) { return game.sprites.get(key); }

// Keeps a cast to int defined when a caller hands in an absurd factor.
int rounded(double value) {
  if (!std::isfinite(value) || value > 1.0e8 || value < -1.0e8) return 0;
  return static_cast<int>(std::lround(value));
}

}  // namespace

// The box height is made to equal kCropShare of the padded figure, so the figure is larger than
// its box. A 100-high box and an 83-high frame give 100 / (100 * 0.3), about 3.33.
double crop_scale(int size, int frame_height) {
  return static_cast<double>(size) / ((frame_height + kFigureHeadroom) * kCropShare);
}

// Returns the full scaled height of the padded figure. With the scale of 3.33 for an 83-high frame
// the drop is 333, which puts the feet far below a 100-high box and leaves the head and shoulders
// inside it. Absurd or non-finite products give 0 instead of an undefined cast.
int crop_foot_drop(double scale, int frame_height) {
  const double drop = scale * (frame_height + kFigureHeadroom);
  if (!std::isfinite(drop) || drop > 1.0e8 || drop < -1.0e8) return 0;
  return static_cast<int>(drop);
}

void draw_preview_layer(sprite::ISprite* sheet, int frame, int dx, int dy, const Tint& tint,
                        const Placement& at) {
  if (sheet == nullptr) return;
  const sprite::FrameRect rect = sheet->frame_rect(frame);
  const double s = at.scale;
  // The pivot correction is zero at scale 1 and grows with the scale, which keeps layers with
  // different pivots aligned. At scale 2, a pivot of -20 and a dx of 5 shift x by -20 + 10 = -10.
  const int x = at.origin_x + rounded((s - 1.0) * rect.pivot_x + dx * s);
  const int y = at.origin_y + rounded((s - 1.0) * rect.pivot_y + dy * s);
  sprite::SpriteDrawParams params;
  params.scale = at.scale;
  // Smoothing is asked for only when the sprite is enlarged; at scale 1 or below it stays off.
  params.smooth = at.scale > 1.0f;
  if (tint.on) {
    params.tint = true;
    params.tint_r = tint.r;
    params.tint_g = tint.g;
    params.tint_b = tint.b;
  }
  sheet->draw(x, y, frame, &params);
}

void draw_preview_equipment(const CGame& game, const Placement& at, bool female,
                            std::int16_t item, std::uint16_t display, int dx, int dy,
                            std::uint8_t colour) {
  if (item <= 0 || (display & kHiddenBit) != 0) return;
  const ItemDraw look = game.get_item_draw(static_cast<std::int16_t>(display), 0, female ? 1 : 0);
  if (look.sprite == nullptr || sprite::NullSprite::is_stand_in(look.sprite)) return;
  // Colour 0 and values above 31 leave the piece in its own colours, and the palette is not read
  // for them.
  const Tint tint =
      colour >= kFirstTint && colour <= kLastTint ? palette_tint(game, colour) : Tint{};
  draw_preview_layer(look.sprite, look.frame, dx, dy, tint, at);
}

}  // namespace qm::client::doll

// Every false return comes before the first layer is drawn, so a failed call leaves no partial
// figure. True means the body frame was usable; other layers may still have been skipped.
bool CGame::draw_character_preview(int gender, int appearance, const std::uint8_t* look, int x,
                                   int y, int size, float scale) {
  using namespace qm::client::doll;
  if (look == nullptr) {
    qm::logger::write(0, qm::logger::warn, "draw_character_preview: no look block");
    return false;
  }
  // Any gender other than 2 is drawn with the male sheets here; callers that must reject empty
  // slots check the gender first, as the clipped version does.
  const bool female = gender == 2;
  sprite::ISprite* body = table_sheet(*this, female ? kFemaleBody : kMaleBody);
  if (body == nullptr) return false;
  // Appearances 1 to 3 map to frames 0 to 2; any other value falls back to frame 0.
  const int body_frame = appearance >= 1 && appearance <= 3 ? appearance - 1 : 0;
  const sprite::FrameRect rect = body->frame_rect(body_frame);
  if (rect.width == 0 || rect.height == 0) return false;

  double s = scale;
  // A positive size replaces the given scale and changes the meaning of y: it comes in as the top
  // of the portrait box and is moved down to the foot line. With size 0, y is already the foot
  // line.
  if (size > 0) {
    s = crop_scale(size, rect.height);
    y += crop_foot_drop(s, rect.height);
  }
  if (!std::isfinite(s)) return false;
  Placement at;
  at.scale = static_cast<float>(s);
  // Works back from the centre and foot line to the origin. For scale 2, width 40 and pivot_x -20
  // the horizontal shift is (20 - 20) * 2 = 0; height 80 and pivot_y -70 raise the origin by 20.
  at.origin_x = x - rounded((rect.width * 0.5 + rect.pivot_x) * s);
  at.origin_y = y - rounded((rect.pivot_y + rect.height) * s);

  // Read before the loop because the hair step runs long before entry 0, the head piece, is
  // reached. The item number alone decides, not the display word.
  const bool head_covered = read_entry(look, 0).item >= 1;
  for (const Step& step : kSteps) {
    const int dx = female ? step.female_dx : step.male_dx;
    const int dy = female ? step.female_dy : step.male_dy;
    switch (step.layer) {
      case Layer::equipment: {
        const Entry entry = read_entry(look, step.entry);
        draw_preview_equipment(*this, at, female, entry.item, entry.display, dx, dy,
                               look[kColourByte[static_cast<std::size_t>(step.entry)]]);
        break;
      }
      case Layer::body:
        draw_preview_layer(body, body_frame, dx, dy, Tint{}, at);
        break;
      case Layer::underwear:
        draw_preview_layer(table_sheet(*this, female ? kFemaleUnderwear : kMaleUnderwear),
                           look[kUnderwearByte], dx, dy, Tint{}, at);
        break;
      case Layer::hair:
        if (head_covered) break;
        draw_preview_layer(table_sheet(*this, female ? kFemaleHair : kMaleHair),
                           look[kHairStyleByte], dx, dy, palette_tint(*this, look[kHairColourByte]),
                           at);
        break;
    }
  }
  return true;
}

bool CGame::draw_character_preview(const CCharInfo& info, int x, int y, int size, float scale) {
  return draw_character_preview(info.gender, info.appearance, info.look.data(), x, y, size, scale);
}

bool CGame::draw_character_preview_clipped(int gender, int appearance, const std::uint8_t* look,
                                           int x, int y, int w, int h) {
  // Rejects an empty slot, whose gender is 0, before any clip state is touched.
  if (gender != 1 && gender != 2) return false;
  if (renderer == nullptr) return draw_character_preview(gender, appearance, look, x + w / 2, y, h, 1.0f);
  // The clip rectangle bounds pixel drawing, the scissor the sprite batches;
  // the portrait needs both, and the caller's clip comes back afterwards.
  const qm::shared::render::IntRect previous = renderer->get_clip_rect();
  renderer->set_clip_rect(x, y, w, h);
  renderer->push_scissor(x, y, w, h);
  // The box height is passed as size, so the crop scale applies and the 1.0 factor is ignored for
  // a positive h. The result is stored rather than returned at once, because the scissor and clip
  // must be restored even when nothing was drawn.
  const bool drawn = draw_character_preview(gender, appearance, look, x + w / 2, y, h, 1.0f);
  renderer->pop_scissor();
  renderer->set_clip_rect(previous.x, previous.y, previous.width, previous.height);
  return drawn;
}

bool CGame::draw_character_preview_clipped(const CCharInfo& info, int x, int y, int w, int h) {
  return draw_character_preview_clipped(info.gender, info.appearance, info.look.data(), x, y, w, h);
}

void CGame::build_appearance(int x, int y, float scale) {
  // Without a record of its own the preview figure is the standing one the
  // other screens fill; no map cell, no shadow.
  draw_character_preview(0, 0, x, y, 0, 0, 0, scale);
}
