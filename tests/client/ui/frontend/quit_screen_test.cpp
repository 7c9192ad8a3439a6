// The quit screen: when it may be skipped, when it ends by itself, and how the
// credits roll and fade.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "client/render/backend.h"
#include "client/ui/front_end_screens.h"
#include "client/ui/frontend/credits.h"
#include "common/crypto/sha256.h"
#include "tests/client/ui/frontend/overlay_fixture.h"
#include "tests/support/recording_backend.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fe = qm::client::frontend;

// The one input that a simulated frame feeds to the screen.
enum class Input { kNone, kEscape, kEnter, kClick };

// Runs the screen by hand: it is never given to the mode manager, so nothing updates or draws it
// except the calls in the tests. Time is the fixture's `now`, which moves only when a test changes
// it.
class QuitScreen : public ::testing::Test, protected qm::test::OverlayFixture {
 protected:
  // The renderer and its maker are global, so both are put back here for the next test, including
  // after a failed assertion in the one that installs them.
  void TearDown() override {
    qm::shared::render::destroy_renderer();
    qm::shared::render::install_renderer_maker(nullptr);
  }
  std::unique_ptr<Screen_Quit> start() {
    auto screen = std::make_unique<Screen_Quit>(&game);
    screen->on_initialize();
    // Mode 255 is the starting state that ended() must see replaced by 254. Setting it on each
    // start also clears the 254 left by an earlier screen in the same test.
    modes().set_mode(255);
    return screen;
  }
  // Plays one frame: open the input frame, press, update, release. The press has to come before
  // the update to be seen by it, and the release after it leaves the key up, so a later frame can
  // press it anew.
  void frame(Screen_Quit& screen, Input in) {
    qm::shared::render::IInput* input = qm::shared::render::get_input();
    input->begin_frame();
    if (in == Input::kEscape) input->feed_key_down(27);
    if (in == Input::kEnter) input->feed_key_down(13);
    if (in == Input::kClick) input->feed_mouse_down(0);
    screen.on_update();
    if (in == Input::kEscape) input->feed_key_up(27);
    if (in == Input::kEnter) input->feed_key_up(13);
    if (in == Input::kClick) input->feed_mouse_up(0);
  }
  // Ending means both things at once: the mode has moved to 254 and the game loop has been told to
  // stop.
  bool ended() { return modes().get_mode() == 254 && !game.is_running(); }
};

TEST_F(QuitScreen, StartDropsTheGameConnectionAndFallsBackToBuiltInCredits) {
  give_sockets();
  auto screen = start();
  EXPECT_EQ(game.m_game_socket, nullptr);
  EXPECT_NE(game.m_login_socket, nullptr) << "only the game-server connection is dropped";
  EXPECT_FALSE(screen->video_ok()) << "no exit video here: the still picture shows";
  EXPECT_EQ(screen->credit_lines(), fe::default_credits());
  EXPECT_EQ(screen->get_mode(), 255);
  EXPECT_STREQ(screen->get_name(), "Screen_Quit");
}

TEST_F(QuitScreen, SkippableFromThreeSecondsEndsAtThirteen) {
  const struct {
    const char* name;
    std::int64_t at_ms;
    Input input;
    bool ends;
  } cases[] = {
      {"Escape at 2.9 s does nothing", 2900, Input::kEscape, false},
      {"Escape at 2.999 s does nothing", 2999, Input::kEscape, false},
      {"Enter at 2.9 s does nothing", 2900, Input::kEnter, false},
      {"a click at 2.9 s does nothing", 2900, Input::kClick, false},
      {"Escape at 3.0 s ends it", 3000, Input::kEscape, true},
      {"Enter at 3.0 s ends it", 3000, Input::kEnter, true},
      {"a click at 3.0 s ends it", 3000, Input::kClick, true},
      {"no input at 12.999 s", 12999, Input::kNone, false},
      {"no input at 13 s ends it", 13000, Input::kNone, true},
  };
  // Each case builds a new screen at the same base time. `now` is moved forward from that start
  // and then back, so at_ms is the age of the screen and the cases do not add up.
  for (const auto& c : cases) {
    auto screen = start();
    now += c.at_ms;
    frame(*screen, c.input);
    EXPECT_EQ(ended(), c.ends) << c.name;
    now -= c.at_ms;
  }
}

TEST_F(QuitScreen, AnEarlyPressIsNotRememberedForLater) {
  auto screen = start();
  now += 2900;
  frame(*screen, Input::kEscape);
  // 2900 + 200 = 3100 ms is past the 3 s limit, so an Escape kept from the first frame would end
  // the screen here. Only the new press that follows may do so.
  now += 200;
  frame(*screen, Input::kNone);
  EXPECT_FALSE(ended());
  frame(*screen, Input::kEscape);
  EXPECT_TRUE(ended());
}

// Lines "## Head", "plain", "" and "#one" (S = 44 + 3 × 28 = 128) at 1.3 s:
// the first line's y is 600 − 0.1 × 728 = 527.2, and each later one follows
// one line height below; alpha fades over the bottom 108 pixels.
TEST_F(QuitScreen, CreditsRiseFromTheBottomAndFadeNearTheEdge) {
  qm::test::TempDir dir;
  std::filesystem::create_directories(dir.path() / "data");
  const std::string body = "## Head\nplain\n\n#one\n";
  // Same recipe as the reader uses: body, then key, with the marker line left out.
  const std::string signed_bytes = body + fe::kBuiltInCreditsSigningKey;
  std::ofstream(dir.path() / "data" / "credits.txt", std::ios::binary)
      << body << "# SIG: "
      << qm::common::crypto::sha256_hex(signed_bytes.data(), signed_bytes.size()) << "\n";
  // The working directory has to change before start(), because the credits are already loaded
  // when start() returns.
  qm::test::ScopedWorkingDir cwd(dir.path());
  auto screen = start();
  ASSERT_EQ(screen->credit_lines().size(), 4u);
  // 1300 of 13000 ms is the factor 0.1, and 728 is the travel: 600 pixels of screen plus the 128
  // of the block.
  now += 1300;
  screen->on_render();
  // Positions lose their fraction: 527.2 gives 527, 527.2 + 44 gives 571, and 28 each for "plain"
  // and the empty line lead to 627. Alpha is the distance to the bottom edge over 108: 72.8 / 108
  // × 255 is 172 and 28.8 / 108 × 255 is 68. "#one" lies below the edge, so it gets 0 but is still
  // drawn.
  const struct {
    const char* text;
    int y, box, size;
    qm::shared::render::RgbaColor colour;
  } expected[] = {
      {"Head", 527, 26, 22, {245, 215, 110, 172}},
      {"plain", 571, 19, 15, {230, 226, 215, 68}},
      {"#one", 627, 19, 15, {230, 226, 215, 0}},
  };
  // Each line is drawn after its shadow copy one pixel down and right.
  std::vector<qm::test::TextDraw> lines;
  for (const qm::test::TextDraw& d : font.drawn) {
    // Shadow copies start at x = 1, so x = 0 picks out the texts themselves.
    if (d.x == 0) lines.push_back(d);
  }
  ASSERT_EQ(lines.size(), 3u) << "the empty line takes room but draws nothing";
  for (std::size_t i = 0; i < 3; ++i) {
    const qm::test::TextDraw& d = lines[i];
    EXPECT_EQ(d.text, expected[i].text);
    EXPECT_EQ(d.x, 0) << d.text;
    EXPECT_EQ(d.w, 800) << d.text;
    EXPECT_EQ(d.y, expected[i].y) << d.text;
    EXPECT_EQ(d.h, expected[i].box) << d.text;
    EXPECT_EQ(d.size, expected[i].size) << d.text;
    EXPECT_EQ(d.flags & 3, 1) << "centred across the screen";
    EXPECT_EQ(d.colour.r, expected[i].colour.r) << d.text;
    EXPECT_EQ(d.colour.g, expected[i].colour.g) << d.text;
    EXPECT_EQ(d.colour.b, expected[i].colour.b) << d.text;
    EXPECT_EQ(d.colour.a, expected[i].colour.a) << d.text;
  }
  // At 13 s the whole block has left through the top edge.
  font.drawn.clear();
  // 1300 + 11700 = 13000 ms puts the first line at 600 − 728 = −128, so the 128 pixel block ends
  // exactly at the top edge.
  now += 11700;
  screen->on_render();
  EXPECT_TRUE(font.drawn.empty());
}

TEST_F(QuitScreen, DarkenedAndFadingInFromBlack) {
  // The test and the maker share the record, so it can still be read whatever happens to the
  // renderer that writes to it.
  auto record = std::make_shared<qm::test::CallRecord>();
  qm::shared::render::install_renderer_maker(
      [record] { return std::make_unique<qm::test::RecordingRenderer>(record); });
  ASSERT_TRUE(qm::shared::render::create_renderer(0));
  auto screen = start();
  // The black layer goes from 255 to 0 over 800 ms: at 400 ms half of 255 is 127.5, cut to 127. At
  // 800 ms it is not drawn at all, rather than drawn with alpha 0.
  const struct {
    std::int64_t at_ms;
    const char* black;  // nullptr: no black layer any more
  } cases[] = {{0, "renderer.fill_rect 0,0 800x600 a255"},
               {400, "renderer.fill_rect 0,0 800x600 a127"},
               {800, nullptr}};
  for (const auto& c : cases) {
    // Without this, fills recorded for an earlier case would satisfy the searches below.
    record->clear();
    now += c.at_ms;
    screen->on_render();
    now -= c.at_ms;
    EXPECT_NE(record->find("renderer.fill_rect 0,0 800x600 a90"), nullptr) << c.at_ms;
    if (c.black != nullptr) {
      EXPECT_NE(record->find(c.black), nullptr) << c.at_ms;
    } else {
      int layers = 0;
      for (const std::string& name : record->names()) {
        // The prefix leaves out the alpha, so this counts full-screen fills of any strength. As
        // the a90 layer was found above, a count of 1 leaves no room for another.
        if (name.rfind("renderer.fill_rect 0,0 800x600", 0) == 0) ++layers;
      }
      EXPECT_EQ(layers, 1) << "only the darkening layer after 0.8 s";
    }
  }
}

}  // namespace
