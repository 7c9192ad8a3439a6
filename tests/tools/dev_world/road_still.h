// A picture come to rest: a rectangle of the window drawn alike, but for a
// share of its pixels, on two frames running. What a reply or a switch
// brings in is drawn then, and any fade into it has ended.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <vector>

#include "tests/support/xtest_driver.h"

namespace qm::dev_world::live {

// `next_frame` returns once a frame has run after what came before (false
// when none came); `slack` is the share of the rectangle's pixels that may
// differ, for what moves of itself there (water, flames, the cursor).
inline bool wait_still(qm::test::XTestDriver& x, int left, int top, int width, int height,
                       const std::function<bool()>& next_frame, std::chrono::milliseconds deadline,
                       double slack = 0.0) {
  std::vector<qm::test::ScreenPixel> last = x.pixels(left, top, width, height);
  return qm::test::wait_until(
      [&] {
        if (!next_frame()) return false;
        std::vector<qm::test::ScreenPixel> now = x.pixels(left, top, width, height);
        if (now.empty() || now.size() != last.size()) return false;
        std::size_t differ = 0;
        for (std::size_t i = 0; i < now.size(); ++i) differ += now[i] == last[i] ? 0 : 1;
        last = std::move(now);
        return static_cast<double>(differ) <= slack * static_cast<double>(last.size());
      },
      deadline);
}

// The rectangle drawn over, most of it changed from `before` (what it
// showed before the window was asked for), and at rest over two frames but
// for `slack` of its pixels: a window opened there is drawn whole and can
// take a click.
inline bool wait_shown(qm::test::XTestDriver& x, int left, int top, int width, int height,
                       const std::vector<qm::test::ScreenPixel>& before, const std::function<bool()>& next_frame,
                       std::chrono::milliseconds deadline, double slack = 0.0) {
  const auto changed = [&](const std::vector<qm::test::ScreenPixel>& now) {
    if (now.size() != before.size() || now.empty()) return false;
    std::size_t n = 0;
    for (std::size_t i = 0; i < now.size(); ++i) {
      const int d = std::abs(now[i].r - before[i].r) + std::abs(now[i].g - before[i].g) +
                    std::abs(now[i].b - before[i].b);
      n += d > 30 ? 1 : 0;
    }
    return n * 2 > now.size();
  };
  return qm::test::wait_until(
      [&] {
        const std::vector<qm::test::ScreenPixel> seen = x.pixels(left, top, width, height);
        if (!changed(seen) || !next_frame()) return false;
        const std::vector<qm::test::ScreenPixel> now = x.pixels(left, top, width, height);
        if (now.size() != seen.size()) return false;
        std::size_t differ = 0;
        for (std::size_t i = 0; i < now.size(); ++i) differ += now[i] == seen[i] ? 0 : 1;
        return static_cast<double>(differ) <= slack * static_cast<double>(now.size());
      },
      deadline);
}

}  // namespace qm::dev_world::live
