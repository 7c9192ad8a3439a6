// The game screen's shortcut list: exact modifier matching, every matching
// binding run in order, empty handlers passed over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/windows/arena/hotkey_registry.h"
#include "tests/support/fresh_statics.h"

namespace qm::test {
namespace {

namespace render = qm::shared::render;

// Registers handlers that write their name to a list, feeds modifier keys to the input layer, then
// releases a key and checks which handlers ran and in what order. The registry is a single shared
// instance, so each test starts from fresh statics. Matching reads the held modifiers from the
// input layer, which is why SetUp installs one without a window.
constexpr int kShift = 16;
constexpr int kCtrl = 17;
constexpr int kAlt = 18;
constexpr std::uint32_t kKeyK = 'K';

class HotkeyRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { render::install_input_without_window(); }
  void TearDown() override { render::destroy_window(); }

  static void hold(const std::vector<int>& keys) {
    // Lets go of all three modifiers first, since keys fed by an earlier case would otherwise
    // still count as held.
    for (const int key : {kShift, kCtrl, kAlt}) render::get_input()->feed_key_up(key);
    for (const int key : keys) render::get_input()->feed_key_down(key);
  }

  // Must stay above registry: members are initialised in order of declaration, so the statics are
  // fresh before the instance is fetched.
  FreshStatics statics;
  HotkeyRegistry& registry = HotkeyRegistry::instance();
  std::vector<std::string> ran;
};

TEST_F(HotkeyRegistryTest, ModifiersMustMatchExactly) {
  // The three flags are ctrl, shift and alt, in that order.
  registry.add({kKeyK, true, false, false}, kHotkeyReleased, [this] { ran.push_back("ctrl+k"); });
  registry.add({kKeyK, false, false, false}, kHotkeyReleased, [this] { ran.push_back("k"); });
  registry.add({kKeyK, false, true, true}, kHotkeyReleased, [this] { ran.push_back("shift+alt+k"); });
  const struct {
    std::vector<int> held;
    std::uint32_t key;
    std::vector<std::string> ran;
  } cases[] = {
      {{kCtrl}, kKeyK, {"ctrl+k"}},
      {{kCtrl, kShift}, kKeyK, {}},
      {{}, kKeyK, {"k"}},
      {{kAlt}, kKeyK, {}},
      {{kShift, kAlt}, kKeyK, {"shift+alt+k"}},
      {{kCtrl}, 'J', {}},
  };
  for (const auto& c : cases) {
    ran.clear();
    hold(c.held);
    // The return value must be true exactly when some handler ran, so it is derived from the
    // expected list.
    EXPECT_EQ(registry.on_release(c.key), !c.ran.empty()) << c.held.size();
    EXPECT_EQ(ran, c.ran);
  }
}

TEST_F(HotkeyRegistryTest, EveryMatchRunsInOrderAndEmptyHandlersDoNotCount) {
  registry.add({kKeyK, true, false, false}, kHotkeyReleased, [this] { ran.push_back("first"); });
  registry.add({kKeyK, true, false, false}, kHotkeyReleased, {});
  // Same key and modifiers but another event kind, so a release must pass it over.
  registry.add({kKeyK, true, false, false}, 2, [this] { ran.push_back("other kind"); });
  registry.add({kKeyK, true, false, false}, kHotkeyReleased, [this] { ran.push_back("second"); });
  hold({kCtrl});
  EXPECT_TRUE(registry.dispatch(kKeyK, kHotkeyReleased));
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));

  registry.clear();
  registry.add({kKeyK, true, false, false}, kHotkeyReleased, {});
  EXPECT_FALSE(registry.on_release(kKeyK)) << "only an empty handler matched";
}

TEST_F(HotkeyRegistryTest, AnEmptyListAnswersFalse) {
  hold({kCtrl});
  EXPECT_FALSE(registry.on_release(kKeyK));
  render::destroy_window();
  EXPECT_FALSE(registry.on_release(kKeyK)) << "no input to read either";
}

TEST_F(HotkeyRegistryTest, AHandlerMayRegisterAnew) {
  // The first handler empties the list while it is being run. "old 2" must still run and "new"
  // must wait for the next release, so a dispatch has to work on the matches as they stood when it
  // began; walking the live list would break this.
  registry.add({kKeyK, false, false, false}, kHotkeyReleased, [this] {
    ran.push_back("old");
    registry.clear();
    registry.add({kKeyK, false, false, false}, kHotkeyReleased, [this] { ran.push_back("new"); });
  });
  registry.add({kKeyK, false, false, false}, kHotkeyReleased, [this] { ran.push_back("old 2"); });
  hold({});
  EXPECT_TRUE(registry.on_release(kKeyK));
  EXPECT_EQ(ran, (std::vector<std::string>{"old", "old 2"}));
  ran.clear();
  EXPECT_TRUE(registry.on_release(kKeyK));
  EXPECT_EQ(ran, (std::vector<std::string>{"new"}));
}

}  // namespace
}  // namespace qm::test
