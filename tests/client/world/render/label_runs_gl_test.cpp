// A crowd's name plates through the game screen's label entry under a real
// OpenGL context (Xvfb), DejaVu Sans standing in for the game's fonts: the
// picture drawn from cached runs through the quad batch is the one drawn
// text by text, a second frame of the same crowd lays nothing out, and names
// of any bytes from the server are cut at their field and cached safely.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "client/core/settings/config_manager.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/screen_layout.h"
#include "client/render/sfml_renderer.h"
#include "client/render/text/font_files.h"
#include "client/render/text/composed_texts.h"
#include "client/render/text/font_table.h"
#include "client/render/text/sfml_text_renderer.h"
#include "client/render/text/styled_text.h"
#include "client/render/text/utf8_text.h"
#include "client/render/view_projection.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/game_fixture.h"

namespace {

namespace render = qm::shared::render;
namespace text = qm::shared::text;

// Opened by absolute path, so on a machine without this font read_font gets an empty buffer and
// reports failure.
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Ignores the path it is asked for: every font name, "fonts/default.ttf" included, yields the same
// DejaVu bytes. A missing file leaves the stream with nothing to read, so the empty buffer is the
// only failure signal.
bool read_font(const std::string&, std::vector<std::uint8_t>& out) {
  std::ifstream in(kDejaVu, std::ios::binary);
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !out.empty();
}

template <std::size_t N>
void set_field(std::array<char, N>& field, const std::string& bytes) {
  // Zeroed first, so a shorter new value leaves no tail of the old one behind. At most N bytes are
  // copied, and a value of N bytes or more fills the field with no terminator.
  field = {};
  std::memcpy(field.data(), bytes.data(), std::min(bytes.size(), N));
}

class LabelRunsGl : public ::testing::Test {
 protected:
  void SetUp() override {
    // Installed before the renderer and fonts are asked for, so whatever is loaded from here on
    // goes through read_font.
    text::set_font_file_reader(read_font);
    // Layout and projection are process-wide state; resetting both keeps an earlier test's values
    // from moving the labels.
    render::get_screen_layout() = render::ScreenLayout{};
    render::view_projection_state() = render::ViewProjectionState{};
    ASSERT_TRUE(render::create_renderer(0));
    renderer = render::sfml_renderer();
    ASSERT_NE(renderer, nullptr);
    ASSERT_TRUE(renderer->create_render_textures());
    renderer->begin_frame();
    std::vector<text::ITextRenderer*> fonts{text::get_default_text_renderer()};
    for (int n = 0; n < text::kNumberedFontCount; ++n) fonts.push_back(text::get_text_renderer(n));
    // The default font and each numbered one must draw into the back buffer, since that is the
    // texture the tests read back. A failed assertion here ends SetUp and skips the test body, but
    // TearDown still runs.
    for (text::ITextRenderer* f : fonts) {
      auto* sfml = dynamic_cast<text::SFMLTextRenderer*>(f);
      ASSERT_NE(sfml, nullptr);
      sfml->set_target(renderer->get_back_buffer());
    }
    font = dynamic_cast<text::SFMLTextRenderer*>(text::get_default_text_renderer());
    me.name = "Hero";
    me.object_id = 1;
    me.level = 30;
    game.player = &me;
    // Set for each test because the crowd test leaves the setting at 0 when its loop ends.
    ConfigManager::get().display.namePlateStyle = 1;
    make_crowd();
  }
  void TearDown() override {
    // Undoes the globals the layered test changes: its last case leaves the interface opacity at
    // 0.6.
    text::set_text_composing(true);
    render::ui_opacity = 1.0f;
    // me is declared after game and so is destroyed before it; clearing the pointer keeps game
    // from holding a dead player.
    game.player = nullptr;
    render::destroy_renderer();
    text::set_font_file_reader(nullptr);
    text::clear_text_cache();
  }

  // Players and monsters, a guild, hostile sides and health bars; the last
  // player's name is twelve server bytes with no terminator, cut sequences
  // and bytes no UTF-8 text holds.
  void make_crowd() {
    // Even i make players with ids 2 to 40, clear of the hero's 1; odd i make monsters with ids
    // 10001 to 10039. For i = 8: owner type 3, level 9, side 255, town 2, guild "Ironclad".
    for (int i = 0; i < 40; ++i) {
      CEntityRenderState s;
      if (i % 2 == 0) {
        s.object_id = static_cast<std::uint16_t>(2 + i);
        s.owner_type = static_cast<std::int16_t>(1 + i % 6);
        set_field(s.name, "Walker" + std::to_string(i));
        s.level = static_cast<std::int16_t>(i + 1);
        s.side = i % 8 == 0 ? 255 : 1;
        s.town = static_cast<std::uint8_t>(i % 3);
        if (i % 4 == 0) set_field(s.guild_name, "Ironclad");
      } else {
        s.object_id = static_cast<std::uint16_t>(10000 + i);
        s.owner_type = 14;
        set_field(s.name, "mob");
        // Ties the monster to its own type entry, whose name differs from the "mob" in the state:
        // i = 5 gives "Orc5", level 6 and 10 percent health.
        s.npc_table_id = static_cast<std::int16_t>(i);
        game.npc_types[static_cast<std::size_t>(i)].present = 1;
        game.npc_types[static_cast<std::size_t>(i)].name = "Orc" + std::to_string(i);
        game.npc_types[static_cast<std::size_t>(i)].level = static_cast<std::uint8_t>(1 + i % 11);
        s.side = 254;
        game.m_hp_percent_by_object[s.object_id] = static_cast<std::uint8_t>(i * 2);
      }
      crowd.push_back(s);
    }
    // Entry 39 was built as a monster; only its owner type and name change, so it keeps id 10039,
    // side 254 and its health entry.
    crowd.back().owner_type = 2;
    set_field(crowd.back().name, std::string("\xff\xc3Zz\xe2\x82\x80\xf0\x9f\xfe\xc3\xc3", 12));
  }

  void draw_crowd() {
    game.npc_plates_drawn.begin_frame();
    for (std::size_t i = 0; i < crowd.size(); ++i) {
      // Eight columns and five rows: entry 39 lands in column 7, row 4, at 702, 520.
      screen.draw_object_label(crowd[i], 30 + static_cast<int>(i % 8) * 96,
                               120 + static_cast<int>(i / 8) * 100);
    }
  }

  // Draws the crowd on a plain background and returns its pixels. Batching is left on afterwards,
  // whichever way the frame was drawn.
  sf::Image frame(bool batched) {
    renderer->set_sprite_batching(batched);
    renderer->back_buffer()->clear(sf::Color(20, 30, 20, 255));
    draw_crowd();
    // Quads still queued must reach the texture before it is read, and before the batching mode is
    // switched back.
    renderer->flush_sprites();
    renderer->set_sprite_batching(true);
    sf::RenderTexture* buffer = renderer->back_buffer();
    // SFML updates a render texture's readable contents only on display(), so the copy has to come
    // after it.
    buffer->display();
    return buffer->getTexture().copyToImage();
  }

  // Declaration order matters: screen is built from game's address, and home outlives them both.
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  CPlayer me;
  Screen_OnGame screen{&game};
  render::SFMLRenderer* renderer = nullptr;
  text::SFMLTextRenderer* font = nullptr;
  std::vector<CEntityRenderState> crowd;
};

TEST_F(LabelRunsGl, CrowdDrawnFromRunsIsTheCrowdDrawnTextByTextAndIsLaidOutOnce) {
  for (const int style : {1, 0}) {
    SCOPED_TRACE(style == 1 ? "plate" : "classic");
    ConfigManager::get().display.namePlateStyle = style;
    // Loaded again before each of the two pictures, so both start from a freshly loaded font.
    ASSERT_TRUE(font->load_font("fonts/default.ttf"));
    const sf::Image want = frame(false);
    ASSERT_TRUE(font->load_font("fonts/default.ttf"));
    const sf::Image got = frame(true);
    // Has to stop the test on a mismatch, because the loops index both images by the first one's
    // size and getPixel does no bounds check.
    ASSERT_EQ(want.getSize(), got.getSize());
    int differing = 0, ink = 0;
    for (unsigned y = 0; y < want.getSize().y; ++y) {
      for (unsigned x = 0; x < want.getSize().x; ++x) {
        differing += want.getPixel(x, y) != got.getPixel(x, y);
        ink += want.getPixel(x, y) != sf::Color(20, 30, 20, 255);
      }
    }
    // Guards the comparison below: two blank frames would match as well.
    EXPECT_GT(ink, 3000);
    EXPECT_EQ(differing, 0);

    // Counted after the batched frame has laid its texts out, so any layout in the three repeats
    // shows as a difference.
    const std::size_t layouts = font->runs().layouts();
    for (int again = 0; again < 3; ++again) frame(true);
    EXPECT_EQ(font->runs().layouts(), layouts);
    EXPECT_LE(font->runs().bytes(), font->runs().limits().bytes);
  }
}

TEST_F(LabelRunsGl, ARenamedCharacterIsLaidOutAgainAndOnlyIt) {
  frame(true);
  const std::size_t layouts = font->runs().layouts();
  // Entry 2 is "Walker2" and has no guild, so its name is the only text that changes. The next
  // frame must add exactly one layout, and the one after it none, which shows the new name was
  // kept.
  set_field(crowd[2].name, "Renamed");
  frame(true);
  EXPECT_EQ(font->runs().layouts(), layouts + 1);
  frame(true);
  EXPECT_EQ(font->runs().layouts(), layouts + 1);
}

// Outlined and shadowed texts drawn a quad a copy from their pictures leave
// the pixels drawing every glyph of every copy leaves: sharp and smooth
// glyphs, bold ones, kerned pairs whose ink overlaps, every copy effect, a
// fading interface.
TEST_F(LabelRunsGl, LayeredTextsFromPicturesAreTheirGlyphsDrawnOneByOne) {
  struct Case {
    const char* name;
    bool sharp;
    bool bold;
    float opacity;
    bool pictured;  // smooth bold glyphs are stretched: drawn glyph by glyph
  };
  const Case cases[] = {
      {"smooth", false, false, 1.0f, true},
      {"smooth bold", false, true, 1.0f, false},
      {"sharp", true, false, 1.0f, true},
      {"sharp bold", true, true, 1.0f, true},
      {"smooth fading", false, false, 0.6f, true},
  };
  const char* const texts[] = {"Walker12", "AVAWAY To Wave", "Traveller - Member", "ffi jy Qg", "Lv.37"};
  bool bold = false;
  // Reads bold by reference, so the case loop must set it before each call.
  const auto draw_all = [&](bool composing) {
    text::set_text_composing(composing);
    renderer->back_buffer()->clear(sf::Color(20, 30, 20, 255));
    int y = 10;
    for (int effect = 1; effect <= 5; ++effect) {
      for (const char* t : texts) {
        text::TextStyle style;
        style.color = {235, 200, 70, 255};
        style.effect = static_cast<std::uint8_t>(effect);
        // Effects 1 to 5 give sizes 14, 15, 13, 14 and 15.
        style.size = 13 + effect % 3;
        style.bold = bold ? 1 : 0;
        // Five effects of five texts make 25 lines: y runs from 10 to 442, drawn at heights 20 to
        // 452 in the column at x 12.
        text::draw_text(0, 12 + (y / 560) * 260, 10 + y % 560, t, &style);
        y += 18;
      }
    }
    renderer->flush_sprites();
    sf::RenderTexture* buffer = renderer->back_buffer();
    buffer->display();
    return buffer->getTexture().copyToImage();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    font->set_hinting(c.sharp);
    bold = c.bold;
    render::ui_opacity = c.opacity;
    const sf::Image want = draw_all(false);
    // Taken between the two draws, so only pictures added by the composed one count.
    const std::size_t before = font->composed().pictures();
    const sf::Image got = draw_all(true);
    // Checks both directions: a case that should use pictures cannot pass by falling back to
    // glyphs, and smooth bold must add none. The fading case repeats the first one's texts and is
    // still expected to add pictures.
    EXPECT_EQ(font->composed().pictures() > before, c.pictured);
    int differing = 0;
    for (unsigned y = 0; y < want.getSize().y; ++y) {
      for (unsigned x = 0; x < want.getSize().x; ++x) differing += want.getPixel(x, y) != got.getPixel(x, y);
    }
    EXPECT_EQ(differing, 0);
  }
}

}  // namespace
