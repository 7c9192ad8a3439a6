// The create-guild form as a player meets it: a name and an emblem before
// "Create Guild" acts, the emblem grid and its scrollbar, the founders
// coloured by their answers, and what "Create Guild" and Enter keep for the
// server's answer.
#include <gtest/gtest.h>

#include "client/windows/guild/guild_palette.h"
#include "client/render/rgba_word.h"
#include "tests/client/windows/guild/guild_forms_fixture.h"

namespace qm::test {
namespace {

using qm::shared::render::rgba;

// Form taps are offsets from the form's own corner, while drawn positions are checked through wx
// and wy.
class GuildCreateForm : public GuildFormsFixture {
 protected:
  // Emblem `index` of the first rows picked in the emblem step.
  void pick_emblem(int index) {
    // The grid shows only in step 1, so that comes first. Cells repeat every 26 pixels, ten to a
    // row: emblem 12 is tapped at (90, 120). This holds only while the grid is unscrolled.
    tap_step(1);
    tap_form(26 + 26 * (index % 10) + 12, 82 + 26 * (index / 10) + 12);
  }
  // Names typed and added with "Add" in the members step.
  void add_founders(std::initializer_list<const char*> names) {
    // Leaves the form in step 2 with the founder field taking the typing, so a test that needs the
    // name field must go back to step 0. Each "Add" has to empty the field, or the next name would
    // be joined to the last.
    tap_step(2);
    for (const char* name : names) {
      type(name);
      tap_form(274 + 17, 78 + 10);
    }
  }
  // Works from whichever step is showing; the tests use it from the name and the emblem steps.
  void tap_create() { tap_form(12 + 72, 257 + 12); }
};

TEST_F(GuildCreateForm, CreateGuildNeedsANameAndAnEmblem) {
  struct Case {
    const char* name;
    int emblem;
    const char* status;
  };
  // With both missing the name is asked for first, so only one message shows at a time.
  const Case cases[] = {
      {"", -1, "Enter a guild name to continue."},
      {"", 3, "Enter a guild name to continue."},
      {"Ironhold", -1, "Pick an emblem to continue."},
      {"Ironhold", 3, nullptr},
  };
  icon_sheet(12);
  for (const Case& c : cases) {
    // Opened afresh for each case, so no name or emblem carries over.
    open_create();
    type(c.name);
    if (c.emblem >= 0) pick_emblem(c.emblem);
    frame();
    const bool ready = c.status == nullptr;
    if (!ready) {
      EXPECT_EQ(drawn_text(c.status).x, wx(kCreateDx + 12)) << c.name << "/" << c.emblem;
      EXPECT_EQ(drawn_text(c.status).y, wy(kCreateDy + 222));
    }
    EXPECT_FALSE(drawn("Enter a guild name to continue.") && drawn("Pick an emblem to continue."));
    // The plate keeps the label as written; a skinned button shows it in capitals.
    EXPECT_EQ(drawn("CREATE GUILD"), ready) << c.name << "/" << c.emblem;
    EXPECT_EQ(drawn("Create Guild"), !ready) << c.name << "/" << c.emblem;
    // While something is missing the tap must send nothing and keep the form open.
    const auto sent = guild_sent(ready ? 1 : 0, [&] { tap_create(); });
    EXPECT_EQ(sub_types(sent), ready ? std::vector<int>{1} : std::vector<int>{}) << c.name << "/" << c.emblem;
    EXPECT_EQ(menu().mode, ready ? GuildMenuMode::None : GuildMenuMode::CreateGuild);
    if (ready) {
      ASSERT_EQ(sent[0].size(), 30u);
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(&sent[0][6])), "Ironhold");
      // Name and emblem are kept aside because the form has closed by the time the server answers.
      EXPECT_EQ(guild().pending_create_name, "Ironhold");
      EXPECT_EQ(guild().pending_emblem, 4) << "emblem 3 is icon 4";
    }
  }
}

TEST_F(GuildCreateForm, RemovingTheNameBringsBackTheStatusAndThePlate) {
  icon_sheet(12);
  open_create();
  type("Ironhold");
  pick_emblem(0);
  frame();
  EXPECT_TRUE(drawn("CREATE GUILD"));
  // The name field is bound to the typing only in step 0, so clearing the text from the emblem
  // step would not reach the name.
  tap_step(0);
  text_input_manager::instance().set_text("");
  type("");
  frame();
  EXPECT_TRUE(drawn("Enter a guild name to continue."));
  EXPECT_TRUE(drawn("Create Guild"));
}

TEST_F(GuildCreateForm, EmblemsSitTenToARowWithAThumbForTheirRows) {
  struct Case {
    int frames;
    int thumb;  // 0: no scrollbar
  };
  // Five rows fit, so 50 emblems need no bar. The thumb is 128 * 5 / rows, cut to a whole pixel:
  // 51 emblems make 6 rows and 106, 73 make 8 and 80. Beyond 254 the count is capped, so 400 gives
  // the same 24 as 254.
  const Case cases[] = {{50, 0}, {51, 106}, {73, 80}, {200, 32}, {254, 24}, {400, 24}};
  for (const Case& c : cases) {
    RecordingSprite& sheet = icon_sheet(c.frames);
    open_create();
    tap_step(1);
    frame();
    const int shown = std::min(c.frames, 50);
    ASSERT_EQ(sheet.draws().size(), static_cast<std::size_t>(shown)) << c.frames;
    // Both ends of the first row, the start of the second and the last one drawn, which covers the
    // wrap after ten.
    for (int n : {0, 9, 10, shown - 1}) {
      EXPECT_EQ(sheet.draws()[static_cast<std::size_t>(n)].frame, n);
      EXPECT_EQ(sheet.draws()[static_cast<std::size_t>(n)].x, wx(kCreateDx + 26 + 26 * (n % 10) + 2)) << n;
      EXPECT_EQ(sheet.draws()[static_cast<std::size_t>(n)].y, wy(kCreateDy + 82 + 26 * (n / 10) + 4)) << n;
    }
    // The title colour appears elsewhere, so the thumb is picked out by its left edge and width.
    std::vector<RecordingRenderer::ShapeCall> thumbs;
    for (const auto& s : shapes_of(guild_palette::kTitle)) {
      if (s.x == wx(kCreateDx + 289) && s.width == 6) thumbs.push_back(s);
    }
    if (c.thumb == 0) {
      EXPECT_TRUE(thumbs.empty()) << c.frames;
      continue;
    }
    ASSERT_EQ(thumbs.size(), 1u) << c.frames;
    EXPECT_EQ(thumbs[0].height, c.thumb) << c.frames;
    EXPECT_EQ(thumbs[0].y, wy(kCreateDy + 82));
    // One notch back over the panel scrolls a row; the thumb follows.
    const int rows = (std::min(c.frames, 254) + 9) / 10;
    // Both recordings are emptied, so what follows sees only the scrolled drawing.
    sheet.clear();
    recorded().shapes.clear();
    wheel_at(kCreateDx + 100, kCreateDy + 100, 1);
    EXPECT_EQ(menu().emblem_scroll, 1);
    EXPECT_EQ(sheet.draws().front().frame, 10);
    for (const auto& s : shapes_of(guild_palette::kTitle)) {
      if (s.x == wx(kCreateDx + 289) && s.width == 6) {
        // The free travel is shared among the rows that can be scrolled: 73 emblems give (128 -
        // 80) / (8 - 5) = 16 pixels for one row.
        EXPECT_EQ(s.y, wy(kCreateDy + 82) + (128 - c.thumb) * 1 / (rows - 5)) << c.frames;
      }
    }
  }
}

TEST_F(GuildCreateForm, AnEmblemTapPicksTheCellUnderItOnly) {
  // Frames 0 to 22 exist, so the third row is only partly filled.
  icon_sheet(23);
  open_create();
  pick_emblem(12);
  EXPECT_EQ(menu().create_emblem, 12);
  // Frame 23 does not exist: the cell past the last one picks nothing.
  pick_emblem(23);
  EXPECT_EQ(menu().create_emblem, 12);
  // The gap between two cells.
  tap_form(26 + 24, 82 + 10);
  // A cell is 24 wide with a gap of 2: the first covers 26 to 49, so 50 misses and 52 is the first
  // pixel of the second. A miss keeps the earlier choice.
  EXPECT_EQ(menu().create_emblem, 12);
  tap_form(26 + 26, 82 + 10);
  EXPECT_EQ(menu().create_emblem, 1);
}

TEST_F(GuildCreateForm, FoundersAreColouredByTheirAnswers) {
  const auto green = rgba(0xFF82DC82);
  const auto amber = rgba(0xFF64B9D7);
  const auto light_red = rgba(0xFF8282DC);
  struct Case {
    int status;  // -1: no answer recorded
    std::uint32_t waited_ms;
    qm::shared::render::RgbaColor colour;
  };
  // 0 is green and 254 amber at once. 255 and no answer both wait dimly and turn amber only after
  // more than 3000 ms, so 3000 is still dim. Other codes are light red however long it has been.
  const Case cases[] = {
      {0, 0, green},        {254, 0, amber},     {255, 0, guild_palette::kDimText},
      {255, 3000, guild_palette::kDimText},      {255, 3001, amber},
      {-1, 10, guild_palette::kDimText},         {-1, 5000, amber},
      {7, 0, light_red},    {253, 9000, light_red},
  };
  open_create();
  // Set before the founder is added, because the invitation is stamped with the clock at that
  // moment.
  game.now_ms = 40000;
  add_founders({"Ann"});
  ASSERT_EQ(guild().founder_invite_time["Ann"], 40000u);
  for (const Case& c : cases) {
    if (c.status < 0) {
      // Erasing, unlike storing 255, covers a founder for whom nothing has come back.
      guild().founder_status.erase("Ann");
    } else {
      guild().founder_status["Ann"] = static_cast<std::uint8_t>(c.status);
    }
    game.now_ms = 40000 + c.waited_ms;
    frame();
    const RecordedText& ann = drawn_text("Ann");
    EXPECT_TRUE(same(ann.colour, c.colour)) << c.status << " after " << c.waited_ms;
    EXPECT_EQ(ann.x, wx(kCreateDx + 17));
    EXPECT_EQ(ann.y, wy(kCreateDy + 107));
  }
}

// Founders who accepted or have yet to answer are kept in the order they were added; 254 and the
// other code, 9, drop Bo and Ed.
TEST_F(GuildCreateForm, CreateGuildCarriesFoundersWithoutABusyOrRefusedAnswer) {
  icon_sheet(5);
  open_create();
  type("Ironhold");
  add_founders({"Ann", "Bo", "Cy", "Di", "Ed"});
  guild().founder_status["Ann"] = 0;
  guild().founder_status["Bo"] = 254;
  guild().founder_status["Cy"] = 255;
  guild().founder_status.erase("Di");
  guild().founder_status["Ed"] = 9;
  pick_emblem(2);
  const auto sent = guild_sent(1, [&] { tap_create(); });
  EXPECT_EQ(sub_types(sent), (std::vector<int>{1}));
  EXPECT_EQ(guild().pending_founders, (std::vector<std::string>{"Ann", "Cy", "Di"}));
  EXPECT_EQ(guild().pending_emblem, 3);
}

TEST_F(GuildCreateForm, TheNameSentIsAtMostTwentyCharacters) {
  icon_sheet(5);
  open_create();
  pick_emblem(0);
  // Written straight to the form's string, past any limit on typing, so the cut has to happen when
  // the request is made.
  menu().text = "Abcdefghijklmnopqrstuvwxyz";
  const auto sent = guild_sent(1, [&] { tap_create(); });
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].size(), 30u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&sent[0][6])), "Abcdefghijklmnopqrst");
  // The name ends at byte 25; its terminator and the rest of the message stay zero.
  for (std::size_t i = 26; i < 30; ++i) EXPECT_EQ(sent[0][i], 0) << i;
  // The kept name is cut the same way, so it matches what was sent.
  EXPECT_EQ(guild().pending_create_name, "Abcdefghijklmnopqrst");
}

TEST_F(GuildCreateForm, EnterIsCreateGuildAndNeedsTheEmblemToo) {
  for (const bool emblem : {false, true}) {
    icon_sheet(5);
    open_create();
    type("Ironhold");
    add_founders({"Ann"});
    if (emblem) pick_emblem(1);
    // Enter acts on the field being typed in, so the name field must be the active one; in the
    // founder field it would add a founder.
    tap_step(0);
    const auto sent = guild_sent(emblem ? 1 : 0, [&] { enter(); });
    EXPECT_EQ(sub_types(sent), emblem ? std::vector<int>{1} : std::vector<int>{}) << emblem;
    EXPECT_EQ(menu().mode, emblem ? GuildMenuMode::None : GuildMenuMode::CreateGuild) << emblem;
    EXPECT_EQ(guild().pending_founders, emblem ? std::vector<std::string>{"Ann"} : std::vector<std::string>{});
    EXPECT_EQ(guild().pending_emblem, emblem ? 2 : 0);
    // These outlive the form, so they are put back to empty between the two passes.
    guild().pending_emblem = 0;
    guild().pending_founders.clear();
  }
}

// The founder joins the list as the invitation goes out, without waiting for an answer, and the
// form stays open.
TEST_F(GuildCreateForm, EnterInTheFounderFieldAddsTheFounder) {
  open_create();
  tap_step(2);
  type("Ann");
  const auto sent = guild_sent(1, [&] { enter(); });
  EXPECT_EQ(sub_types(sent), (std::vector<int>{78}));
  EXPECT_EQ(menu().founders, (std::vector<std::string>{"Ann"}));
  EXPECT_EQ(menu().mode, GuildMenuMode::CreateGuild);
}

TEST_F(GuildCreateForm, TheStepStripPicksAStepAndItsTypedField) {
  struct Case {
    int dx;
    int step;
    int bound;  // 0 the name, 1 nothing, 2 the founder name
  };
  // The strip's 320 pixels split into thirds that start at 0, 106 and 212. The emblem step has
  // nothing to type, so neither string is bound there.
  const Case cases[] = {{0, 0, 0}, {105, 0, 0}, {106, 1, 1}, {211, 1, 1}, {212, 2, 2}, {319, 2, 2}};
  open_create();
  for (const Case& c : cases) {
    tap_form(c.dx, 28);
    EXPECT_EQ(menu().create_step, c.step) << c.dx;
    const text_input_manager& box = text_input_manager::instance();
    EXPECT_EQ(box.is_bound_to(menu().text), c.bound == 0) << c.dx;
    EXPECT_EQ(box.is_bound_to(menu().founder_name), c.bound == 2) << c.dx;
  }
  // This x belongs to the middle step, so staying on step 2 shows that the height is checked as
  // well.
  tap_form(150, 52);
  EXPECT_EQ(menu().create_step, 2) << "y + 52 is below the strip";
}

TEST_F(GuildCreateForm, TheRemoveMarkTakesOneFounderAndItsAnswer) {
  open_create();
  add_founders({"Ann", "Bo", "Cy"});
  guild().founder_status["Bo"] = 0;
  // Founder rows are 14 apart, so this is the mark on the second row, Bo's.
  tap_form(294 + 5, 107 + 14 + 6);
  EXPECT_EQ(menu().founders, (std::vector<std::string>{"Ann", "Cy"}));
  EXPECT_EQ(guild().founder_status.count("Bo"), 0u);
  // The answer and the invitation time go with the name, so nothing of Bo's is left if the same
  // name is invited again.
  EXPECT_EQ(guild().founder_invite_time.count("Bo"), 0u);
}

TEST_F(GuildCreateForm, TheMembersStepPreviewsTheEmblemAndName) {
  RecordingSprite& sheet = icon_sheet(5);
  open_create();
  // An empty list adds nobody and only opens the members step.
  add_founders({});
  frame();
  EXPECT_TRUE(drawn("No players yet"));
  EXPECT_TRUE(drawn("Invite players (0/15)"));
  EXPECT_TRUE(same(drawn_text("Guild name").colour, guild_palette::kDimText)) << "no name typed yet";
  // Set directly, without visiting the other steps, so the preview has to come from the form's
  // state at each frame.
  menu().create_emblem = 4;
  menu().text = "Ironhold";
  sheet.clear();
  frame();
  // The emblem grid belongs to another step, so the preview is the only emblem drawn.
  ASSERT_EQ(sheet.draws().size(), 1u);
  EXPECT_EQ(sheet.draws()[0].frame, 4);
  EXPECT_EQ(sheet.draws()[0].x, wx(kCreateDx + 18));
  EXPECT_EQ(sheet.draws()[0].y, wy(kCreateDy + 188));
  EXPECT_EQ(drawn_text("Ironhold").x, wx(kCreateDx + 43));
}

TEST_F(GuildCreateForm, CancelClosesTheFormAndItsTyping) {
  open_create();
  tap_form(164 + 72, 257 + 12);
  EXPECT_EQ(menu().mode, GuildMenuMode::None);
  // Typing must end with the form, or later keys would still go into its hidden field.
  EXPECT_FALSE(text_input_manager::instance().active);
}

}  // namespace
}  // namespace qm::test
