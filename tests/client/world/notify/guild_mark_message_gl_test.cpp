// Guild mark images arriving in the guild message (Xvfb, since a stored mark
// becomes a texture): the length's limits, the bytes actually received, only
// marks the client asked for, and the cache's bound under a flood of them.
#include <gtest/gtest.h>

#include <SFML/Graphics/RenderTexture.hpp>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/world/notify/guild_mark_cache.h"
#include "client/world/notify/guild_notice_texts.h"
#include "tests/client/game_server_link.h"
#include "tests/client/world/notify/game_screen_notice_fixture.h"
#include "tests/client/world/notify/guild_mark_images.h"
#include "tests/support/net_log_capture.h"

namespace qm::test {
namespace {

constexpr std::size_t kBound = GuildMarkCache::kMaxMarks;

class GuildMarkMessageGl : public GameScreenNoticeTest {
 protected:
  void SetUp() override { ASSERT_TRUE(connect_game_to(game, server)); }
  // The server outlives nothing of the game: the socket goes first.
  void TearDown() override { game.m_game_socket.reset(); }

  void ask(const std::string& name) {
    cache.request(name, &game);
    ASSERT_TRUE(cache.was_requested(name)) << name;
  }
  // A picture padded with zeros to `image_length` bytes, declared as
  // `declared` bytes at 27 and sent in a message of `message_length` bytes.
  void deliver(const std::string& name, std::size_t image_length, std::uint16_t declared,
               std::size_t message_length) {
    std::vector<std::uint8_t> image = picture();
    ASSERT_FALSE(image.empty());
    ASSERT_LE(image.size(), image_length);
    image.resize(image_length, 0);
    send(name, image, declared, message_length);
  }
  // The picture whole, as the server answers a request.
  void deliver(const std::string& name) {
    const std::vector<std::uint8_t>& image = picture();
    send(name, image, static_cast<std::uint16_t>(image.size()), 29 + image.size());
  }
  void send(const std::string& name, const std::vector<std::uint8_t>& image,
            std::uint16_t declared, std::size_t message_length) {
    MessageBuilder m(0x1C000004, 60);
    m.text(6, name, 21).u16(27, declared);
    for (std::size_t i = 0; i < image.size(); ++i) m.u8(29 + i, image[i]);
    m.length(message_length);
    game.on_guild_message(m.data(), m.size());
  }
  static const std::vector<std::uint8_t>& picture() {
    static const std::vector<std::uint8_t> bytes = encoded(patterned_image(19, 15));
    return bytes;
  }

  NetScriptedServer server;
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
    ask(c.name);
    deliver(c.name, c.image_length, c.declared, c.message_length);
    EXPECT_EQ(cache.has(c.name), c.stored) << c.name;
  }
}

TEST_F(GuildMarkMessageGl, KeepsOnlyMarksTheClientAskedFor) {
  deliver("Stray");
  EXPECT_FALSE(cache.has("Stray"));
  EXPECT_EQ(cache.size(), 0u);

  ask("Ash");
  deliver("Ash");
  EXPECT_TRUE(cache.has("Ash"));
  deliver("Ash");
  EXPECT_TRUE(cache.has("Ash")) << "a fresh answer replaces the mark";
  EXPECT_EQ(cache.size(), 1u);
}

// A server sending marks without end, asked for or not, while a few marks
// stay on screen: the cache never passes its bound, keeps what is drawn, and
// a mark it let go is asked for and kept again.
TEST_F(GuildMarkMessageGl, FloodOfMarksStaysWithinTheBound) {
  constexpr int kMessages = 20000;
  const std::vector<std::string> shown = {"Shown0", "Shown1", "Shown2", "Shown3"};
  std::vector<std::string> asked;
  for (std::size_t i = 0; i < 3 * kBound; ++i) asked.push_back("Asked" + std::to_string(i));
  for (const auto& name : shown) ask(name);
  for (const auto& name : asked) ask(name);
  for (const auto& name : shown) deliver(name);

  sf::RenderTexture target;
  ASSERT_TRUE(target.create(64, 32));
  std::size_t largest = 0;
  for (int i = 0; i < kMessages; ++i) {
    if (i % 2 == 0) {
      deliver("Stray" + std::to_string(i));
    } else {
      deliver(asked[static_cast<std::size_t>(i / 2) % asked.size()]);
    }
    largest = std::max(largest, cache.size());
    // The name plates of the marks on screen, drawn every few messages.
    if (i % 32 == 0) {
      for (const auto& name : shown) {
        int w = 19;
        int h = 15;
        if (cache.get_info(name, w, h)) cache.draw_to_target(target, name, 0, 0, 1.0f);
      }
    }
  }

  EXPECT_LE(largest, kBound);
  EXPECT_EQ(cache.size(), kBound);
  for (int i = 0; i < kMessages; i += 2) {
    ASSERT_FALSE(cache.has("Stray" + std::to_string(i))) << i;
  }
  for (const auto& name : shown) EXPECT_TRUE(cache.has(name)) << name;

  std::size_t kept = 0;
  const std::string* dropped = nullptr;
  for (const auto& name : asked) {
    if (cache.has(name)) {
      ++kept;
    } else if (dropped == nullptr) {
      dropped = &name;
    }
  }
  EXPECT_EQ(kept, kBound - shown.size());
  ASSERT_NE(dropped, nullptr);
  EXPECT_FALSE(cache.was_requested(*dropped)) << "a mark let go may be asked for again";
  ask(*dropped);
  deliver(*dropped);
  EXPECT_TRUE(cache.has(*dropped));
  EXPECT_EQ(cache.size(), kBound);
}

// A full cache says so once per burst, not once per mark; so do the marks
// nobody asked for.
TEST_F(GuildMarkMessageGl, LogsTheBoundAndStraysOncePerMinute) {
  std::int64_t now = 5000;
  qm::shared::set_time_ms_source([&now] { return now; });
  const auto prefix = [](const char* line) {
    const std::string text(line);
    return text.substr(0, text.find('%'));
  };
  const std::string full = prefix(guild_text::kMarkCacheFullLine);
  const std::string stray = prefix(guild_text::kUnrequestedMarkLine);
  {
    LogCapture log;
    for (std::size_t i = 0; i < kBound + 40; ++i) {
      const std::string name = "Asked" + std::to_string(i);
      ask(name);
      deliver(name);
      deliver("Stray" + std::to_string(i));
    }
    EXPECT_EQ(log.count(full), 1u);
    EXPECT_EQ(log.count(stray), 1u);

    now += 61000;
    ask("Late");
    deliver("Late");
    deliver("LateStray");
    EXPECT_EQ(log.count(full), 2u);
    EXPECT_EQ(log.count(stray), 2u);
  }
  qm::shared::set_time_ms_source({});
}

}  // namespace
}  // namespace qm::test
