// Both client suites play sound on OpenAL Soft's null output, chosen before
// any test starts an engine: the library reads the driver list once, at its
// first use, so a suite choosing it later is too late in a whole-binary run.
#include <gtest/gtest.h>

#include "platform/audio.h"

namespace {

class NullSoundOutput : public ::testing::Environment {
 public:
  void SetUp() override { platform::audio::use_null_output(); }
};

[[maybe_unused]] ::testing::Environment* const kNullSoundOutput =
    ::testing::AddGlobalTestEnvironment(new NullSoundOutput);

}  // namespace
