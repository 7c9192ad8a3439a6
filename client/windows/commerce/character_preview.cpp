// The trade window's standing figures: body, two look layers and eight worn
// pieces from a trader's appearance record, tinted from the palette, scaled
// about one point and darkened by a factor.
#include "client/windows/commerce/character_preview.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_set>

#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/base/logger.h"
#include "client/core/game.h"
#include "client/windows/commerce/character_preview_texts.h"
#include "client/windows/items/custom_dye.h"

namespace {

namespace sprite = qm::shared::sprite;

constexpr std::size_t kFirstColourByte = CharacterLook::kFirstColourByte;
constexpr std::size_t kFirstDyeByte = CharacterLook::kFirstDyeByte;
constexpr std::size_t kFirstDisplayIdByte = CharacterLook::kFirstDisplayIdByte;
constexpr std::size_t kDisplayIdStride = CharacterLook::kDisplayIdStride;

// The figure's layers sit relative to this point below and left of the anchor.
constexpr int kPivotDx = kPreviewOriginDx;
constexpr int kPivotDy = kPreviewOriginDy;

struct SheetSet {
  std::uint64_t body;
  std::uint64_t layer_a;
  std::uint64_t layer_b;
  int first_body_type;
};
constexpr SheetSet kFirstSet{200, 218, 219, 1};
constexpr SheetSet kFemaleSet{240, 258, 259, 4};
constexpr int kLastBodyType = 6;

// One worn piece, by the record's byte offsets, with its place from the
// pivot for each sheet set.
struct EquipmentLayer {
  std::size_t display_id_byte;
  std::size_t colour_byte;
  std::size_t dye_byte;
  int dx, dy;
  int female_dx, female_dy;
};
constexpr EquipmentLayer kEquipmentLayers[CharacterLook::kEquipment] = {
    {58, 13, 21, 41, 108, 45, 114},   {42, 15, 23, 171, 261, 171, 261}, {38, 14, 22, 171, 261, 171, 261},
    {46, 16, 24, 171, 261, 171, 261}, {34, 12, 20, 171, 261, 171, 261}, {54, 11, 19, 90, 141, 84, 146},
    {50, 10, 18, 57, 157, 60, 162},   {30, 17, 25, 72, 106, 72, 110},
};
// Display id 30 is the head piece, which covers layer A.
constexpr std::size_t kHeadPiece = 0;

constexpr int kWornAtlas = 0;

// A scaled position this far out is off any screen; beyond it the rounding
// would leave the integer range.
constexpr double kFarthestPosition = 1 << 24;

void log_error(const std::string& line) {
  if (qm::logger::is_enabled(qm::logger::error)) qm::logger::write(0, qm::logger::error, line);
}

// The figure is drawn every frame: each bad value is reported once per run.
void report_once(std::uint64_t key, const std::string& line) {
  static std::unordered_set<std::uint64_t> reported;
  if (reported.insert(key).second) log_error(line);
}

enum ReportKind : std::uint64_t { kBodyReport = 1, kFrameReport = 2, kScaleReport = 3, kFactorReport = 4 };

std::uint64_t report_key(ReportKind kind, std::int64_t a = 0, int b = 0) {
  return (static_cast<std::uint64_t>(kind) << 56) ^ (static_cast<std::uint64_t>(a & 0xFFFFFFFFFF) << 16) ^
         static_cast<std::uint16_t>(b);
}

std::int16_t tint_component(std::uint8_t value, float factor) {
  return static_cast<std::int16_t>(std::lround(static_cast<double>(value) * factor));
}

class FigureDrawer {
 public:
  FigureDrawer(const CGame& game, int x, int y, float scale, std::uint8_t draw_flag, float colour_factor)
      : game_(game), x_(x), y_(y), scale_(scale), smooth_(draw_flag != 0), factor_(colour_factor) {
    if (factor_ < 1.0f) {
      const auto grey = tint_component(255, factor_);
      base_.tint = true;
      base_.tint_r = base_.tint_g = base_.tint_b = grey;
    }
  }

  const sprite::SpriteDrawParams& base() const { return base_; }

  sprite::SpriteDrawParams tinted(std::uint8_t colour) const {
    sprite::SpriteDrawParams params;
    params.tint = true;
    const auto& entry = game_.palette[colour];
    params.tint_r = tint_component(entry[0], factor_);
    params.tint_g = tint_component(entry[1], factor_);
    params.tint_b = tint_component(entry[2], factor_);
    return params;
  }

  sprite::SpriteDrawParams dyed(std::uint8_t colour, std::uint8_t dye) const {
    sprite::SpriteDrawParams params = tinted(colour);
    const auto& entry = game_.palette[dye];
    // The second tint only shows through the two-colour dye.
    params.dye = true;
    params.gradient_dye = true;
    params.dye2_r = tint_component(entry[0], factor_);
    params.dye2_g = tint_component(entry[1], factor_);
    params.dye2_b = tint_component(entry[2], factor_);
    apply_custom_dye(params, dye);
    return params;
  }

  void place_sheet(std::uint64_t number, int frame, int px, int py, const sprite::SpriteDrawParams& params) const {
    place(game_.sprites.get(number), static_cast<std::int64_t>(number), frame, px, py, params);
  }

  // `source` names the layer in the log when its frame is missing.
  void place(sprite::ISprite* sheet, std::int64_t source, int frame, int px, int py,
             sprite::SpriteDrawParams params) const {
    if (sheet == nullptr) return;
    const int frames = sheet->frame_count();
    if (frame < 0 || frame >= frames) {
      // A sheet without frames was reported by whoever failed to make it.
      if (frames > 0) {
        report_once(report_key(kFrameReport, source, frame),
                    character_preview_text::missing_frame(source, frame, frames));
      }
      return;
    }
    if (scale_ == 1.0f) {
      sheet->draw(px, py, frame, &params);
      return;
    }
    // The frame's own offset is scaled with the rest, so the sheet must not
    // add it a second time.
    const sprite::FrameRect rect = sheet->frame_rect(frame);
    params.scale = scale_;
    params.ignore_pivot = true;
    if (smooth_) params.smooth = true;
    const int ax = x_ - kPivotDx;
    const int ay = y_ - kPivotDy;
    const double sx = static_cast<double>(rect.pivot_x + px - ax) * scale_ + ax;
    const double sy = static_cast<double>(rect.pivot_y + py - ay) * scale_ + ay;
    if (std::fabs(sx) > kFarthestPosition || std::fabs(sy) > kFarthestPosition) return;
    sheet->draw(static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy)), frame, &params);
  }

 private:
  const CGame& game_;
  int x_;
  int y_;
  float scale_;
  bool smooth_;
  float factor_;
  sprite::SpriteDrawParams base_;
};

// Full colour is 1; a factor outside 0..1 (or not a number) is a caller's
// fault and draws as the nearest sound value.
float sound_factor(float factor) {
  if (factor >= 0.0f && factor <= 1.0f) return factor;
  report_once(report_key(kFactorReport), character_preview_text::kBadColourFactor);
  return factor < 0.0f ? 0.0f : 1.0f;
}

}  // namespace

void draw_character_preview(const CGame& game, int x, int y, std::uint8_t body_type, const CharacterLook& look,
                            float scale, std::uint8_t draw_flag, float colour_factor) {
  if (body_type == 0) return;
  if (body_type > kLastBodyType) {
    report_once(report_key(kBodyReport, body_type), character_preview_text::unknown_body(body_type));
    return;
  }
  if (!std::isfinite(scale) || scale <= 0.0f) {
    report_once(report_key(kScaleReport), character_preview_text::kBadScale);
    return;
  }
  const bool female = body_type >= kFemaleSet.first_body_type;
  const SheetSet& set = female ? kFemaleSet : kFirstSet;
  const FigureDrawer figure(game, x, y, scale, draw_flag, sound_factor(colour_factor));

  figure.place_sheet(set.body, body_type - set.first_body_type, x, y, figure.base());
  if (look.display_ids[kHeadPiece] <= 0) {
    figure.place_sheet(set.layer_a, look.layer_a_frame, x, y, figure.tinted(look.layer_a_colour));
  }
  figure.place_sheet(set.layer_b, look.layer_b_frame, x, y, figure.base());

  for (const EquipmentLayer& layer : kEquipmentLayers) {
    const std::size_t entry = (layer.display_id_byte - kFirstDisplayIdByte) / kDisplayIdStride;
    const std::int16_t display_id = look.display_ids[entry];
    if (display_id <= 0) continue;
    const ItemDraw picture = game.get_item_draw(display_id, kWornAtlas, female ? 1 : 0);
    const std::uint8_t colour = look.colours[layer.colour_byte - kFirstColourByte];
    const std::uint8_t dye = look.dyes[layer.dye_byte - kFirstDyeByte];
    const sprite::SpriteDrawParams params =
        colour == 0 ? figure.base() : (dye == 0 ? figure.tinted(colour) : figure.dyed(colour, dye));
    const int px = x - kPivotDx + (female ? layer.female_dx : layer.dx);
    const int py = y - kPivotDy + (female ? layer.female_dy : layer.dy);
    figure.place(picture.sprite, -1 - display_id, picture.frame, px, py, params);
  }
}
