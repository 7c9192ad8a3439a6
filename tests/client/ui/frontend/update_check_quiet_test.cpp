// Screens start the update check when they draw or update; in the test
// programs it must neither hash the test binary nor reach for a server.
#include <gtest/gtest.h>

#include "tests/client/ui/frontend/update_check_fixture.h"

namespace {

class QuietUpdateCheck : public ::testing::Environment {
 public:
  void SetUp() override { qm::test::quiet_update_check(); }
};

[[maybe_unused]] ::testing::Environment* const kQuiet =
    ::testing::AddGlobalTestEnvironment(new QuietUpdateCheck);

}  // namespace
