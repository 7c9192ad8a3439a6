// Drawing the hotbar: the frame, fills and orb, sockets, texts, slots with
// their cooldowns and key caps, the buttons, the unit frame, the tooltip and
// the dragged icon.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/render/render_types.h"

namespace qm::shared::render {
class IRenderer;
}

namespace qm::hud {

struct BarPiece;
struct BarPlacement;
struct BarTexture;
class ButtonBarHost;

struct BarVertex {
  float x = 0.0f, y = 0.0f;  // screen
  float u = 0.0f, v = 0.0f;  // texture pixels
  qm::shared::render::RgbaColor colour{255, 255, 255, 255};
};

enum class BarPrimitive { kTriangleStrip, kTriangleFan };

// Where the bar's texts, vertex arrays and tooltip go; the default draws
// through the renderer and the text functions.
class BarOutput {
 public:
  virtual ~BarOutput() = default;
  // align: -1 starts at x, 0 centred on x, 1 ends at x; vertically centred on y.
  virtual void text(qm::shared::render::IRenderer& renderer, const std::string& text, float x, float y,
                    int align, int size, const qm::shared::render::RgbaColor& colour);
  virtual void vertices(qm::shared::render::IRenderer& renderer, BarPrimitive primitive,
                        const std::vector<BarVertex>& vertices, const BarTexture* texture, bool additive);
  virtual void tooltip(const std::string& text, float x, float y);
};

BarOutput& default_bar_output();

// What one frame sees of the input.
struct BarFrameInput {
  float mouse_x = -1.0f;
  float mouse_y = -1.0f;
  std::int64_t now = 0;
  bool alt_held = false;
  int press_state = 0;  // 3 while something is dragged
  int held_type = 0;    // 2 item, 3 spell, 4 bar slot
  int held_id = 0;
};

// Draws one frame and writes the bar's rectangle (x, y, w, h) and the
// screen's bottom HUD reserve; false when the bar is not in use.
bool draw_button_bar(qm::shared::render::IRenderer& renderer, ButtonBarHost& host, const BarFrameInput& in,
                     BarOutput& out, int rect_out[4]);

// a / b within 0..1; 0 when b <= 0.
float clamp_ratio(double a, double b);
void note_global_cooldown(std::int64_t now);
float global_cooldown_fraction(std::int64_t now);
void reset_global_cooldown();
// Key label of slot i (clamped to 0..9); the ten labels refresh when empty
// or older than one second.
std::string slot_key_label(const ButtonBarHost& host, int i, std::int64_t now);
void reset_slot_key_labels();

// The cooldown's dark sector over (x, y, w, h): a fan from the centre, clockwise
// from straight up; empty for nothing to draw.
std::vector<BarVertex> slot_cooldown_fan(float x, float y, float w, float h, float fraction);
// The orb's liquid as a textured strip (side -1 left half, 0 whole, 1 right).
std::vector<BarVertex> bar_orb_strip(const BarPlacement& place, const BarPiece& piece, float fraction, int side,
                                     float t);

void draw_slot_cooldown(qm::shared::render::IRenderer& renderer, BarOutput& out, float x, float y, float w,
                        float h, float fraction);
void draw_bar_orb(qm::shared::render::IRenderer& renderer, BarOutput& out, const BarPlacement& place,
                  const BarPiece& piece, float fraction, int side, float t);
void draw_unit_frame(qm::shared::render::IRenderer& renderer, ButtonBarHost& host, BarOutput& out,
                     const BarFrameInput& in);

}  // namespace qm::hud
