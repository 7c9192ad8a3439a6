// The aspect lock is held by one titled window at a time.
#include "client/assets/window_services.h"

#include <gtest/gtest.h>

#include <iterator>

namespace {

using qm::shared::render::subclass_window;
using qm::shared::render::subclassed_window;
using qm::shared::render::unsubclass_window;

TEST(WindowServices, AspectLockMovesToTheNewestWindowAndIgnoresRepeatsAndNull) {
  enum Call { take, release };
  const struct {
    Call call;
    platform::NativeWindow window;
    platform::NativeWindow holder;  // afterwards
  } steps[] = {
      {take, 11, 11},     // first window
      {take, 11, 11},     // the same window again changes nothing
      {take, 0, 11},      // a null handle does nothing
      {take, 22, 22},     // a second window takes it from the first
      {release, 11, 22},  // a window without it has nothing to give back
      {release, 0, 22},
      {release, 22, 0},
  };
  unsubclass_window(subclassed_window());
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    const auto& s = steps[i];
    if (s.call == take) subclass_window(s.window);
    else unsubclass_window(s.window);
    EXPECT_EQ(subclassed_window(), s.holder) << "step " << i;
  }
}

}  // namespace
