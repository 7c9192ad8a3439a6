/*
 * Shows the measured frame rate with an offer of a lower graphics preset, and applies that preset
 * if the player says yes. The rate and the preset come from the watchdog and are asked for again
 * at each draw and click, so the window stores neither. Both on_click and on_disable end in
 * mark_gfx_hint_done, which saves a flag in the shared config. Texts go through gfx_hint_tr, which
 * follows the language setting.
 */
#include "client/windows/social/dialog_box_gfx_hint.h"

#include <algorithm>
#include <string>

#include "client/core/settings/config_manager.h"
#include "client/render/backend.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/npc/service_window_draw.h"
#include "client/windows/options/tr.h"
#include "client/windows/social/gfx_hint_texts.h"
#include "client/windows/social/gfx_watchdog.h"

namespace {

using qm::shared::render::IntRect;
using qm::shared::render::RgbaColor;
namespace t = gfx_hint_text;

constexpr int kHeaderH = 29;
constexpr int kLineH = 15;
constexpr char kLoweredColour = 10;
constexpr RgbaColor kSlowColour{180, 180, 200, 255};
constexpr RgbaColor kOfferColour{200, 168, 55, 255};
constexpr RgbaColor kNoteColour{130, 130, 145, 255};

const char* say(const t::Pair& p) { return gfx_hint_tr(p.english, p.spanish); }

// The clamp keeps the index within 0 to 3 whatever the watchdog returns: -1 reads entry 0 and 7
// reads entry 3.
const char* preset_name(int preset) {
  const int i = std::clamp(preset, 0, 3);
  return ConfigManager::get().display.language == 1 ? t::kPresetNamesSpanish[i] : t::kPresetNames[i];
}

void centred_line(int x, int y, const std::string& text, const RgbaColor& colour) {
  qm::shared::text::TextStyle style;
  style.color = colour;
  style.opacity = 1.0f;
  qm::shared::text::draw_text_in_rect(0, x, y, DialogBox_GfxHint::kWidth, kLineH, text.c_str(), &style, 1 | 4);
}

// Saved at once: the offer must not come back after a crash or a quit.
void mark_gfx_hint_done() {
  ConfigManager& config = ConfigManager::get();
  // An answer marks the offer done before the window closes, and on_disable marks it again. This
  // return spares the second write of the config.
  if (config.display.gfxHintDone) return;
  config.display.gfxHintDone = true;
  config.dirty = true;
  config.save();
}

}  // namespace

// The lookup wins when it has a translation. Only a null result falls back to the language
// setting, where 1 picks the Spanish text and any other value the English one.
const char* gfx_hint_tr(const char* english, const char* spanish) {
  if (const char* translated = tr(english)) return translated;
  return ConfigManager::get().display.language == 1 ? spanish : english;
}

DialogBox_GfxHint::DialogBox_GfxHint(CGame* owner) : IDialogBox(kId, owner) { set_rect(kX, kY, kWidth, kHeight); }

void DialogBox_GfxHint::on_draw() {
  auto* renderer = qm::shared::render::get_renderer();
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  draw_window_body(renderer, x, y, kWidth, kHeight, true);
  draw_window_header(renderer, x, y, kWidth, say(t::kTitle),
                     service_draw::hit(*this, window_close_button_rect(kWidth, kHeaderH), mx, my), kHeaderH, true,
                     nullptr);
  centred_line(x, y + 44, std::string(say(t::kSlow)) + " (" + std::to_string(gfx_last_fps()) + " FPS).", kSlowColour);
  centred_line(x, y + 63, std::string(say(t::kLower)) + " " + preset_name(gfx_offered_preset()) + "?", kOfferColour);
  centred_line(x, y + 86, say(t::kChangeLater), kNoteColour);
  service_draw::button(*this, {kYesX, kButtonY, kButtonW, kButtonH}, say(t::kYes), mx, my);
  service_draw::button(*this, {kNoX, kButtonY, kButtonW, kButtonH}, say(t::kNo), mx, my);
}

bool DialogBox_GfxHint::on_click() {
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  const bool yes = service_draw::hit(*this, {kYesX, kButtonY, kButtonW, kButtonH}, mx, my);
  const bool no = service_draw::hit(*this, {kNoX, kButtonY, kButtonW, kButtonH}, mx, my) ||
                  service_draw::hit(*this, window_close_button_rect(kWidth, kHeaderH), mx, my);
  // A click elsewhere is no answer: it returns unhandled and the offer stays open.
  if (!yes && !no) return false;
  ConfigManager& config = ConfigManager::get();
  if (yes) {
    const int offered = gfx_offered_preset();
    // A negative value means there is no preset to apply, so the graphics settings are left as
    // they are.
    if (offered >= 0) config.apply_graphics_preset(offered);
    add_event_message(say(t::kLowered), kLoweredColour, true);
  }
  // Runs after the preset is applied, so any save made here happens with the new settings in
  // place.
  mark_gfx_hint_done();
  service_draw::click_sound();
  close();
  return true;
}

bool DialogBox_GfxHint::on_disable() {
  mark_gfx_hint_done();
  return true;
}
