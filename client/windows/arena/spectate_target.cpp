/*
 * Keeps one name in a function-local static, built on first use, and registers a callback that
 * clears it on static reset.
 */
#include "client/windows/arena/spectate_target.h"

#include "client/base/static_reset.h"

namespace {

std::string& target() {
  static std::string name;
  return name;
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { target().clear(); });

}  // namespace

void set_spectate_target_name(const std::string& name) { target() = name; }
const std::string& spectate_target_name() { return target(); }
