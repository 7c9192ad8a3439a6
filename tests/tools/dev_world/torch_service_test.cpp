// The development world's fire torch: it lights on request while it has
// time, burns only while lit and answers every request with its state.
#include <gtest/gtest.h>

#include "client/net/messages.h"
#include "tests/support/message_builder.h"
#include "tools/dev_world/server_tables.h"
#include "tools/dev_world/torch_service.h"

namespace {

namespace dw = qm::dev_world;

// Reads through a bare pointer, so the buffer must reach offset at + 2; the step loop asserts 13
// bytes before it calls this.
std::uint16_t u16_at(const qm::test::Bytes& b, std::size_t at) { return qm::shared::net::get_u16(b.data() + at); }
std::uint32_t u32_at(const qm::test::Bytes& b, std::size_t at) { return qm::shared::net::get_u32(b.data() + at); }

// The on/off flag is a 32-bit value at offset 11. A length below 27 cuts the message off; it must
// not exceed 27, the size of the local array it copies from.
qm::test::Bytes toggle(bool on, std::size_t length = 27) {
  std::uint8_t message[27];
  make_common_command(message, 2779, 10, 12, 0);
  qm::shared::net::put_u32(message + 11, on ? 1u : 0u);
  return qm::test::Bytes(message, message + length);
}

TEST(DevWorldTorch, BurnsOnlyWhileLitAndAnswersItsState) {
  dw::DemoBag bag = dw::demo_bag();
  dw::TorchState torch;
  ASSERT_TRUE(dw::is_torch_message(toggle(true)));
  // The steps share one bag and one torch, so their order matters. Lit from 1000 to 11500 burns
  // 10.5 s, and the 289.5 s left are reported as 290. The unlit stretch up to 60000 costs nothing.
  struct Step {
    const char* name;
    bool on;
    std::uint64_t at_ms;
    bool lit;
    std::uint32_t seconds;
  } steps[] = {
      {"lit with its 300 s", true, 1000, true, 300},
      {"put out 10.5 s later", false, 11500, false, 290},
      {"out, it keeps its time", false, 60000, false, 290},
      {"lit again", true, 61000, true, 290},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    const dw::TorchAnswer answer = dw::answer_torch_message(bag, torch, toggle(s.on), s.at_ms);
    ASSERT_EQ(answer.messages.size(), 1u);
    const auto& notice = answer.messages[0];
    ASSERT_EQ(notice.size(), 13u);
    EXPECT_EQ(u16_at(notice, 4), 3881);
    EXPECT_EQ(u32_at(notice, 6), s.seconds);
    EXPECT_EQ(u16_at(notice, 10), 10) << "the worn torch's slot";
    EXPECT_EQ(notice[12], s.lit ? 1 : 0);
  }
}

TEST(DevWorldTorch, RequestsItCannotServe) {
  dw::TorchState torch;
  dw::DemoBag bag = dw::demo_bag();
  EXPECT_TRUE(dw::answer_torch_message(bag, torch, toggle(true, 20), 0).messages.empty()) << "short";
  // Entry 10 is the worn torch. With no durability left it is still answered, as unlit; once it is
  // not worn there is no answer at all.
  bag[10].durability = 0;
  const dw::TorchAnswer spent = dw::answer_torch_message(bag, torch, toggle(true), 0);
  ASSERT_EQ(spent.messages.size(), 1u);
  EXPECT_EQ(spent.messages[0][12], 0) << "a burnt-out torch stays unlit";
  bag[10].equipped = false;
  EXPECT_TRUE(dw::answer_torch_message(bag, torch, toggle(true), 0).messages.empty()) << "no worn torch";
}

}  // namespace
