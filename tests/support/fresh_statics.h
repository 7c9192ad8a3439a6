// Starts a test from the process's start-up state: every registered reset
// hook runs when the scope opens and again when it closes.
#pragma once

#include "client/base/static_reset.h"

namespace qm::test {

class FreshStatics {
 public:
  FreshStatics() { qm::shared::reset_process_statics(); }
  ~FreshStatics() { qm::shared::reset_process_statics(); }
  FreshStatics(const FreshStatics&) = delete;
  FreshStatics& operator=(const FreshStatics&) = delete;
};

}  // namespace qm::test
