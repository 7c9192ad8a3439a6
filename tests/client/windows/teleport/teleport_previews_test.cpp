// Teleport map pictures: the facts file, the slideshow and its backdrop step,
// and decodes that finish while the main thread only polls.
#include "client/windows/teleport/teleport_previews.h"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include "client/assets/clock.h"
#include "client/assets/install_layout.h"
#include "client/windows/stores/server_list_stores.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
namespace tp = qm::client::teleport_panel;

namespace {

class TeleportPreviews : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::shared::data::reset_packaged_layout_cache();
    fs::create_directories(dir_.path() / "sprites/interface");
    qm::shared::set_time_ms_source([this] { return now_; });
    tp::reset_teleport_map_facts();
    tp::reset_teleport_previews();
    // Decodes run inline unless a test starts them on a thread; no texture
    // is made, the upload only says a picture arrived.
    tp::set_backdrop_starter([this](std::function<void()> body) {
      ++starts_;
      body();
      return true;
    });
    tp::set_backdrop_upload([](const qm::client::frontend::RgbaImage& image) { return image.width > 0; });
    ::teleport_destination_store().clear();
  }
  void TearDown() override {
    tp::reset_teleport_previews();
    tp::reset_teleport_map_facts();
    ::teleport_destination_store().clear();
    qm::shared::set_time_ms_source({});
    qm::shared::data::reset_packaged_layout_cache();
  }
  void write_facts(const std::string& text) {
    std::ofstream(dir_.path() / tp::kTeleportFactsFile) << text;
    tp::reset_teleport_map_facts();
  }
  void write_jpeg(const std::string& name, unsigned w = 32, unsigned h = 24) {
    sf::Image image;
    image.create(w, h, sf::Color(200, 120, 40));
    ASSERT_TRUE(image.saveToFile((dir_.path() / "sprites/interface" / name).string()));
  }
  void add_destination(const std::string& map) {
    ::TeleportDestinationEntry e;
    e.index = static_cast<std::uint16_t>(::teleport_destination_store().entries.size() + 1);
    e.name = map;
    e.map_name = map;
    ::teleport_destination_store().append(e);
  }

  qm::test::TempDir dir_;
  qm::test::ScopedWorkingDir cwd_{dir_.path()};
  std::int64_t now_ = 1000;
  int starts_ = 0;
};

TEST_F(TeleportPreviews, FactsReadTheirMembers) {
  write_facts(R"({"aresden": {"size": [200, 150], "arrival": [0.25, 0.75], "slides": 3, "extra": 1},
      "many": {"slides": 40}, "negative": {"slides": -2}, "fraction": {"slides": 2.5},
      "odd": {"size": ["a", 3], "arrival": [1, {"x": 2}], "slides": "4"},
      "short": {"size": [5], "arrival": [1, 2, 3]}, "plain": 7, "Upper": {"slides": 2}})");
  const tp::TeleportMapFacts* a = tp::teleport_map_facts("ARESDEN");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->width, 200);
  EXPECT_EQ(a->height, 150);
  EXPECT_TRUE(a->has_arrival);
  EXPECT_FLOAT_EQ(a->arrival_x, 0.25f);
  EXPECT_FLOAT_EQ(a->arrival_y, 0.75f);
  EXPECT_EQ(a->slides, 3);
  const struct {
    const char* map;
    int slides;
  } slides[] = {{"many", 16}, {"negative", 0}, {"fraction", 0}, {"odd", 0}, {"plain", 0}};
  for (const auto& c : slides) {
    const tp::TeleportMapFacts* f = tp::teleport_map_facts(c.map);
    ASSERT_NE(f, nullptr) << c.map;
    EXPECT_EQ(f->slides, c.slides) << c.map;
  }
  // Elements that are not numbers skip the member; the rest of the entry stays.
  for (const char* map : {"odd", "short", "plain"}) {
    const tp::TeleportMapFacts* f = tp::teleport_map_facts(map);
    EXPECT_EQ(f->width, 0) << map;
    EXPECT_FALSE(f->has_arrival) << map;
  }
  // Keys are kept as written; lookups are lower-cased, so this one is never found.
  EXPECT_EQ(tp::teleport_map_facts("Upper"), nullptr);
  EXPECT_EQ(tp::teleport_map_facts("nowhere"), nullptr);
}

TEST_F(TeleportPreviews, BrokenOrMissingFileLogsOnce) {
  for (const char* text : {"", "[1, 2]", "{\"a\": ", "\"text\""}) {
    qm::test::LogCapture log;
    write_facts(text);
    EXPECT_EQ(tp::teleport_map_facts("a"), nullptr) << text;
    EXPECT_EQ(tp::teleport_map_facts("b"), nullptr) << text;
    EXPECT_EQ(log.count("[Teleport] sin sprites/interface/teleport_maps.json"), 1u) << text;
  }
  qm::test::LogCapture log;
  fs::remove(dir_.path() / tp::kTeleportFactsFile);
  tp::reset_teleport_map_facts();
  EXPECT_EQ(tp::teleport_map_facts("a"), nullptr);
  EXPECT_EQ(tp::teleport_map_facts("a"), nullptr);
  EXPECT_EQ(log.count("[Teleport] sin sprites/interface/teleport_maps.json"), 1u);
}

TEST_F(TeleportPreviews, SlideshowTiming) {
  write_facts(R"({"two": {"slides": 2}})");
  const struct {
    const char* map;
    std::int64_t t;
    int current;
    int previous;
    int count;
    float fade;
  } cases[] = {
      {"two", 10450, 2, 1, 3, 0.5f}, {"two", 0, 0, -1, 3, 1.0f},   {"two", 450, 0, -1, 3, 1.0f},
      {"two", 5000, 1, 0, 3, 0.0f},  {"two", 5900, 1, -1, 3, 1.0f}, {"two", 15100, 0, 2, 3, 100.0f / 900},
      {"none", 10450, 0, -1, 1, 1.0f},
  };
  for (const auto& c : cases) {
    const tp::SlideState q = tp::teleport_slideshow(c.map, c.t);
    EXPECT_EQ(q.current, c.current) << c.map << " " << c.t;
    EXPECT_EQ(q.previous, c.previous) << c.map << " " << c.t;
    EXPECT_EQ(q.count, c.count) << c.map << " " << c.t;
    EXPECT_FLOAT_EQ(q.fade, c.fade) << c.map << " " << c.t;
  }
}

TEST_F(TeleportPreviews, BackdropStepPrefetchesAndTrims) {
  write_facts(R"({"two": {"slides": 2}})");
  write_jpeg("teleport_map_two.jpg");
  write_jpeg("teleport_map_two_1.jpg");
  add_destination("Two");
  add_destination("other");

  tp::BackdropPlan plan = tp::plan_teleport_backdrop(0);
  ASSERT_EQ(plan.draw_count, 2);  // the old (none) under the new, fading in
  EXPECT_EQ(plan.draws[0].index, -1);
  EXPECT_EQ(plan.draws[1].index, 0);
  EXPECT_FLOAT_EQ(plan.draws[1].alpha, 0.0f);

  // Walk through the first slide: the next one is asked for only past 2999 ms.
  const std::int64_t start = now_;
  for (std::int64_t t = 0; t <= 2999; t += 250) {
    now_ = start + t;
    (void)tp::plan_teleport_backdrop(0);
    EXPECT_FALSE(tp::backdrop_info("two_1").exists) << t;
  }
  now_ = start + 3000;
  (void)tp::plan_teleport_backdrop(0);
  EXPECT_TRUE(tp::backdrop_info("two_1").exists);
  const int started = starts_;
  now_ = start + 3500;
  (void)tp::plan_teleport_backdrop(0);
  EXPECT_EQ(starts_, started) << "a prefetched slide is started once";

  // Cross-fade of the second slide over the first.
  now_ = start + 5450;
  plan = tp::plan_teleport_backdrop(0);
  ASSERT_EQ(plan.draw_count, 2);
  EXPECT_EQ(plan.draws[0].slide, 0);
  EXPECT_EQ(plan.draws[1].slide, 1);
  EXPECT_FLOAT_EQ(plan.draws[1].alpha, 0.5f);

  // Switching rows keeps the old destination's slide under the new one.
  plan = tp::plan_teleport_backdrop(1);
  ASSERT_GE(plan.draw_count, 2);
  EXPECT_EQ(plan.draws[0].index, 0);
  EXPECT_EQ(plan.draws[0].slide, 1);
  EXPECT_FLOAT_EQ(plan.draws[0].alpha, 1.0f);

  // Entries nobody asked for during 20 s go; one in use stays.
  (void)tp::backdrop_for("two", 0);
  const std::int64_t used = now_;
  now_ = used + 20000;
  tp::trim_backdrops(now_);
  EXPECT_TRUE(tp::backdrop_info("two").exists);
  now_ = used + 20001;
  (void)tp::backdrop_for("other", 0);
  tp::trim_backdrops(now_);
  EXPECT_FALSE(tp::backdrop_info("two").exists);
  EXPECT_FALSE(tp::backdrop_info("two_1").exists);
  EXPECT_TRUE(tp::backdrop_info("other").exists);
}

TEST_F(TeleportPreviews, DecodeFinishesWhileTheMainThreadPolls) {
  write_jpeg("teleport_map_far.jpg", 640, 480);
  std::atomic<bool> release{false};
  std::thread worker;
  tp::set_backdrop_starter([&](std::function<void()> body) {
    worker = std::thread([&release, body = std::move(body)] {
      while (!release.load()) std::this_thread::yield();
      body();
    });
    return true;
  });
  bool loading = false;
  EXPECT_EQ(tp::backdrop_for("Far", 0, loading), nullptr);
  EXPECT_TRUE(loading);
  EXPECT_EQ(tp::backdrop_for("far", 0, loading), nullptr);
  EXPECT_TRUE(loading) << "polling never waits for the worker";
  release = true;
  worker.join();
  tp::backdrop_for("far", 0, loading);
  EXPECT_FALSE(loading);
  EXPECT_TRUE(tp::backdrop_info("far").has_picture);
  EXPECT_EQ(tp::backdrop_entry_count(), 1u);
}

TEST_F(TeleportPreviews, MissingOrUnsafePictures) {
  qm::test::LogCapture log;
  bool loading = true;
  EXPECT_EQ(tp::backdrop_for("Lost", 2, loading), nullptr);
  EXPECT_FALSE(loading);
  EXPECT_TRUE(tp::backdrop_info("lost_2").done);
  EXPECT_FALSE(tp::backdrop_info("lost_2").has_picture);
  EXPECT_EQ(log.count("[Teleport] sin imagen teleport_map_lost_2.jpg"), 1u);
  // The failed entry stays, so the picture is not tried again each frame.
  tp::backdrop_for("lost", 2, loading);
  EXPECT_EQ(log.count("[Teleport] sin imagen teleport_map_lost_2.jpg"), 1u);
  EXPECT_EQ(starts_, 1);

  // Names that may not become file names start nothing and have no pictures.
  for (const char* name : {"../etc", "a/b", "", "x y", "map.jpg"}) {
    loading = true;
    EXPECT_EQ(tp::backdrop_for(name, 0, loading), nullptr) << name;
    EXPECT_FALSE(loading) << name;
    EXPECT_EQ(tp::teleport_thumbnail(name), nullptr) << name;
  }
  EXPECT_EQ(starts_, 1);
  EXPECT_EQ(tp::backdrop_entry_count(), 1u);
}

TEST_F(TeleportPreviews, ThumbnailsReadOncePerName) {
  EXPECT_EQ(tp::teleport_thumbnail("Late"), nullptr);
  write_jpeg("teleport_thumb_late.jpg");
  EXPECT_EQ(tp::teleport_thumbnail("Late"), nullptr) << "a missing thumbnail is not tried again";
}

}  // namespace
