// A game, a player record and a full window manager over recording fonts and
// a recording renderer, with the clock and the mouse in the test's hands: the
// death screen, the battle warning and the bottom-right prompts run on it.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/settings/config_manager.h"
#include "client/media/audio_manager.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/color_rules.h"
#include "client/render/input.h"
#include "client/render/screen_layout.h"
#include "client/render/text/bitmap_font.h"
#include "client/render/text/font_table.h"
#include "client/render/text/text_renderer.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/ui_theme.h"
#include "client/world/player/player_record.h"
#include "tests/client/game_fixture.h"
#include "tests/support/recording_backend.h"

namespace qm::test {

// Replaces the renderer, the fonts, the clock and the mouse with recording or settable ones, so
// that window tests can read back what was drawn. The fonts and the renderer write into the
// fixture's two lists, and a call to frame() updates the windows, empties the lists and draws,
// which leaves one frame's output to inspect. Much of the set-up goes into process-wide hooks that
// hold bare pointers to fixture members, so TearDown has to unhook them before the members die.
struct Fill {
  int x, y, w, h;
  qm::shared::render::RgbaColor colour;
};

class FillRecorder : public RecordingRenderer {
 public:
  explicit FillRecorder(std::vector<Fill>* fills)
      : RecordingRenderer(std::make_shared<CallRecord>()), fills_(fills) {}
  void fill_rect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                 const qm::shared::render::RgbaColor* colour) override {
    // A null colour is recorded as a default RgbaColor, so a fill without a colour still shows up
    // in the list.
    fills_->push_back({x, y, w, h, colour != nullptr ? *colour : qm::shared::render::RgbaColor{}});
  }

 private:
  // Not owned; the fixture's list must live as long as the renderer does.
  std::vector<Fill>* fills_;
};

// One recorded text call. Width, height and flags are -1 when the call had no rectangle, which
// tells a plain draw from one in a rectangle.
struct Text {
  int font;
  int x, y, w, h;
  std::string text;
  qm::shared::render::RgbaColor colour;
  int flags;
  int size;
  float opacity;  // the global opacity while it was drawn
};

// A TrueType face whose letters are half the size wide and whose lines are
// the size high (10 when no size is given).
class HalfSizeFont : public qm::shared::text::ITextRenderer {
 public:
  HalfSizeFont(int font, std::vector<Text>* drawn) : font_(font), drawn_(drawn) {}
  // Zero and negative sizes fall back to 10, for measuring as well as for the line height, so both
  // agree on the same text.
  static int size_or_default(int size) { return size > 0 ? size : 10; }
  bool load_font(const char*) override { return true; }
  bool load_font_by_name(const char*) override { return true; }
  void set_default_size(int) override {}
  void set_hinting(bool) override {}
  void set_hd_mode(bool) override {}
  bool is_loaded() const override { return true; }
  qm::shared::text::TextSize measure(const char* text, int size, bool) override {
    const int s = size_or_default(size);
    // The product is halved last, so an odd size loses at most half a pixel over the whole text: 7
    // bytes at size 15 give 105 / 2 = 52, not 7 x 7 = 49.
    return {static_cast<std::int32_t>(std::strlen(text)) * s / 2, s};
  }
  // Everything fits, whatever the width, so text is not shortened and tests can look for whole
  // strings.
  int fit_chars(const char* text, int, int) override { return static_cast<int>(std::strlen(text)); }
  int get_line_height(int size) override { return size_or_default(size); }
  void draw(int x, int y, const char* text, const qm::shared::text::RgbaColor* c, int size,
            bool) override {
    drawn_->push_back({font_, x, y, -1, -1, text, *c, -1, size, qm::shared::render::ui_opacity});
  }
  void draw_in_rect(int x, int y, int w, int h, const char* text,
                    const qm::shared::text::RgbaColor* c, std::uint8_t flags, int size,
                    bool) override {
    drawn_->push_back({font_, x, y, w, h, text, *c, flags, size, qm::shared::render::ui_opacity});
  }
  void batch_begin() override {}
  void batch_end() override {}

 private:
  int font_;
  std::vector<Text>* drawn_;
};

// Bitmap font 1: 6 pixels a byte, 16 high.
class SixPixelBitmapFont : public qm::shared::text::IBitmapFont {
 public:
  explicit SixPixelBitmapFont(std::vector<Text>* drawn) : drawn_(drawn) {}
  int text_width(const char* text) const override {
    return static_cast<int>(std::strlen(text)) * 6;
  }
  int char_width(char) const override { return 6; }
  void draw(int x, int y, const char* text,
            const qm::shared::text::BitmapGlyphParams* p) override {
    const qm::shared::render::RgbaColor c{static_cast<std::uint8_t>(p->red),
                                          static_cast<std::uint8_t>(p->green),
                                          static_cast<std::uint8_t>(p->blue), 255};
    // Recorded as font 1 with size 0. The opacity field takes the alpha of the glyph parameters
    // here, not the global opacity that the TrueType fake stores.
    drawn_->push_back({1, x, y, -1, -1, text, c, -1, 0, p->alpha});
  }
  // Records nothing, so text drawn this way is not found by texts().
  void draw_centered(int, int, int, const char*, const qm::shared::text::BitmapGlyphParams*) override {}

 private:
  std::vector<Text>* drawn_;
};

// Hands out the fixed-width font for whatever source, range or metrics it is asked for, which is
// why the fixture can register font 1 with a null glyph source.
class SixPixelFactory : public qm::shared::text::BitmapFontFactory {
 public:
  explicit SixPixelFactory(std::vector<Text>* drawn) : drawn_(drawn) {}
  std::unique_ptr<qm::shared::text::IBitmapFont> create_font(
      qm::shared::text::BitmapGlyphSource*, std::uint8_t, std::uint8_t, int,
      const qm::shared::text::BitmapFontMetrics&) override {
    return std::make_unique<SixPixelBitmapFont>(drawn_);
  }
  std::unique_ptr<qm::shared::text::IBitmapFont> create_font_fixed(
      qm::shared::text::BitmapGlyphSource*, std::uint8_t, std::uint8_t, int) override {
    return std::make_unique<SixPixelBitmapFont>(drawn_);
  }

 private:
  std::vector<Text>* drawn_;
};

class StatusWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace render = qm::shared::render;
    namespace text = qm::shared::text;
    // The source reads the member at each call, so a test moves time by assigning to now. It
    // captures this and is therefore replaced in TearDown.
    qm::shared::set_time_ms_source([this]() -> std::int64_t { return now; });
    render::install_input_without_window();
    mouse(0, 0);
    render::get_input()->feed_key_up(9);
    render::get_screen_layout() = render::ScreenLayout{};
    auto* fills_out = &fills;
    // The maker has to be in place before create_renderer, which uses it to build the recorder.
    render::install_renderer_maker(
        [fills_out] { return std::make_unique<FillRecorder>(fills_out); });
    ASSERT_TRUE(render::create_renderer(0));
    text::set_default_text_renderer(&default_font);
    // This face is registered in slot 1 but records itself as -2, so that a recorded font of 1
    // means the bitmap font.
    text::set_text_renderer(1, &title_font);
    text::set_bitmap_font_factory(&bitmap_factory);
    text::register_bitmap_font_fixed(1, nullptr, 32, 126, 0);
    ConfigManager::get().display.uiFontSize = 15;
    ConfigManager::get().display.showDeathRecap = true;
    AudioManager::instance().clear_sound_requests();
    game.player = &record;
    game.in_world = 1;
    // Alive by default, so prompts for a dead player appear only when a test sets the hit points
    // to 0.
    record.hp = 10;
    manager.create_all();
    manager.reset();
  }
  void TearDown() override {
    namespace render = qm::shared::render;
    namespace text = qm::shared::text;
    // The game's own pointer goes first, then the fonts, the renderer and the clock, all of which
    // reach into members of this fixture.
    game.player = nullptr;
    text::clear_bitmap_fonts();
    text::set_bitmap_font_factory(nullptr);
    text::set_text_renderer(1, nullptr);
    text::set_default_text_renderer(nullptr);
    render::destroy_renderer();
    render::install_renderer_maker({});
    render::get_screen_layout() = render::ScreenLayout{};
    render::ui_opacity = 1.0f;
    qm::shared::set_time_ms_source({});
  }

  static void mouse(int x, int y) { qm::shared::render::get_input()->feed_mouse_position(x, y); }
  // The lists are emptied between updating and drawing, so they hold the drawing of this frame
  // alone.
  void frame() {
    manager.update_all();
    drawn.clear();
    fills.clear();
    manager.draw_all();
  }
  // The pointers lead into drawn and are in drawing order. The next frame() clears that list, so
  // results must be used before it.
  std::vector<const Text*> texts(const std::string& wanted) const {
    std::vector<const Text*> out;
    for (const Text& t : drawn) {
      if (t.text == wanted) out.push_back(&t);
    }
    return out;
  }

  // At this time the blink level is 100000 / 3 % 255 = 183.
  std::int64_t now = 100000;
  std::vector<Fill> fills;
  std::vector<Text> drawn;
  HalfSizeFont default_font{0, &drawn};
  HalfSizeFont title_font{-2, &drawn};
  SixPixelFactory bitmap_factory{&drawn};
  SettingsHome home;
  TestGame game;
  CPlayer record;
  // Declared last, so it is destroyed before the game and the record it points to.
  DialogManager manager{&game, &record};
};

}  // namespace qm::test
