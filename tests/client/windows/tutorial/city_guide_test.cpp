// City guides in the running game screen: when a town's guide starts by
// itself (arriving from another map, once per character, kept in the seen
// file), "/navi map", how long each chapter stays, how the guide ends and
// what it does to the guide map window, and that it takes every click while
// the rest of the tutorial waits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "client/net/messages.h"
#include "tests/client/windows/tutorial/city_guide_fixture.h"

namespace qm::test {
namespace {

namespace navi = qm::client::navi;

class CityGuides : public CityGuideFixture {
 protected:
  CityGuides() { run_tutorial(); }
  std::vector<navi::CityChapter> two_chapters() {
    return {exits("gates", {{50, 50, "default"}}), zones("pits", "danger", {{40, 40, 10, 10, -1, "Pits"}})};
  }
  // Open the view to its end and give it a frame, so its buttons are known.
  void open_fully() {
    update_after(1525);
    overlay();
  }
  int guide() const { return navi::state().city_map_index; }
};

TEST_F(CityGuides, StartsOnArrivingFromAnotherMapWhenItsFromAllowsIt) {
  struct Case {
    const char* what;
    const char* from;       // the guide's "from"
    const char* came_from;  // the map left before arriving
    bool starts;
  };
  const Case cases[] = {
      {"from anywhere", "", "default", true},
      {"from the map left", "default", "default", true},
      {"from elsewhere", "farm", "default", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(seen_file());
    s().seen_loaded = false;
    s().seen_keys.clear();
    s().last_map_seen.clear();
    navi::end_city_guide();
    s().city_maps = {town("town", "huntzone1", c.from, two_chapters())};

    // The first map after the start has no map before it.
    arrive("huntzone1");
    EXPECT_EQ(guide(), -1) << "the first map";
    arrive(c.came_from);
    arrive("huntzone1");
    EXPECT_EQ(guide(), c.starts ? 0 : -1);
    EXPECT_EQ(seen_text(), c.starts ? "Ana|town\n" : "");
    if (!c.starts) {
      // The chat command does not ask where the player came from.
      EXPECT_TRUE(navi::start_city_guide(game));
      EXPECT_EQ(guide(), 0);
    }
  }
}

TEST_F(CityGuides, AStartedGuideIsSeenAndTheNextGuideOfTheMapStartsNextTime) {
  s().city_maps = {town("first", "huntzone1", "", two_chapters()), town("second", "huntzone1", "", two_chapters())};
  arrive("default");
  arrive("huntzone1");
  EXPECT_EQ(guide(), 0);
  arrive("default");
  EXPECT_EQ(guide(), -1) << "leaving ends it";
  arrive("default");
  arrive("huntzone1");
  EXPECT_EQ(guide(), 1);
  arrive("default");
  update();
  arrive("huntzone1");
  EXPECT_EQ(guide(), -1) << "both seen";
  EXPECT_EQ(seen_text(), "Ana|first\nAna|second\n");

  // Seen keys outlive the client: a fresh state reads them back.
  s().seen_loaded = false;
  s().seen_keys.clear();
  s().last_map_seen = "default";
  arrive("huntzone1");
  EXPECT_EQ(guide(), -1);
}

TEST_F(CityGuides, AGuideWithoutAnAvailableChapterNeitherStartsNorCountsAsSeen) {
  s().city_maps = {town("town", "huntzone1", "", {chapter("q", "quest_officer"), exits("e", {})})};
  arrive("default");
  arrive("huntzone1");
  EXPECT_EQ(guide(), -1);
  EXPECT_EQ(seen_text(), "");
  // The officer's mark arrives: the next arrival starts it.
  game.m_npc_markers = {{20, 20, -1}};
  arrive("default");
  arrive("huntzone1");
  EXPECT_EQ(guide(), 0);
}

TEST_F(CityGuides, NoStartByItselfWhileTheTutorialForbidsIt) {
  struct Case {
    const char* what;
    bool finished;
    bool after_finish;
    bool navi_on;
    bool starts;
  };
  const Case cases[] = {
      {"finished", true, false, true, false},
      {"finished, guides kept", true, true, true, true},
      {"guide switched off", false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    navi::end_city_guide();
    s().seen_keys.clear();
    std::filesystem::remove(seen_file());
    s().city_maps = {town("town", "huntzone1", "", two_chapters())};
    s().finished = c.finished;
    s().guides_after_finish = c.after_finish;
    ConfigManager::get().display.navi_enabled = c.navi_on;
    arrive("default");
    arrive("huntzone1");
    EXPECT_EQ(guide(), c.starts ? 0 : -1);
  }
  ConfigManager::get().display.navi_enabled = true;
}

TEST_F(CityGuides, NaviMapAlwaysStartsTheMapsGuideAndMarksNothingSeen) {
  s().city_maps = {town("elsewhere", "farm", "", two_chapters()), town("town", "huntzone1", "farm", two_chapters())};
  s().seen_keys.insert("town");
  EXPECT_TRUE(navi::start_city_guide(game));
  EXPECT_EQ(guide(), 1);
  EXPECT_EQ(s().city_chapter_index, -1);
  EXPECT_EQ(seen_text(), "");
  game.map_key = "nowhere";
  EXPECT_FALSE(navi::start_city_guide(game));
}

TEST_F(CityGuides, ChaptersFollowTheirVoiceOrAtLeastThreeAndAHalfSeconds) {
  struct Case {
    float voice_seconds;
    std::uint32_t lasts;
  };
  // 5.2 as the nearest float above it, so the line is 5200 ms long.
  const Case cases[] = {{std::nextafter(5.2f, 6.0f), 5900}, {2.0f, 3500}, {0.0f, 3500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lasts);
    voice_seconds = c.voice_seconds;
    s().city_maps = {town("town", "huntzone1", "", two_chapters())};
    ASSERT_TRUE(navi::start_city_guide(game));
    update_after(1524);
    EXPECT_EQ(s().city_chapter_index, -1) << "still opening";
    update_after(1);
    EXPECT_EQ(s().city_chapter_index, 0);
    update_after(c.lasts - 1);
    EXPECT_EQ(s().city_chapter_index, 0);
    update_after(1);
    EXPECT_EQ(s().city_chapter_index, 1);
    update_after(c.lasts);
    EXPECT_EQ(guide(), -1) << "no chapter after the last";
  }
  EXPECT_NE(std::find_if(voice_paths.begin(), voice_paths.end(),
                         [](const std::string& p) { return p.find("gates") != std::string::npos; }),
            voice_paths.end());
}

TEST_F(CityGuides, ItHidesTheGuideMapWindowAndBringsItBackOnlyWhenItWasOpen) {
  struct Case {
    const char* what;
    bool open_before;
  };
  const Case cases[] = {{"open", true}, {"closed", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(guide_map(), nullptr);
    guide_map()->enabled = c.open_before;
    s().city_maps = {town("town", "huntzone1", "", two_chapters())};
    ASSERT_TRUE(navi::start_city_guide(game));
    EXPECT_FALSE(guide_map()->enabled);
    update_after(2000);
    arrive("default");
    EXPECT_EQ(guide(), -1);
    EXPECT_EQ(guide_map()->enabled, c.open_before);
    game.map_key = "huntzone1";
  }
}

TEST_F(CityGuides, WhileItShowsEveryClickIsItsAndTheTutorialWaits) {
  // The step's own time (5000 ms) passes while the guide shows; its
  // chapters are long enough to stay.
  voice_seconds = 10.0f;
  update();
  s().city_maps = {town("town", "huntzone1", "", two_chapters())};
  ASSERT_TRUE(navi::start_city_guide(game));
  update_after(1525);
  open_fully();
  ASSERT_EQ(s().city_chapter_index, 0);
  EXPECT_TRUE(game.navi_blocks_input());
  // A tap anywhere, on the world or on the docked bubble's place, is the guide's.
  const auto nothing_sent = sent_by(0, [&] {
    tap(20, 580);
    tap(400, 20);
  });
  EXPECT_TRUE(commands(nothing_sent, navi::kCmdProgress).empty());
  EXPECT_EQ(guide(), 0);
  EXPECT_EQ(s().current_index, 0);
  // The tutorial's steps do not run on.
  update_after(3000);
  EXPECT_EQ(s().current_index, 0);

  const navi::NaviRect next = s().city_next;
  tap(next.x + 2, next.y + 2);
  EXPECT_EQ(s().city_chapter_index, 1);
  overlay();
  const navi::NaviRect close = s().city_close;
  tap(close.x + close.w / 2, close.y + close.h / 2);
  EXPECT_EQ(guide(), -1);
  EXPECT_FALSE(s().finished) << "closing the guide keeps the tutorial";
  EXPECT_EQ(s().city_window.w, 0);
}

TEST_F(CityGuides, SkipEndsTheGuideAndTheTutorialAndARightClickOnlyTheGuide) {
  s().city_maps = {town("town", "huntzone1", "", two_chapters())};
  ASSERT_TRUE(navi::start_city_guide(game));
  update_after(1525);
  open_fully();
  EXPECT_TRUE(game.navi_right_click(5, 5));
  EXPECT_EQ(guide(), -1) << "a right click anywhere ends it";
  EXPECT_FALSE(s().finished);

  ASSERT_TRUE(navi::start_city_guide(game));
  update_after(1525);
  open_fully();
  const navi::NaviRect skip = s().city_skip;
  const auto sent = commands(sent_by(1, [&] { tap(skip.x + 2, skip.y + 2); }), navi::kCmdProgress);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(u32_at(sent[0], 15), 1u) << "skipped";
  EXPECT_EQ(guide(), -1);
  EXPECT_TRUE(s().finished);
}

TEST_F(CityGuides, ChaptersOnlyWhereThereIsSomethingToShow) {
  struct Case {
    navi::CityChapter chapter;
    bool officer;
    bool available;
  };
  const Case cases[] = {
      {chapter("q", "quest_officer"), false, false},
      {chapter("q", "quest_officer"), true, true},
      {exits("e", {}), false, false},
      {exits("e", {{1, 1, "default"}}), false, true},
      {zones("z", "safe", {}), false, false},
      {zones("z", "anything", {{1, 1, 1, 1, -1, ""}}), false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chapter.kind);
    game.m_npc_markers.clear();
    if (c.officer) game.m_npc_markers = {{3, 3, 7}, {5, 5, -2}};
    EXPECT_EQ(navi::chapter_available(game, c.chapter), c.available);
  }
}

}  // namespace
}  // namespace qm::test
