// The patch notes window in the running game screen: how entries break into
// words, how the notes are laid out and clipped, the version rows and the
// scrollbar, used with the mouse as a player does.
#include "client/windows/social/dialog_box_patch_notes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/core/settings/config_manager.h"
#include "tests/client/windows/social/patch_notes_fixture.h"
#include "tests/support/recording_text.h"

namespace {

struct TokenCase {
  const char* text;
  std::vector<PatchToken> tokens;
};

bool same_tokens(const std::vector<PatchToken>& a, const std::vector<PatchToken>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].text != b[i].text || a[i].bold != b[i].bold || a[i].glued != b[i].glued) return false;
  }
  return true;
}

std::string show(const std::vector<PatchToken>& tokens) {
  std::string out;
  for (const PatchToken& t : tokens) out += "[" + t.text + (t.bold ? " B" : "") + (t.glued ? " G" : "") + "]";
  return out;
}

TEST(PatchEntryTokens, BoldSpansSpacesAndGluedWords) {
  const std::vector<TokenCase> cases = {
      {"plain  two\twords ", {{"plain", false, false}, {"two", false, false}, {"words", false, false}}},
      {"**bold**word", {{"bold", true, false}, {"word", false, true}}},
      {"pre**mid**post", {{"pre", false, false}, {"mid", true, true}, {"post", false, true}}},
      {"a ** b ** c", {{"a", false, false}, {"b", true, false}, {"c", false, false}}},
      {"x **odd rest", {{"x", false, false}, {"odd", true, false}, {"rest", true, false}}},
      {"**Fixed** the gate", {{"Fixed", true, false}, {"the", false, false}, {"gate", false, false}}},
      {"a****b", {{"a", false, false}, {"b", false, false}}},
      {"", {}},
      {"****", {}},
  };
  for (const TokenCase& c : cases) {
    const auto got = tokenize_patch_entry(c.text);
    EXPECT_TRUE(same_tokens(got, c.tokens)) << '"' << c.text << "\" gave " << show(got);
  }
}

class PatchNotesWindow : public qm::test::PatchNotesFixture {
 protected:
  void open() {
    dialogs().enable_dialog(DialogBox_PatchNotes::kId, 0, 0, 0, nullptr);
    ASSERT_TRUE(notes_open());
  }
  void draw_at(int mx, int my, int wheel = 0) {
    input()->begin_frame();
    input()->feed_mouse_position(mx, my);
    if (wheel != 0) input()->feed_wheel(wheel);
    text.clear();
    recorded().shapes.clear();
    notes().on_draw();
  }
  std::vector<std::string> drawn_starting(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& t : text.texts()) {
      if (t.text.rfind(prefix, 0) == 0) out.push_back(t.text);
    }
    return out;
  }
  // Notes long enough to scroll: `entries` entries in one section.
  static std::string long_notes(int entries) {
    std::string items;
    for (int i = 0; i < entries; ++i) items += std::string(i > 0 ? "," : "") + "\"entry " + std::to_string(i) + "\"";
    return R"({"patches": [{"ver": "9.0", "date": "D", "title": "T", "sections": [{"title": "All", "items": [)" +
           items + "]}]}]}";
  }

  qm::test::RecordingText text;
};

TEST_F(PatchNotesWindow, FontSizesFollowTheInterfaceSize) {
  struct Case {
    int ui;
    int body;
    int label;
    int step;
  };
  write_notes(patches({"1.0"}, "one\",\"two"));
  for (const Case& c : {Case{15, 13, 11, 20}, Case{40, 28, 26, 42}, Case{5, 9, 8, 14}}) {
    SCOPED_TRACE(c.ui);
    ConfigManager::get().display.uiFontSize = c.ui;
    EXPECT_EQ(DialogBox_PatchNotes::body_size(), c.body);
    EXPECT_EQ(DialogBox_PatchNotes::label_size(), c.label);
    notes().layout(DialogBox_PatchNotes::kNotesWidth, DialogBox_PatchNotes::body_size());
    // Title, subtitle, heading, then the two entries one step and 2 px apart.
    ASSERT_EQ(notes().lines.size(), 5u);
    EXPECT_EQ(notes().lines[1].y, c.body + 15);
    EXPECT_EQ(notes().lines[4].y - notes().lines[3].y, c.step + 2);
  }
  ConfigManager::get().display.uiFontSize = 15;
}

TEST_F(PatchNotesWindow, TwelvePatchesShowTenRowsAndOnlyTheFirstIsNew) {
  std::vector<std::string> versions;
  for (int i = 12; i >= 1; --i) versions.push_back(std::to_string(i) + ".0");
  write_notes(patches(versions));
  ConfigManager::get().display.patchNotesSeen = "12.0";
  open();
  draw_at(0, 0);
  EXPECT_EQ(drawn_starting("v").size(), 10u);
  EXPECT_EQ(drawn_starting("NEW").size(), 1u);
  const auto badges = shapes_of({72, 186, 110, 255});
  ASSERT_EQ(badges.size(), 1u);
  EXPECT_EQ(badges[0].y, notes().y + 56 + 5);
  // The row below the tenth is not a row.
  const int x = notes().x + 20;
  tap(x, notes().y + 56 + 40 * 10 + 10);
  EXPECT_EQ(notes().selected, 0);
  tap(x, notes().y + 56 + 40 * 9 + 10);
  EXPECT_EQ(notes().selected, 9);
  EXPECT_EQ(notes().scroll, 0);
}

TEST_F(PatchNotesWindow, LinesOutsideThePanelAreNotDrawnAndTheThumbFollowsTheHeight) {
  write_notes(long_notes(60));
  open();
  draw_at(0, 0);
  const int height = notes().content_height;
  ASSERT_GT(height, 391);
  const int top = notes().y + 40;
  const int bottom = notes().y + 456;
  auto check_inside = [&] {
    for (const auto& t : text.texts()) {
      if (t.text.rfind("entry", 0) != 0) continue;
      EXPECT_GE(t.y, top) << t.text;
      EXPECT_LE(t.y + 13 + 4, bottom) << t.text;
    }
  };
  check_inside();
  EXPECT_FALSE(drawn_starting("entry 0").empty());
  EXPECT_TRUE(drawn_starting("entry 59").empty());
  const auto thumbs = shapes_of({226, 178, 86, 190});
  ASSERT_EQ(thumbs.size(), 1u);
  EXPECT_EQ(thumbs[0].height, std::max(164800 / (height + 10), 20));

  // The wheel down over the panel, far enough to reach the end.
  for (int i = 0; i < 40; ++i) draw_at(notes().x + 300, notes().y + 200, -1);
  EXPECT_EQ(notes().scroll, height - 390);
  check_inside();
  EXPECT_FALSE(drawn_starting("entry 59").empty());
  EXPECT_TRUE(drawn_starting("entry 0").empty());
  // Outside the panel the wheel leaves the notes alone.
  draw_at(notes().x + 50, notes().y + 200, 1);
  EXPECT_EQ(notes().scroll, height - 390);
}

TEST_F(PatchNotesWindow, ShortNotesHaveNoScrollbarAndAnEmptyListSaysSo) {
  write_notes(patches({"1.0"}));
  open();
  draw_at(notes().x + 300, notes().y + 200, -1);
  EXPECT_EQ(notes().scroll, 0);
  EXPECT_TRUE(shapes_of({226, 178, 86, 190}).empty());

  patch_notes_forget();
  std::filesystem::remove_all(folder.path() / "CONTENTS");
  dialogs().disable_dialog(DialogBox_PatchNotes::kId);
  open();
  draw_at(0, 0);
  EXPECT_FALSE(drawn_starting("No patch notes yet.").empty());
  EXPECT_TRUE(drawn_starting("v").empty());
}

TEST_F(PatchNotesWindow, LongEntriesWrapAndGluedWordsStayTogether) {
  std::string words;
  for (int i = 0; i < 30; ++i) words += "word ";
  write_notes(patches({"1.0"}, words + "pre**mid**post"));
  notes().layout(400, 13);
  std::vector<const PatchLine*> entry;
  for (const PatchLine& l : notes().lines) {
    if (l.kind == PatchLine::kEntry) entry.push_back(&l);
  }
  ASSERT_GE(entry.size(), 2u);
  EXPECT_TRUE(entry[0]->bullet);
  EXPECT_FALSE(entry[1]->bullet);
  EXPECT_EQ(entry[1]->y - entry[0]->y, 20);
  const PatchLine& last = *entry.back();
  ASSERT_GE(last.segments.size(), 3u);
  const PatchSegment& mid = last.segments[last.segments.size() - 2];
  const PatchSegment& post = last.segments.back();
  EXPECT_EQ(mid.text, "mid");
  EXPECT_TRUE(mid.bold);
  // With 6 px letters and a 6 px space, glued words touch.
  EXPECT_EQ(post.x, mid.x + 18);
  for (const PatchLine* l : entry) {
    for (const PatchSegment& s : l->segments) EXPECT_LE(s.x, 400 - 14);
  }
}

// A real face's glyphs leave a little of their width blank on each side and
// measuring answers the ink's box; the recording face is told to do so too.
// Drawn, each run starts one space (6 px) after the pen's end of the run
// before it, or right at it when glued.
TEST_F(PatchNotesWindow, EveryChangeOfStyleKeepsItsSpaceAsDrawn) {
  text.truetype_side_bearing = 1;
  write_notes(patches({"1.0"}, R"(a **bold** part",")"
                                R"(**Patch notes** open by themselves",")"
                                R"(next to a **firm**glue stays one word)"));
  open();
  draw_at(0, 0);
  struct Case {
    const char* before;
    const char* after;
    int gap;
  };
  for (const Case& c : {Case{"a", "bold", 6}, Case{"bold", "part", 6}, Case{"Patch notes", "open by themselves", 6},
                        Case{"next to a", "firm", 6}, Case{"firm", "glue stays one word", 0}}) {
    SCOPED_TRACE(std::string(c.before) + " | " + c.after);
    const auto* before = text.last(c.before);
    const auto* after = text.last(c.after);
    ASSERT_NE(before, nullptr);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->y, before->y);
    EXPECT_EQ(after->x - (before->x + 6 * static_cast<int>(std::string(c.before).size())), c.gap);
  }
}

// Entries are server-side texts in spirit: a word longer than the notes, bold
// markers around nothing or only blanks, an empty entry and an odd marker are
// drawn inside the notes' width and every letter is still shown.
TEST_F(PatchNotesWindow, OddEntriesStayInsideTheNotes) {
  const std::string long_word(300, 'x');
  write_notes(patches({"1.0"}, long_word + R"(",")" + R"(**   **",")" + R"(****",")" + R"(",")" + R"(   ",")" +
                                   R"(tail **)"));
  open();
  draw_at(0, 0);
  const int left = notes().x + 186 + 14;
  int shown_x = 0;
  for (const auto& t : text.texts()) {
    if (t.x < left) continue;
    EXPECT_LE(t.x + 6 * static_cast<int>(t.text.size()), left + 400 - 14) << t.text;
    shown_x += static_cast<int>(std::count(t.text.begin(), t.text.end(), 'x'));
  }
  EXPECT_EQ(shown_x, 300);
  EXPECT_FALSE(drawn_starting("tail").empty());
  // Six entries: the long word takes five lines of 64 letters, the others
  // one each.
  int entry_lines = 0;
  int bullets = 0;
  for (const PatchLine& l : notes().lines) {
    entry_lines += l.kind == PatchLine::kEntry;
    bullets += l.bullet;
  }
  EXPECT_EQ(bullets, 6);
  EXPECT_EQ(entry_lines, 5 + 5);
}

TEST_F(PatchNotesWindow, ChangingTheInterfaceSizeRebuildsOnTheNextFrame) {
  write_notes(patches({"1.0"}));
  open();
  draw_at(0, 0);
  EXPECT_EQ(notes().layout_font, 13);
  ConfigManager::get().display.uiFontSize = 20;
  draw_at(0, 0);
  EXPECT_EQ(notes().layout_font, 18);
  ConfigManager::get().display.uiFontSize = 15;
}

}  // namespace
