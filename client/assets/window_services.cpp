// The desktop here sends no sizing or hit-test messages to hook, so the aspect
// lock only tracks which window holds it; its arithmetic is in platform/.
#include "client/assets/window_services.h"

namespace qm::shared::render {
namespace {
platform::NativeWindow g_subclassed = 0;
}  // namespace

int get_refresh_rate() {
  const int hz = platform::display_refresh_rate();
  return hz > 0 ? hz : 60;
}

void add_window_buttons(platform::NativeWindow window) { platform::add_window_buttons(window); }

void subclass_window(platform::NativeWindow window) {
  if (window == 0 || window == g_subclassed) return;
  g_subclassed = window;
}

void unsubclass_window(platform::NativeWindow window) {
  if (window != 0 && window == g_subclassed) g_subclassed = 0;
}

platform::NativeWindow subclassed_window() { return g_subclassed; }

}  // namespace qm::shared::render
