// The development world generator: repeatable output, seed-dependent colours,
// and every file reading back through the client's own readers.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "client/assets/archive_index.h"
#include "client/assets/sprite_archive.h"
#include "client/world/map_data.h"
#include "common/crypto/sha256.h"
#include "tests/support/temp_dir.h"
#include "tools/dev_world/world_generator.h"

namespace {

namespace fs = std::filesystem;
namespace gen = qm::dev_world;
namespace sprite = qm::shared::sprite;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Relative path to content of every file under `folder`.
std::map<std::string, std::string> files_under(const fs::path& folder) {
  std::map<std::string, std::string> out;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) out[fs::relative(entry.path(), folder).generic_string()] = read_file(entry.path());
  }
  return out;
}

std::vector<std::uint8_t> from_hex(const std::string& hex) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return out;
}

class DevWorld : public ::testing::Test {
 protected:
  void TearDown() override { sprite::forget_open_archive_contents(); }
  qm::test::TempDir dir;
};

TEST_F(DevWorld, TheSameSeedWritesByteIdenticalFiles) {
  gen::generate_demo_world(dir.path() / "a", 7);
  gen::generate_demo_world(dir.path() / "b", 7);
  const auto a = files_under(dir.path() / "a");
  const auto b = files_under(dir.path() / "b");
  ASSERT_FALSE(a.empty());
  EXPECT_TRUE(a.count(gen::kDemoMapPath));
  EXPECT_TRUE(a.count(gen::kAccountsFile));
  EXPECT_TRUE(a.count("sprites/tiles/maptiles2.pak"));
  EXPECT_FALSE(a.count(".placeholder.png")) << "the encoder's scratch file stays behind";
  ASSERT_EQ(a.size(), b.size());
  for (const auto& [name, bytes] : a) {
    ASSERT_TRUE(b.count(name)) << name;
    EXPECT_TRUE(bytes == b.at(name)) << name << " differs between two runs";
  }
  // A second run into the same folder rewrites the same bytes.
  gen::generate_demo_world(dir.path() / "a", 7);
  EXPECT_TRUE(files_under(dir.path() / "a") == a);
}

TEST_F(DevWorld, ADifferentSeedChangesTheColoursAndTheArchives) {
  const std::vector<gen::PlaceholderArchive> archives = gen::placeholder_archives();
  std::set<std::uint32_t> colours;
  for (const gen::PlaceholderArchive& archive : archives) {
    const gen::Rgb8 c7 = gen::archive_colour(archive.name, 7);
    EXPECT_FALSE(c7 == gen::archive_colour(archive.name, 8)) << archive.name;
    EXPECT_TRUE(c7 == gen::archive_colour(archive.name, 7)) << archive.name;
    colours.insert(std::uint32_t{c7.r} << 16 | std::uint32_t{c7.g} << 8 | c7.b);
  }
  // Archives are told apart by colour, not one shade for all.
  EXPECT_GT(colours.size(), archives.size() * 9 / 10);

  gen::generate_demo_world(dir.path() / "a", 7);
  gen::generate_demo_world(dir.path() / "b", 8);
  EXPECT_NE(read_file(dir.path() / "a/sprites/tiles/maptiles2.pak"),
            read_file(dir.path() / "b/sprites/tiles/maptiles2.pak"));
}

TEST_F(DevWorld, ArchivesAreTheLoaderTablesNamesEachOnce) {
  const std::vector<gen::PlaceholderArchive> archives = gen::placeholder_archives();
  std::map<std::string, std::uint32_t> by_name;
  for (const gen::PlaceholderArchive& archive : archives) {
    EXPECT_TRUE(by_name.emplace(archive.name, archive.sprites).second) << archive.name << " twice";
    EXPECT_FALSE(sprite::has_vrn_extension(archive.name)) << archive.name;
    EXPECT_GE(archive.sprites, 1u) << archive.name;
    EXPECT_LE(archive.sprites, sprite::kMaxArchiveSprites) << archive.name;
  }
  // A sample from each kind of table, with the sprite count it asks for.
  const struct {
    const char* name;
    std::uint32_t sprites;
  } expected[] = {
      {"tiles/maptiles2", 15}, {"objects/trees1", 46}, {"tiles/tile489-522", 34},
      {"interface/telescope", 32}, {"interface/monster", 1}, {"objects/Books", 6},
      {"players/male-hair", 96}, {"items/item_atlas", 3},
  };
  for (const auto& e : expected) {
    ASSERT_TRUE(by_name.count(e.name)) << e.name;
    EXPECT_EQ(by_name.at(e.name), e.sprites) << e.name;
  }
}

TEST_F(DevWorld, TheMapReadsBackWalkableInsideABlockedBorder) {
  const std::uint32_t seed = 11;
  gen::generate_demo_world(dir.path(), seed);
  qm::test::ScopedWorkingDir cwd{dir.path()};
  CMapData map(nullptr);
  map.open_map_data_file(gen::kDemoMapPath);
  ASSERT_EQ(map.map_size_x, gen::kDemoMapSize);
  ASSERT_EQ(map.map_size_y, gen::kDemoMapSize);

  const std::int16_t ground = gen::demo_ground_sprite();
  const std::int16_t obstacle = gen::demo_obstacle_sprite();
  int inner_blocked = 0;
  int walkable = 0;
  for (int y = 0; y < gen::kDemoMapSize; ++y) {
    for (int x = 0; x < gen::kDemoMapSize; ++x) {
      const MapTile* tile = map.tile_at(x, y);
      ASSERT_NE(tile, nullptr);
      SCOPED_TRACE("tile " + std::to_string(x) + "," + std::to_string(y));
      const bool border = x == 0 || y == 0 || x == gen::kDemoMapSize - 1 || y == gen::kDemoMapSize - 1;
      const bool blocked = gen::demo_tile_blocked(x, y, seed);
      if (border) {
        EXPECT_TRUE(blocked);
      }
      EXPECT_EQ(tile->walkable, blocked ? 0 : 1);
      EXPECT_EQ(tile->teleport, 0);
      EXPECT_EQ(tile->tile_sprite, ground);
      EXPECT_EQ(tile->tile_frame, 0);
      EXPECT_EQ(tile->object_sprite, blocked && !border ? obstacle : 0);
      if (blocked && !border) ++inner_blocked;
      if (!blocked) ++walkable;
    }
  }
  EXPECT_GT(inner_blocked, 0);
  EXPECT_GT(walkable, (gen::kDemoMapSize - 2) * (gen::kDemoMapSize - 2) * 9 / 10);

  // The ground and the obstacle are drawn from generated archives that hold
  // their first sprite.
  EXPECT_EQ(ground, 300);
  EXPECT_EQ(obstacle, 100);
  EXPECT_TRUE(fs::exists("sprites/tiles/maptiles2.pak"));
  EXPECT_TRUE(fs::exists("sprites/objects/trees1.pak"));
}

TEST_F(DevWorld, EveryArchiveOpensAndEachFrameDecodesToItsColour) {
  const std::uint32_t seed = 3;
  gen::generate_demo_world(dir.path(), seed);
  for (const gen::PlaceholderArchive& archive : gen::placeholder_archives()) {
    SCOPED_TRACE(archive.name);
    const std::string path = (dir.path() / "sprites" / (archive.name + ".pak")).string();
    const sprite::SpriteArchiveIndex index = sprite::read_archive_index(path);
    ASSERT_EQ(index.count, archive.sprites);
    const gen::Rgb8 c = gen::archive_colour(archive.name, seed);
    const sf::Color colour(c.r, c.g, c.b, 255);
    for (std::uint32_t i = 0; i < index.count; ++i) {
      const sprite::ArchiveSpriteRecord record = sprite::read_archive_sprite_image(path, i);
      ASSERT_EQ(record.rects.size(), 1u) << "sprite " << i;
      sf::Image image;
      ASSERT_TRUE(image.loadFromMemory(record.image.data(), record.image.size())) << "sprite " << i;
      ASSERT_EQ(image.getSize(), sf::Vector2u(gen::kFrameSize, gen::kFrameSize));
      ASSERT_EQ(unsigned{record.rects[0].width}, gen::kFrameSize);
      ASSERT_EQ(unsigned{record.rects[0].height}, gen::kFrameSize);
      for (unsigned y = 0; y < gen::kFrameSize; ++y) {
        for (unsigned x = 0; x < gen::kFrameSize; ++x) {
          ASSERT_EQ(image.getPixel(x, y), colour) << "sprite " << i << " pixel " << x << "," << y;
        }
      }
    }
  }
}

TEST_F(DevWorld, AccountsHoldSaltedHashesNeverThePasswords) {
  gen::generate_demo_world(dir.path(), 5);
  const std::string text = read_file(dir.path() / gen::kAccountsFile);
  const struct {
    const char* name;
    const char* password;
  } accounts[] = {{"alba", "alba-dev"}, {"bram", "bram-dev"}, {"cora", "cora-dev"}};
  std::istringstream lines(text);
  std::string line;
  std::set<std::string> salts;
  for (const auto& account : accounts) {
    SCOPED_TRACE(account.name);
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(line.find(account.password), std::string::npos);
    const std::size_t tab = line.find('\t');
    const std::size_t colon = line.find(':');
    ASSERT_NE(tab, std::string::npos);
    ASSERT_NE(colon, std::string::npos);
    EXPECT_EQ(line.substr(0, tab), account.name);
    const std::string salt_hex = line.substr(tab + 1, colon - tab - 1);
    const std::string hash_hex = line.substr(colon + 1);
    ASSERT_EQ(salt_hex.size(), 32u);
    salts.insert(salt_hex);
    std::vector<std::uint8_t> salted = from_hex(salt_hex);
    salted.insert(salted.end(), account.password, account.password + std::string(account.password).size());
    EXPECT_EQ(hash_hex, qm::common::crypto::sha256_hex(salted.data(), salted.size()));
    EXPECT_EQ(line, gen::account_line(account.name, account.password, 5));
  }
  EXPECT_FALSE(std::getline(lines, line)) << "an extra line: " << line;
  EXPECT_EQ(salts.size(), 3u) << "every account has its own salt";
  // Another seed salts afresh.
  EXPECT_NE(gen::account_line("alba", "alba-dev", 5), gen::account_line("alba", "alba-dev", 6));
  // The password suffix is the developer's setting.
  gen::generate_demo_world(dir.path() / "own", 5, "-river");
  const std::string own = read_file(dir.path() / "own" / gen::kAccountsFile);
  EXPECT_EQ(own.substr(0, own.find('\n')), gen::account_line("alba", "alba-river", 5));
}

}  // namespace
