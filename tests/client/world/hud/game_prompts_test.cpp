// The yes/no prompts and the Oathmere menu on an 800 x 600 screen: where they
// lie, which presses answer, the bytes they send, dragging, paging, closing.
#include "client/world/hud/game_prompts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/input.h"
#include "client/windows/chat/event_message_log.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/game_fixture.h"
#include "tests/client/world/hud/hud_recorders.h"

namespace {

// Drives the prompts and the menu one frame at a time with fed mouse input, then checks what was
// drawn, sent and logged. A test raises a flag in the game, calls frame() or click(), and reads
// the recorders and the game state back. The box and text records hold the last frame only, while
// sent messages pile up until a test clears them. Whether a press counts depends on the frames
// before it, so the order of the frame() calls is part of each test.
struct Sent {
  std::vector<std::uint8_t> bytes;
  bool random_key;
};

// Reads four bytes with the lowest first, so DC 14 A3 0F gives 0x0FA314DC. Each byte is widened
// before its shift, because a byte of 0x80 or more shifted by 24 as a plain int would run into the
// sign bit. There is no bounds check: assert the message's size first.
std::uint32_t u32_at(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
         std::uint32_t(b[at + 3]) << 24;
}
// Lowest byte first as well: A7 0A gives 2727.
std::uint16_t u16_at(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::uint16_t(b[at] | b[at + 1] << 8);
}

class Prompts : public ::testing::Test {
 protected:
  // The tile set here, 120 and 130, is what the tests expect at offsets 6 and 8 of a message. The
  // screen is built last, on a game that already has its player and renderer.
  Prompts() : text_scope(text) {
    qm::shared::render::install_input_without_window();
    input()->set_active(true);
    EventMessageLog::instance().clear();
    player.tile_x = 120;
    player.tile_y = 130;
    game.player = &player;
    game.renderer = &boxes;
    screen = std::make_unique<Screen_OnGame>(&game);
  }
  // The screen goes first, while the game still has its player and renderer. Both pointers are
  // then cleared because the members are destroyed in reverse order: the player and the box
  // recorder die before the game that points to them.
  ~Prompts() override {
    screen.reset();
    game.player = nullptr;
    game.renderer = nullptr;
    EventMessageLog::instance().clear();
    qm::shared::render::destroy_window();
  }
  qm::shared::render::IInput* input() { return qm::shared::render::get_input(); }

  // One frame with the mouse at (x, y) and the buttons as given.
  void frame(int x, int y, bool left = false, bool right = false) {
    input()->begin_frame();
    input()->feed_mouse_position(x, y);
    // Both buttons are fed in every frame, as down or as up, so a button left out of the call
    // counts as released and nothing stays held by accident.
    if (left)
      input()->feed_mouse_down(0);
    else
      input()->feed_mouse_up(0);
    if (right)
      input()->feed_mouse_down(1);
    else
      input()->feed_mouse_up(1);
    // Clearing just before the draw keeps an earlier frame's boxes from satisfying has_fill();
    // `sent` is left alone so that answers can be counted over several frames.
    boxes.boxes.clear();
    text.texts.clear();
    // The bytes are copied, so the record does not depend on the caller's buffer after the
    // callback returns.
    draw_game_prompts(*screen, [this](const std::uint8_t* b, std::size_t n, bool key) {
      sent.push_back({std::vector<std::uint8_t>(b, b + n), key});
    });
  }
  // A full click: press, then release.
  void click(int x, int y) {
    frame(x, y, true);
    frame(x, y, false);
  }
  // Compares whole lines, so a wrong blank or full stop counts as not posted.
  bool posted(const std::string& line) {
    for (const auto& l : EventMessageLog::instance().second()) {
      if (l.text == line) return true;
    }
    return false;
  }
  // Looks at fills only and needs an exact position and size; a border of the same shape does not
  // count.
  bool has_fill(int x, int y, int w, int h) {
    for (const auto& b : boxes.of("fill")) {
      if (b.x == x && b.y == y && b.w == w && b.h == h) return true;
    }
    return false;
  }

  qm::test::SettingsHome home;
  qm::test::TestGame game;
  CPlayer player;
  qm::test::BoxRecorder boxes;
  qm::test::TextRecorder text;
  // Declared after `text`, so the recorder exists when the scope installs it and is still alive
  // when the scope takes it out again.
  qm::test::TextScope text_scope;
  std::unique_ptr<Screen_OnGame> screen;
  std::vector<Sent> sent;
};

struct PromptCase {
  const char* name;
  // A pointer to the member that raises this prompt, which lets one loop set and read a different
  // flag of the game for each row.
  std::uint8_t EventHudState::*flag;
  std::uint16_t command;
  int panel_x;
  int panel_w;
  int yes_x;
  int no_x;
};

// Both buttons are 60 wide and sit 40 pixels in from the panel's sides: for revive, 274 + 40 = 314
// on the left, and 424 + 60 + 40 = 524 = 274 + 250 on the right.
const PromptCase kPrompts[] = {
    {"arena respawn", &EventHudState::arena_respawn_prompt, 2727, 269, 260, 309, 429},
    {"arena continue", &EventHudState::arena_continue_prompt, 2730, 269, 260, 309, 429},
    {"revive", &EventHudState::revive_prompt, 2719, 274, 250, 314, 424},
};

TEST_F(Prompts, PanelsAndButtonsLieWhereExpected) {
  for (const auto& p : kPrompts) {
    game.*p.flag = 1;
    frame(0, 0);
    EXPECT_TRUE(has_fill(p.panel_x, 265, p.panel_w, 70)) << p.name;
    EXPECT_TRUE(has_fill(p.yes_x, 303, 60, 20)) << p.name;
    EXPECT_TRUE(has_fill(p.no_x, 303, 60, 20)) << p.name;
    // Lowered again so that the next row's boxes come from its own prompt alone.
    game.*p.flag = 0;
  }
}

// The presses probe the edges of each 60 x 20 button: for revive, YES takes x 314 to 373 and y 303
// to 322, while 313, 374, 302 and 323 miss.
TEST_F(Prompts, EachPressAnswersOnlyInsideItsButtons) {
  for (const auto& p : kPrompts) {
    const struct {
      int x;
      int y;
      std::optional<std::int32_t> answer;
    } presses[] = {
        {p.yes_x, 303, 1},       {p.yes_x + 59, 322, 1}, {p.yes_x - 1, 310, {}},
        {p.yes_x + 60, 310, {}}, {p.yes_x, 302, {}},     {p.yes_x, 323, {}},
        {p.no_x, 303, 0},        {p.no_x + 59, 322, 0},  {p.no_x + 60, 310, {}},
        {400, 275, {}},  // the title
    };
    for (const auto& press : presses) {
      // The prompt comes up under a released button: the press that follows counts.
      game.*p.flag = 1;
      frame(press.x, press.y);
      // Only messages from the click itself are counted. The click's second frame, the release,
      // must not send another.
      sent.clear();
      click(press.x, press.y);
      // Tests whether an answer is expected at all, not its value: NO is expected as 0 and must
      // not be taken for a miss.
      if (!press.answer) {
        EXPECT_TRUE(sent.empty()) << p.name << " at " << press.x << "," << press.y;
        EXPECT_EQ(game.*p.flag, 1) << p.name;
        continue;
      }
      ASSERT_EQ(sent.size(), 1u) << p.name << " at " << press.x << "," << press.y;
      // Layout checked below: a 4-byte id, the command at 4, the tile at 6 and 8, a zero byte, the
      // answer at 11 and zeros from 15 to 22. The last four bytes are not compared here, whereas
      // the menu's message must have them zero.
      const auto& m = sent[0].bytes;
      ASSERT_EQ(m.size(), 27u);
      EXPECT_EQ(u32_at(m, 0), 0x0FA314DCu);
      EXPECT_EQ(u16_at(m, 4), p.command);
      EXPECT_EQ(u16_at(m, 6), 120);
      EXPECT_EQ(u16_at(m, 8), 130);
      EXPECT_EQ(m[10], 0);
      EXPECT_EQ(u32_at(m, 11), std::uint32_t(*press.answer));
      for (std::size_t i = 15; i < 23; ++i) EXPECT_EQ(m[i], 0) << i;
      EXPECT_TRUE(sent[0].random_key);
      EXPECT_EQ(game.*p.flag, 0) << p.name;
    }
    game.*p.flag = 0;  // the title press left it up
  }
}

TEST_F(Prompts, TheEdgeOnlyFollowsTheButtonWhileThePromptIsDrawn) {
  game.revive_prompt = 1;
  frame(0, 0);
  click(314, 310);
  ASSERT_EQ(sent.size(), 1u);
  // The release came after the answer, with the prompt gone: when it comes
  // back under a pressed button that press is not taken for a new one.
  game.revive_prompt = 1;
  frame(314, 310, true);
  EXPECT_EQ(sent.size(), 1u);
  // A release seen while the prompt is drawn renews its memory of the button, so the next press is
  // new and answers.
  frame(314, 310, false);
  frame(314, 310, true);
  EXPECT_EQ(sent.size(), 2u);
}

// The press and the position must meet in one frame: the press is used up over the title, so
// sliding onto YES with the button still down answers nothing.
TEST_F(Prompts, AButtonAlreadyDownDoesNotAnswer) {
  game.revive_prompt = 1;
  frame(400, 275, true);  // held over the title as the prompt is drawn
  frame(314, 310, true);  // still held, now over YES
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(game.revive_prompt, 1);
  frame(314, 310, false);
  frame(314, 310, true);
  ASSERT_EQ(sent.size(), 1u);

  // Each prompt keeps its own memory of the button: one drawn while the
  // button was down ignores it, one that comes up under the held button
  // takes it as a press.
  sent.clear();
  game.arena_respawn_prompt = 1;
  frame(0, 0, true);
  game.arena_continue_prompt = 1;
  // Both arena prompts have YES at 309, 303, so the position cannot tell them apart. Only the
  // continue prompt, which did not see the button down in the frame before, takes this as a press.
  frame(309, 310, true);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(u16_at(sent[0].bytes, 4), 2730);
  EXPECT_EQ(game.arena_respawn_prompt, 1);
  EXPECT_EQ(game.arena_continue_prompt, 0);
}

TEST_F(Prompts, HoverLightsTheButton) {
  game.arena_respawn_prompt = 1;
  frame(309, 303);
  ASSERT_TRUE(has_fill(309, 303, 60, 20));
  bool hot_yes = false;
  bool cold_no = false;
  for (const auto& b : boxes.of("fill")) {
    // Assigned rather than combined, so if several fills start at this corner the last one drawn,
    // the visible one, decides.
    if (b.x == 309 && b.y == 303) hot_yes = qm::test::same_colour(b.colour, {40, 80, 40, 255});
    if (b.x == 429 && b.y == 303) cold_no = qm::test::same_colour(b.colour, {40, 20, 20, 255});
  }
  EXPECT_TRUE(hot_yes);
  EXPECT_TRUE(cold_no);
}

// Position and page are read from the screen at each call, so click points written as mx() + n
// follow the menu after a drag.
class OathmereMenu : public Prompts {
 protected:
  // The frame drawn here, with both buttons up, lets the menu place itself before a test reads
  // mx() and my(), and makes the next press a new one.
  void open(std::uint8_t class_byte) {
    game.oathmere_class = class_byte;
    game.oathmere_menu_open = 1;
    frame(0, 0);
  }
  const OathmereMenuState& menu() { return screen->oathmere_menu; }
  int mx() { return menu().x; }
  int my() { return menu().y; }
};

TEST_F(OathmereMenu, OpensCentredAndDragsWithinItsLimits) {
  open(0);
  EXPECT_EQ(mx(), 199);
  EXPECT_EQ(my(), 90);
  EXPECT_TRUE(has_fill(199, 90, 400, 420));

  // Grabs the menu 51 pixels right of and 110 below its corner. Without a limit the next frame
  // would put it at x -2051; it stops at -340, where 400 - 340 = 60 columns remain visible.
  frame(250, 200, true);
  frame(-2000, 200, true);
  EXPECT_EQ(mx(), -340) << "60 pixels stay on screen";
  // The far limits are 540 = 600 - 60 downwards and 739 to the right, one less than 800 - 60.
  frame(3000, 3000, true);
  EXPECT_EQ(mx(), 739);
  EXPECT_EQ(my(), 540);
  frame(3000, 3000, false);
  EXPECT_EQ(menu().dragging, 0);
  frame(100, 100, false);
  EXPECT_EQ(mx(), 739) << "no drag without the button";
}

TEST_F(OathmereMenu, ArcherPagesAndAcquiringTheSecond) {
  open(2);
  ASSERT_TRUE(text.has("Warrior-Archer"));
  EXPECT_TRUE(text.has("Ranger"));
  EXPECT_TRUE(text.has("1 / 3"));
  click(mx() + 263, my() + 376);
  EXPECT_EQ(menu().branch, 1);
  EXPECT_TRUE(posted("Viewing next branch: Marksman."));
  frame(0, 0);
  EXPECT_TRUE(text.has("Marksman"));
  EXPECT_TRUE(text.has("2 / 3"));

  click(mx() + 145, my() + 405);
  ASSERT_EQ(sent.size(), 1u);
  const auto& m = sent[0].bytes;
  ASSERT_EQ(m.size(), 27u);
  EXPECT_EQ(u32_at(m, 0), 0x0FA314DCu);
  EXPECT_EQ(u16_at(m, 4), 2728);
  EXPECT_EQ(u16_at(m, 6), 120);
  EXPECT_EQ(u16_at(m, 8), 130);
  EXPECT_EQ(m[10], 0);
  // Ids run on from table to table: the first class has 1 to 3, so the archer's second page is 5.
  EXPECT_EQ(u32_at(m, 11), 5u);
  for (std::size_t i = 15; i < 27; ++i) EXPECT_EQ(m[i], 0) << "no client time at " << i;
  // Unlike the yes/no prompts, whose messages must ask for a random key.
  EXPECT_FALSE(sent[0].random_key);
  EXPECT_EQ(game.oathmere_menu_open, 0);
  EXPECT_TRUE(posted("Oathmering to Marksman..."));
}

// Bytes 2 and 3 have tables of their own; 0, 1, 4 and 255 all show the melee one.
TEST_F(OathmereMenu, ClassBytesPickTheirTables) {
  const struct {
    std::uint8_t class_byte;
    const char* label;
    const char* first;
  } cases[] = {{0, "Warrior-Melee", "Berserker"}, {1, "Warrior-Melee", "Berserker"},
               {2, "Warrior-Archer", "Ranger"},   {3, "Mage", "Archmage"},
               {4, "Warrior-Melee", "Berserker"}, {255, "Warrior-Melee", "Berserker"}};
  for (const auto& c : cases) {
    // One frame with the menu closed makes each open() a real opening, not a change of class under
    // an open menu.
    game.oathmere_menu_open = 0;
    frame(0, 0);
    open(c.class_byte);
    EXPECT_TRUE(text.has(c.label)) << int(c.class_byte);
    EXPECT_TRUE(text.has(c.first)) << int(c.class_byte);
  }
  // Every page has its id, and every active title two blanks before "(".
  int id = 1;
  // One byte for each distinct table, in id order; `id` is not reset between them, so a gap or a
  // repeat in the numbering fails.
  for (std::uint8_t cls : {0, 2, 3}) {
    for (const auto& page : oathmere_branches(cls)) {
      EXPECT_EQ(page.id, id++);
      EXPECT_NE(std::string(page.active_title).find("  ("), std::string::npos) << page.name;
    }
  }
}

TEST_F(OathmereMenu, RightPressInsideClosesSilentlyOutsideNot) {
  open(0);
  frame(10, 10, false, true);
  EXPECT_EQ(game.oathmere_menu_open, 1);
  // The release makes the next right press a new one, this time inside the menu.
  frame(10, 10, false, false);
  frame(300, 300, false, true);
  EXPECT_EQ(game.oathmere_menu_open, 0);
  EXPECT_TRUE(has_fill(199, 90, 400, 420)) << "still drawn in the closing frame";
  EXPECT_TRUE(sent.empty());
  // The log may hold blank lines, so the texts are checked and not the number of lines.
  for (const auto& line : EventMessageLog::instance().second()) EXPECT_TRUE(line.text.empty());
}

TEST_F(OathmereMenu, ReopeningStartsOnPageOneCentred) {
  open(3);
  click(mx() + 263, my() + 380);
  click(mx() + 263, my() + 380);
  EXPECT_EQ(menu().branch, 2);
  frame(250, 200, true);
  // Moves the pointer 10 right and 30 down, so the reopening below has a changed position as well
  // as a changed page to reset.
  frame(260, 230, true);
  frame(260, 230, false);
  EXPECT_NE(mx(), 199);
  click(mx() + 380, my() + 10);
  EXPECT_EQ(game.oathmere_menu_open, 0);
  // The close button posts a line, whereas a right press closes without one.
  EXPECT_TRUE(posted("Oathmere menu closed."));
  open(3);
  EXPECT_EQ(menu().branch, 0);
  EXPECT_EQ(mx(), 199);
  EXPECT_EQ(my(), 90);
  EXPECT_TRUE(text.has("Archmage"));
}

TEST_F(OathmereMenu, GapsAndDisabledButtonsDoNothing) {
  open(0);
  // The columns are the ends of the two gaps, 137 to 144 and 255 to 262, on either side of the
  // middle button. Each press starts in a gap and slides 40 pixels onto a button while held, for
  // example from 255 to 295, which must neither drag nor press.
  for (const int gx : {mx() + 137, mx() + 144, mx() + 255, mx() + 262}) {
    frame(gx, my() + 390, true);
    frame(gx + 40, my() + 390, true);
    frame(gx + 40, my() + 390, false);
    EXPECT_EQ(mx(), 199) << "no drag from the gap at " << gx;
    EXPECT_EQ(menu().branch, 0);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(game.oathmere_menu_open, 1);
  }
  click(mx() + 30, my() + 390);  // "Back Oathmere" on page 1
  EXPECT_EQ(menu().branch, 0);
  EXPECT_FALSE(posted("Viewing previous branch: Berserker."));
  click(mx() + 263, my() + 390);
  click(mx() + 263, my() + 390);
  click(mx() + 263, my() + 390);  // "Next Oathmere" on page 3
  EXPECT_EQ(menu().branch, 2);
  click(mx() + 30, my() + 390);
  EXPECT_EQ(menu().branch, 1);
  EXPECT_TRUE(posted("Viewing previous branch: Tank."));
}

// The rows are one sequence and cannot be reordered. Each button is withheld on its own until it
// has been seen up with the menu closed: left is released in row three and passes in row four,
// while right, still held, stays 0 until it is pressed again in row six.
TEST_F(OathmereMenu, WorldGetsNoClicksWhileOpenNorFromAButtonHeldThen) {
  const struct {
    const char* step;
    std::uint8_t open;
    std::uint8_t left;
    std::uint8_t right;
    std::uint8_t world_left;
    std::uint8_t world_right;
  } frames[] = {
      {"open, both held", 1, 1, 1, 0, 0},        {"closed, both still held", 0, 1, 1, 0, 0},
      {"closed, left released", 0, 0, 1, 0, 0},  {"closed, left pressed again", 0, 1, 1, 1, 0},
      {"closed, right released", 0, 1, 0, 1, 0}, {"closed, right pressed again", 0, 1, 1, 1, 1},
  };
  for (const auto& f : frames) {
    game.oathmere_menu_open = f.open;
    screen->left_button = f.left;
    screen->right_button = f.right;
    // Changes the two button fields in place, so they are set afresh for every row.
    screen->withhold_menu_clicks();
    EXPECT_EQ(screen->left_button, f.world_left) << f.step;
    EXPECT_EQ(screen->right_button, f.world_right) << f.step;
  }
}

}  // namespace
