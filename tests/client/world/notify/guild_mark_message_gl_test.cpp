// Guild mark images arriving in the guild message (Xvfb, since a stored mark
// becomes a texture): the length's limits and the bytes actually received.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/world/notify/guild_mark_cache.h"
#include "tests/client/world/notify/game_screen_notice_fixture.h"
#include "tests/client/world/notify/guild_mark_images.h"

namespace qm::test {
namespace {

class GuildMarkMessageGl : public GameScreenNoticeTest {
 protected:
  // A picture padded with zeros to `image_length` bytes, declared as
  // `declared` bytes at 27 and sent in a message of `message_length` bytes.
  void deliver(const std::string& name, std::size_t image_length, std::uint16_t declared,
               std::size_t message_length) {
    std::vector<std::uint8_t> image = encoded(patterned_image(19, 15));
    ASSERT_FALSE(image.empty());
    ASSERT_LE(image.size(), image_length);
    image.resize(image_length, 0);
    MessageBuilder m(0x1C000004, 60);
    m.text(6, name, 21).u16(27, declared);
    for (std::size_t i = 0; i < image.size(); ++i) m.u8(29 + i, image[i]);
    m.length(message_length);
    game.on_guild_message(m.data(), m.size());
  }
  GuildMarkCache& cache = GuildMarkCache::instance();
};

TEST_F(GuildMarkMessageGl, StoresImagesOfOneTo4096BytesThatWereReceived) {
  struct Case {
    const char* name;
    std::size_t image_length;
    std::uint16_t declared;
    std::size_t message_length;
    bool stored;
  };
  const Case cases[] = {
      {"Exact", 4096, 4096, 29 + 4096, true},
      {"TooLong", 4097, 4097, 29 + 4097, false},
      {"CutShort", 4096, 4096, 29 + 4095, false},
      {"Small", 600, 600, 29 + 600, true},
      {"Empty", 600, 0, 29 + 600, false},
  };
  for (const Case& c : cases) {
    deliver(c.name, c.image_length, c.declared, c.message_length);
    EXPECT_EQ(cache.has(c.name), c.stored) << c.name;
  }
}

}  // namespace
}  // namespace qm::test
