// The development server's gravestones, read back by the client's own reader:
// the old one by the arrival stands weathered with its deaths counted, the
// fresh one beside the player rises with dust, and the stone sheet has a
// frame for every facing and stage.
#include <gtest/gtest.h>

#include "client/assets/clock.h"
#include "client/base/static_reset.h"
#include "client/windows/graves/grave_marker_list.h"
#include "tools/dev_world/art_tombstone.h"
#include "tools/dev_world/grave_service.h"

namespace {

namespace dw = qm::dev_world;

class DevGraves : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::shared::reset_process_statics();
    qm::shared::set_time_ms_source([] { return std::int64_t{500000}; });
  }
  void TearDown() override {
    qm::shared::set_time_ms_source(nullptr);
    qm::shared::reset_process_statics();
  }
};

TEST_F(DevGraves, TheClientReadsBothGraves) {
  const dw::Bytes old_one = dw::grave_notice_bytes(dw::arrival_grave(100, 90));
  const dw::Bytes fresh = dw::grave_notice_bytes(dw::fresh_grave(2, 100, 90));
  ASSERT_EQ(old_one.size(), grave::kGraveMarkerMessageSize);
  grave::on_grave_marker_notify(old_one.data(), old_one.size());
  grave::on_grave_marker_notify(fresh.data(), fresh.size());
  ASSERT_EQ(grave::grave_markers().size(), 2u);

  const grave::GraveMarker& a = grave::grave_markers()[0];
  EXPECT_EQ(a.id, dw::kArrivalGraveId);
  EXPECT_EQ(a.tile_x, 100);
  EXPECT_EQ(a.tile_y, 93);
  EXPECT_EQ(a.rise_start_ms, 0u) << "the old grave stands at once";
  EXPECT_EQ(a.puff_pending, 0);
  EXPECT_EQ(a.count, 3);
  EXPECT_EQ(a.lifetime_ms, 60000u);
  EXPECT_STREQ(a.name, "Old Bram");

  const grave::GraveMarker& b = grave::grave_markers()[1];
  EXPECT_EQ(b.id, 2);
  EXPECT_EQ(b.tile_x, 101);
  EXPECT_EQ(b.tile_y, 91);
  EXPECT_NE(b.rise_start_ms, 0u);
  EXPECT_EQ(b.puff_pending, 1);
  EXPECT_STREQ(b.name, "Wanderer");
  EXPECT_EQ(dw::grave_record(dw::fresh_grave(2, 100, 90)), "grave 2 101 91 0");
}

TEST_F(DevGraves, TheStoneSheetHasEveryFacingAndStage) {
  const qm::test::TestSprite sheet = dw::tombstone_sheet(7);
  ASSERT_EQ(sheet.rects.size(), static_cast<std::size_t>(dw::kTombstoneFrames));
  EXPECT_FALSE(sheet.image.empty());
}

}  // namespace
