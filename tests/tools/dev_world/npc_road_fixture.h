// The NPC roads' waits on what the screen shows: a window opened, a list
// turned, a picture decoded.
#pragma once

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "client/render/render_types.h"
#include "tests/support/xtest_driver.h"
#include "tests/tools/dev_world/road_walk.h"

namespace qm::dev_world::live {

using Area = qm::shared::render::IntRect;

// The Fisherman's menu, which both his sale road and the panel road open.
inline const std::vector<std::string> kFishermanOptions = {"Buy", "Sell", "Upgrade", "Cancel"};


// The roads' waits on what the screen shows: a window opened, a list turned,
// a picture decoded. None lies over the pointer's parking spots.
class NpcRoadFixture : public WalkingRoadFixture {
 protected:
  std::vector<qm::test::ScreenPixel> view(qm::test::XTestDriver& x, const Area& a) {
    return x.pixels(a.x, a.y, a.width, a.height);
  }
  // How many pixels differ plainly between two views of one area.
  static int changed_pixels(const std::vector<qm::test::ScreenPixel>& a, const std::vector<qm::test::ScreenPixel>& b) {
    if (a.size() != b.size() || a.empty()) return -1;
    int changed = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
      const int d = std::abs(a[i].r - b[i].r) + std::abs(a[i].g - b[i].g) + std::abs(a[i].b - b[i].b);
      changed += d > 30 ? 1 : 0;
    }
    return changed;
  }
  static double changed_share(const std::vector<qm::test::ScreenPixel>& a,
                              const std::vector<qm::test::ScreenPixel>& b) {
    const int changed = changed_pixels(a, b);
    return changed < 0 ? 0.0 : static_cast<double>(changed) / static_cast<double>(a.size());
  }
  // The area looks the same in two frames that ran after all input sent
  // before: what opened there is drawn in full, no longer sliding or fading.
  bool holds_over_two_frames(qm::test::XTestDriver& x, const Area& a) {
    if (!wait_for_frame(x)) return false;
    const std::vector<qm::test::ScreenPixel> seen = view(x, a);
    if (!wait_for_frame(x)) return false;
    const std::vector<qm::test::ScreenPixel> now = view(x, a);
    return !seen.empty() && changed_share(seen, now) < 0.02;
  }
  // Waits until at least `pixels` of the area no longer show what `before`
  // held and the new picture holds over two frames; the screen is kept as
  // `name` when it never does.
  bool wait_shown(qm::test::XTestDriver& x, const Area& a, const std::vector<qm::test::ScreenPixel>& before,
                  int pixels, const std::string& name, std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
    const bool shown = qm::test::wait_until(
        [&] {
          return changed_pixels(before, view(x, a)) >= pixels && holds_over_two_frames(x, a) &&
                 changed_pixels(before, view(x, a)) >= pixels;
        },
        timeout);
    if (!shown) keep_picture(x, "never_" + name);
    return shown;
  }
  // Waits until `drawn` holds and the area's picture holds over two frames.
  bool wait_drawn(qm::test::XTestDriver& x, const Area& a, const std::function<bool()>& drawn, const std::string& name,
                  std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
    const bool shown =
        qm::test::wait_until([&] { return drawn() && holds_over_two_frames(x, a) && drawn(); }, timeout);
    if (!shown) keep_picture(x, "never_" + name);
    return shown;
  }
  // The same for a share of the area's pixels.
  bool wait_shown_share(qm::test::XTestDriver& x, const Area& a, const std::vector<qm::test::ScreenPixel>& before,
                        double share, const std::string& name, std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
    return wait_shown(x, a, before, static_cast<int>(share * a.width * a.height), name, timeout);
  }
};

}  // namespace qm::dev_world::live
