// A small bar art at P = 2 (bar drawn at s = 0.5 from (200, 500)), a hotbar
// record for one character, and a host whose every answer the test sets.
//
// Screen geometry of the full-size bar (art point (ax, ay) -> (200 + ax/2, 500 + ay/2)):
//   slots i: square (350 + 25i, 550) side 20      buttons i: square (210 + 20i, 510) side 15
//   plus (550, 515), minus (570, 515), size (550, 535), hide (570, 535): radius 6
//   combat (520, 580) radius 10                   sockets (250, 580), (290, 580): radius 7
//   badges: 10x5 boxes centred on (250, 595), (290, 595)
//   orb (220, 575) radius 20                      frame opaque from screen y 540 down
//   stamina band x 350..450, y 587.5..595.5       experience band x 350..500, y 594..602
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/ui/hud/bar_piece_draw.h"
#include "client/ui/hud/bar_pieces.h"
#include "client/ui/hud/bar_seams.h"
#include "client/ui/hud/button_bar.h"
#include "client/ui/hud/button_bar_draw.h"
#include "client/ui/hud/button_bar_host.h"
#include "client/ui/hud/dialog_box_button_bar.h"
#include "client/ui/hud/hotbar_layout.h"
#include "client/world/commands/mouse_cursor.h"
#include "tests/client/ui/hud/bar_art_fixture.h"
#include "tests/client/ui/hud/button_bar_art.h"
#include "tests/support/recording_backend.h"

namespace qm::test {

// The art, a hotbar record for "Tester" at full size with `n` slots, the host
// installed and the clock at a fixed point.
class ButtonBarTest : public ::testing::Test {
 protected:
  explicit ButtonBarTest(bool with_tab = true) : with_tab_(with_tab) {}

  void SetUp() override {
    qm::shared::set_time_ms_source([this] { return now; });
    write_bar_art(folder, with_tab_);
    ASSERT_TRUE(qm::hud::button_bar_pieces_loaded());
    qm::hud::reset_hotbar_layout();
    qm::hud::hotbar_layout("Tester");
    qm::hud::set_hotbar_small(false);
    qm::hud::set_hotbar_slot_count(10);
    qm::hud::set_button_bar_host(&host);
    qm::hud::reset_slot_key_labels();
    qm::hud::reset_global_cooldown();
    mouse_cursor::clear_selection();
  }

  void TearDown() override {
    qm::hud::set_button_bar_host(nullptr);
    qm::hud::reset_hotbar_layout();
    mouse_cursor::clear_selection();
    qm::shared::set_time_ms_source({});
  }

  qm::hud::BarHit hit_at(float x, float y) {
    return qm::hud::bar_hit_test(host, qm::hud::place_bar(host), x, y);
  }

  std::int64_t now = 100000;
  bool with_tab_;
  BarArtFolder folder;
  FakeBarHost host;
};

}  // namespace qm::test
