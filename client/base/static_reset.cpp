#include "client/base/static_reset.h"

#include <vector>

namespace qm::shared {
namespace {

// Built on first use: hooks register during static initialisation.
std::vector<StaticResetFn>& hooks() {
  static std::vector<StaticResetFn> list;
  return list;
}

}  // namespace

bool register_static_reset(StaticResetFn fn) {
  if (fn != nullptr) hooks().push_back(fn);
  return true;
}

void reset_process_statics() {
  for (StaticResetFn fn : hooks()) fn();
}

}  // namespace qm::shared
