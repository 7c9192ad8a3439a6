/*
 * Checks how the bar's JSON becomes layouts, pieces and a spell icon atlas, first from text and
 * then from files through the cached lookups. The parse tests separate values that are repaired or
 * defaulted from wrong kinds that refuse the whole document. The load tests create an art folder,
 * write the files into it and only then call the lookups, which read them on demand. When art is
 * absent or refused, the lookups still return empty objects, so callers need no null check.
 */
#include "client/ui/hud/bar_pieces.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/client/ui/hud/bar_art_fixture.h"
#include "tests/support/net_log_capture.h"

namespace {

using qm::hud::BarPieces;

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. Success means only
// that the text was accepted; the loaded flag can still be false.
BarPieces parse_ok(const std::string& text) {
  BarPieces out;
  std::string error;
  EXPECT_TRUE(qm::hud::parse_bar_pieces(text, out, error)) << error;
  return out;
}

// The least text that counts as loaded: one ordinary layout, one compact layout and one shared
// piece, with no scale.
const std::string kMinimal =
    R"({"layouts": {"8": {}}, "layouts_r": {"8": {}}, "shared": {"tab": {"img": "t.png"}}})";

TEST(BarPiecesParse, ScaleBelowTwoIsOneAndMissingIsThree) {
  struct Case {
    const char* scale_member;
    int expected;
  } cases[] = {{R"("scale": 0,)", 1}, {R"("scale": 1,)", 1}, {R"("scale": 2,)", 2},
               {R"("scale": -5,)", 1}, {"", 3}};
  for (const Case& c : cases) {
    // Dropping the opening brace of kMinimal lets the scale member be spliced in front, as in
    // {"scale": 2,"layouts": and so on. Each member brings its own comma, so the empty one gives
    // kMinimal back unchanged.
    const BarPieces art = parse_ok(std::string("{") + c.scale_member + kMinimal.substr(1));
    EXPECT_EQ(art.scale, c.expected) << c.scale_member;
    EXPECT_TRUE(art.loaded);
  }
}

TEST(BarPiecesParse, LoadedNeedsLayoutsCompactLayoutsAndShared) {
  // parse_ok still expects the parse to succeed here: a missing section is not an error, it only
  // leaves the art unloaded.
  EXPECT_FALSE(parse_ok(R"({"layouts": {"8": {}}, "layouts_r": {"8": {}}})").loaded);
  EXPECT_FALSE(parse_ok(R"({"layouts": {"8": {}}, "shared": {"a": {}}})").loaded);
  EXPECT_FALSE(parse_ok(R"({"layouts_r": {"8": {}}, "shared": {"a": {}}})").loaded);
  EXPECT_TRUE(parse_ok(kMinimal).loaded);
}

TEST(BarPiecesParse, PieceFramesAndColumns) {
  const BarPieces art = parse_ok(R"({"shared": {
      "zero": {"img": "a.png", "n": 0, "cols": 0},
      "one": {"img": "a.png", "n": 1},
      "row": {"img": "a.png", "n": 4},
      "grid": {"img": "a.png", "n": 6, "cols": 2, "x": 1.5, "y": -2, "w": 10, "h": 12}}})");
  // Frame and column counts are at least 1, so later divisions by cols cannot meet a zero. A
  // missing cols takes the value of n, which puts the four frames of "row" in a single row.
  EXPECT_EQ(art.shared.at("zero").n, 1);
  EXPECT_EQ(art.shared.at("zero").cols, 1);
  EXPECT_EQ(art.shared.at("one").n, 1);
  EXPECT_EQ(art.shared.at("row").n, 4);
  EXPECT_EQ(art.shared.at("row").cols, 4);
  const auto& grid = art.shared.at("grid");
  EXPECT_EQ(grid.n, 6);
  EXPECT_EQ(grid.cols, 2);
  EXPECT_FLOAT_EQ(grid.x, 1.5f);
  EXPECT_FLOAT_EQ(grid.y, -2.0f);
  EXPECT_FLOAT_EQ(grid.w, 10.0f);
  EXPECT_FLOAT_EQ(grid.h, 12.0f);
}

TEST(BarPiecesParse, PointsListsAndBoxes) {
  const BarPieces art = parse_ok(R"({"layouts": {"6": {
      "orb": {"x": 5, "y": 6}, "key": [7], "combat": [3, 4, 9],
      "slots": [[1, 2], {"a": 1}, [3, 4]],
      "hp_bar": [[10, 20], [4, 30], [8, 2]],
      "badge_r": 5, "badge_h": 3, "pm": 7}}})");
  const auto& layout = art.layouts.at(6);
  // A point needs a list of at least two numbers. The object and the one-number list give 0,0, and
  // the third number of "combat" is ignored.
  EXPECT_FLOAT_EQ(layout.orb.x, 0.0f);
  EXPECT_FLOAT_EQ(layout.orb.y, 0.0f);
  EXPECT_FLOAT_EQ(layout.key.x, 0.0f);
  EXPECT_FLOAT_EQ(layout.combat.x, 3.0f);
  EXPECT_FLOAT_EQ(layout.combat.y, 4.0f);
  // The malformed entry stays as 0,0 instead of being dropped, so the slots after it keep their
  // indices.
  ASSERT_EQ(layout.slots.size(), 3u);
  EXPECT_FLOAT_EQ(layout.slots[1].x, 0.0f);
  EXPECT_FLOAT_EQ(layout.slots[2].y, 4.0f);
  EXPECT_TRUE(layout.has_bars);
  // A box is the bounds of its points in whatever order they come: x over 10, 4, 8 gives 4..10 and
  // y over 20, 30, 2 gives 2..30.
  EXPECT_FLOAT_EQ(layout.hp_bar.x0, 4.0f);
  EXPECT_FLOAT_EQ(layout.hp_bar.y0, 2.0f);
  EXPECT_FLOAT_EQ(layout.hp_bar.x1, 10.0f);
  EXPECT_FLOAT_EQ(layout.hp_bar.y1, 30.0f);
  // One bar is enough to set has_bars; the absent mp_bar is a zero box.
  EXPECT_FLOAT_EQ(layout.mp_bar.x1, 0.0f);
  // Without a badge_w the width is twice badge_r, so 5 gives 10.
  EXPECT_FLOAT_EQ(layout.badge_w, 10.0f);
  EXPECT_FLOAT_EQ(layout.badge_h, 3.0f);
  EXPECT_TRUE(layout.pm.empty());
}

TEST(BarPiecesParse, CountKeysAndLaterMembers) {
  const BarPieces art = parse_ok(R"({"layouts": {"x": {"W": 1}, "08": {"W": 2}, "8": {"W": 3}},
      "by_n": {"6": {"frame": {"img": "a"}}, "06": {"frame": {"img": "b"}, "gold": {}}}})");
  // A key that is not a number becomes 0. "08" and "8" both mean 8, and the later member wins, so
  // W is 3 and not 2.
  EXPECT_FLOAT_EQ(art.layouts.at(0).W, 1.0f);
  EXPECT_FLOAT_EQ(art.layouts.at(8).W, 3.0f);
  EXPECT_EQ(art.by_n.at(6).at("frame").img, "b");
  EXPECT_EQ(art.by_n.at(6).size(), 2u);
}

TEST(BarPiecesParse, WrongKindsRefuseTheArt) {
  // Unlike a malformed point, a wrong kind for a section, layout, piece, number or image name
  // fails the parse. The last case is broken JSON, with a brace missing.
  const char* cases[] = {
      R"([1, 2])",
      R"({"layouts": {"8": 5}, "layouts_r": {"8": {}}, "shared": {"a": {}}})",
      R"({"layouts": [1], "layouts_r": {"8": {}}, "shared": {"a": {}}})",
      R"({"layouts": {"8": {}}, "layouts_r": {"8": {}}, "shared": {"a": "img"}})",
      R"({"layouts": {"8": {}}, "layouts_r": {"8": {}}, "shared": {"a": {}}, "by_n": {"6": []}})",
      R"({"layouts": {"8": {"W": "wide"}}, "layouts_r": {"8": {}}, "shared": {"a": {}}})",
      R"({"layouts": {"8": {}}, "layouts_r": {"8": {}}, "shared": {"a": {"img": 4}}})",
      R"({"layouts": {"8": {}}, "layouts_r": {"8": {}}, "shared": {"a": {}}, "uf": 3})",
      R"({"layouts": {"8": {}})",
  };
  for (const char* text : cases) {
    BarPieces out;
    std::string error;
    EXPECT_FALSE(qm::hud::parse_bar_pieces(text, out, error)) << text;
    EXPECT_FALSE(out.loaded) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST(SpellIconAtlasParse, CellsSizeAndWrongKinds) {
  qm::hud::SpellIconAtlas atlas;
  std::string error;
  ASSERT_TRUE(qm::hud::parse_spell_icon_atlas(R"({"ids": {"3": [96, 192], "7": [0.5, 0]}})", atlas, error));
  // With no size given, cells are 96. The fractional coordinate 0.5 of id 7 is stored as 0.
  EXPECT_EQ(atlas.size, 96);
  EXPECT_EQ(atlas.ids.at(3).x, 96);
  EXPECT_EQ(atlas.ids.at(3).y, 192);
  EXPECT_EQ(atlas.ids.at(7).x, 0);
  // The same atlas object is parsed into again, so the ids of the first text must not survive.
  ASSERT_TRUE(qm::hud::parse_spell_icon_atlas(R"({"size": 48})", atlas, error));
  EXPECT_EQ(atlas.size, 48);
  EXPECT_TRUE(atlas.ids.empty());

  const char* bad[] = {R"({"ids": {"3": [96]}})", R"({"ids": {"3": ["a", 1]}})", R"({"ids": {"3": 5}})",
                       R"({"ids": [1, 2]})", R"({"size": "big"})", "{", "7"};
  for (const char* text : bad) {
    qm::hud::SpellIconAtlas out;
    EXPECT_FALSE(qm::hud::parse_spell_icon_atlas(text, out, error)) << text;
    // The out object must hold no ids after a failure.
    EXPECT_TRUE(out.ids.empty()) << text;
  }
}

TEST(BarArtLoad, LayoutCountChoice) {
  qm::test::BarArtFolder folder;
  folder.write("pieces.json", R"({
      "layouts": {"6": {"W": 6}, "8": {"W": 8}, "10": {"W": 10}},
      "layouts_r": {"6": {"W": 60}, "8": {"W": 80}},
      "shared": {"tab": {"img": "tab.png"}}})");
  ASSERT_TRUE(qm::hud::button_bar_pieces_loaded());
  // The smallest count that holds n is chosen, or the largest one if none does: 7 takes 8, 3 takes
  // 6, 12 takes 10. The compact set ends at 8, so 10 falls back to 80. Each W is unique and thus
  // names the layout picked.
  struct Case {
    int n;
    bool variant;
    float width;
  } cases[] = {{7, false, 8}, {9, false, 10}, {6, false, 6}, {10, false, 10}, {3, false, 6},
               {12, false, 10}, {10, true, 80}, {7, true, 80}, {5, true, 60}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(qm::hud::find_bar_layout(c.n, c.variant).W, c.width) << c.n << " " << c.variant;
  }
}

TEST(BarArtLoad, SizedPiecesDoNotFallBackToShared) {
  qm::test::BarArtFolder folder;
  folder.write("pieces.json", R"({
      "layouts": {"8": {}}, "layouts_r": {"8": {}},
      "by_n": {"6": {"exp_gold": {"img": "g6.png"}}, "10": {"frame": {"img": "f10.png"}}},
      "shared": {"frame": {"img": "shared_frame.png"}}})");
  // Count 6 exists but lacks a frame; the answer is an empty piece, neither the one of count 10
  // nor the shared one.
  EXPECT_EQ(qm::hud::find_sized_bar_piece(6, false, "frame").img, "");
  EXPECT_EQ(qm::hud::find_sized_bar_piece(6, false, "exp_gold").img, "g6.png");
  // Count 8 has no set of its own, so the choice moves up to 10.
  EXPECT_EQ(qm::hud::find_sized_bar_piece(8, false, "frame").img, "f10.png");
  // No by_n_r was written, and the compact variant does not borrow from by_n.
  EXPECT_EQ(qm::hud::find_sized_bar_piece(8, true, "frame").img, "");
  EXPECT_EQ(qm::hud::find_shared_bar_piece("frame").img, "shared_frame.png");
  EXPECT_EQ(qm::hud::find_shared_bar_piece("absent").img, "");
  EXPECT_EQ(qm::hud::bar_art_scale(), 3);
}

TEST(BarArtLoad, MissingOrBrokenFilesLeaveTheArtUnloaded) {
  {
    // Each block destroys its folder before the next case starts, so the two do not share files.
    qm::test::BarArtFolder folder;
    EXPECT_FALSE(qm::hud::button_bar_pieces_loaded());
    EXPECT_FLOAT_EQ(qm::hud::find_bar_layout(8, false).W, 0.0f);
  }
  {
    qm::test::BarArtFolder folder;
    folder.write("pieces.json", R"({"layouts": {"8": )");
    EXPECT_FALSE(qm::hud::button_bar_pieces_loaded());
  }
}

TEST(BarArtLoad, WrongKindIsOneLogLineAndNoArt) {
  qm::test::LogCapture log;
  qm::test::BarArtFolder folder;
  folder.write("pieces.json", R"({"layouts": {"8": [1, 2]}, "layouts_r": {"8": {"W": 4}},
      "shared": {"tab": {"img": "tab.png"}}})");
  folder.write("spell_icons.json", R"({"ids": {"1": [0, 0], "2": [1]}})");
  // Asked twice on purpose: the refusal is remembered, and the log count below would be 2 if the
  // file were parsed again.
  EXPECT_FALSE(qm::hud::button_bar_pieces_loaded());
  EXPECT_FALSE(qm::hud::button_bar_pieces_loaded());
  // The compact layout and the tab are valid by themselves, yet are dropped with the rest, so no
  // half-read art is used.
  EXPECT_EQ(qm::hud::find_bar_layout(8, true).W, 0.0f);
  EXPECT_EQ(qm::hud::find_shared_bar_piece("tab").img, "");
  EXPECT_TRUE(qm::hud::spell_icon_atlas().ids.empty());
  EXPECT_TRUE(qm::hud::spell_icon_atlas().ids.empty());
  EXPECT_EQ(log.count("pieces.json"), 1u);
  EXPECT_EQ(log.count("spell_icons.json"), 1u);
}

TEST(BarArtLoad, SpellAtlasFromFile) {
  qm::test::BarArtFolder folder;
  // No pieces.json is written here; the atlas loads without it.
  folder.write("spell_icons.json", R"({"size": 32, "ids": {"12": [64, 32]}})");
  const auto& atlas = qm::hud::spell_icon_atlas();
  EXPECT_EQ(atlas.size, 32);
  ASSERT_EQ(atlas.ids.count(12), 1u);
  EXPECT_EQ(atlas.ids.at(12).x, 64);
  EXPECT_EQ(qm::hud::spell_icon_piece().img, "spell_icons.png");
}

}  // namespace
