// The exact event texts the page receives and the download progress throttle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/update/page_events.h"
#include "launcher/update/system_seams.h"

namespace qm::launcher {
namespace {

TEST(PageEvents, TextsAreExact) {
  EXPECT_EQ(progress_event_json("Say \"hi\"\n", "working", 0.5, -1, 3, 18446744073709551615ULL),
            "{\"event\":\"progress\",\"status\":\"Say \\\"hi\\\"\\n\",\"state\":\"working\","
            "\"percent\":0.500,\"file\":-1.000,\"done\":3,\"total\":18446744073709551615}");
  EXPECT_EQ(progress_event_json("", "", 1, 0, 0, 0),
            "{\"event\":\"progress\",\"status\":\"\",\"state\":\"idle\",\"percent\":1.000,"
            "\"file\":0.000,\"done\":0,\"total\":0}");
  EXPECT_EQ(updating_event_json(true), "{\"event\":\"updating\",\"isUpdating\":true}");
  EXPECT_EQ(server_status_event_json(false), "{\"event\":\"serverStatus\",\"online\":false}");
  EXPECT_EQ(version_event_json("1.2.3"), "{\"event\":\"version\",\"value\":\"1.2.3\"}");
  EXPECT_EQ(update_available_event_json(0, 0),
            "{\"event\":\"updateAvailable\",\"pending\":false,\"count\":0,\"bytes\":0}");
  EXPECT_EQ(update_available_event_json(2, 5000000000ULL),
            "{\"event\":\"updateAvailable\",\"pending\":true,\"count\":2,\"bytes\":5000000000}");
  EXPECT_EQ(update_complete_event_json(3, true),
            "{\"event\":\"updateComplete\",\"downloaded\":3,\"restartNeeded\":true}");
}

class DownloadProgress : public ::testing::Test {
 protected:
  DownloadProgress() {
    set_tick_source([this] { return now_; });
    set_page_event_sink([this](const std::string& e) { events_.push_back(e); });
  }
  ~DownloadProgress() override {
    set_tick_source({});
    set_page_event_sink({});
  }
  uint64_t now_ = 0;
  std::vector<std::string> events_;
};

TEST_F(DownloadProgress, AtMostOneEventPer50MsAndTheFirstAtOnce) {
  // A clock at 0 still reports the first call.
  auto report = make_download_progress("Downloading a (1/1)", 100, 400);
  EXPECT_TRUE(report(50, 200));
  now_ = 49;
  EXPECT_TRUE(report(60, 200));
  now_ = 50;
  EXPECT_TRUE(report(100, 200));
  now_ = 99;
  EXPECT_TRUE(report(150, 200));
  now_ = 100;
  EXPECT_TRUE(report(400, 200));
  ASSERT_EQ(events_.size(), 3u);
  EXPECT_EQ(events_[0], progress_event_json("Downloading a (1/1)", "working", 0.375, 0.25, 150, 400));
  EXPECT_EQ(events_[1], progress_event_json("Downloading a (1/1)", "working", 0.5, 0.5, 200, 400));
  // Both fractions are capped at 1.
  EXPECT_EQ(events_[2], progress_event_json("Downloading a (1/1)", "working", 1, 1, 500, 400));
}

TEST_F(DownloadProgress, NoSizesGiveZeroFractions) {
  auto report = make_download_progress("s", 0, 0);
  EXPECT_TRUE(report(10, 0));
  ASSERT_EQ(events_.size(), 1u);
  EXPECT_EQ(events_[0], progress_event_json("s", "working", 0, 0, 10, 0));
}

}  // namespace
}  // namespace qm::launcher
