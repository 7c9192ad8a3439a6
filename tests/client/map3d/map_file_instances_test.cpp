// The instance section of a 3D map file: records taken whole from the bytes,
// every model index checked, and a count the file cannot hold refused before
// anything is sized by it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "client/map3d/map3d.h"
#include "client/map3d/scene/scene.h"
#include "tests/support/m3d_writer.h"
#include "tests/support/temp_dir.h"

namespace {

using qm::test::M3dBytes;
using qm::test::M3dFile;
using qm::test::M3dInstance;

// Both models use mesh 0, so 0 and 1 are the valid model indices and 2 is the first bad one.
M3dFile two_models(std::vector<M3dInstance> instances) {
  M3dFile file;
  qm::test::M3dMesh mesh;
  mesh.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  mesh.normals = {0, 127, 0, 0, 127, 0, 0, 127, 0};
  mesh.texcoords = {0, 0, 1, 0, 0, 1};
  mesh.indices = {0, 1, 2};
  file.meshes.push_back(mesh);
  file.models.push_back({"tree", 1, 1, 3, {{0, -1}}});
  file.models.push_back({"rock", 1, 1, 1, {{0, -1}}});
  file.instances = std::move(instances);
  // Something after the section, so a misread count runs into it.
  file.hidden_tiles = {{1, 0}, {0, 1}};
  // The snow flag is the proof of position: it comes back true only if the reader got through the
  // instances and hidden tiles to this chunk.
  file.chunks.push_back(qm::test::M3dSnow{});
  return file;
}

// Where the instance count sits: the first byte at which the file with one
// instance differs from the same file with none.
std::size_t instance_count_offset() {
  // The two files agree up to the count, which is 0 in one and 1 in the other. It is stored low
  // byte first, so the first difference is the first byte of the field and not its last.
  const M3dBytes none = qm::test::m3d_file(two_models({}));
  const M3dBytes one = qm::test::m3d_file(two_models({M3dInstance{}}));
  std::size_t at = 0;
  while (at < none.size() && none[at] == one[at]) ++at;
  return at;
}

// Holds copies, because the scene that was read is local to read_bytes and ends with it.
struct ReadResult {
  bool ok = false;
  std::string error;
  std::vector<map3d::instance_t> instances;
  bool snow = false;
};

// The reader gets only the name "grove", so the file is put under mapdata in a temporary directory
// and that directory is made the working one for the call.
ReadResult read_bytes(const M3dBytes& bytes) {
  qm::test::TempDir dir;
  std::filesystem::create_directories(dir.path() / "mapdata");
  {
    // The inner block closes the stream, so all bytes are on disk before the reader opens the
    // file.
    std::ofstream out(dir.path() / "mapdata" / "grove.m3d", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  qm::test::ScopedWorkingDir here(dir.path());
  map3d::scene_t scene;
  ReadResult result;
  result.ok = map3d::read_map_file(scene, "grove", result.error, false);
  result.instances = scene.instances;
  result.snow = scene.snow.snow;
  return result;
}

TEST(MapFileInstances, RecordsKeepTheirModelAndKindInFileOrder) {
  const ReadResult read =
      read_bytes(qm::test::m3d_file(two_models({{1, 2, 3.0f}, {0, 0, 1.0f}, {1, 7, 2.0f}})));
  ASSERT_TRUE(read.ok) << read.error;
  ASSERT_EQ(read.instances.size(), 3u);
  // The models run 1, 0, 1, so records that were sorted or grouped by model would show.
  EXPECT_EQ(read.instances[0].model, 1u);
  EXPECT_EQ(read.instances[0].kind, 2);
  EXPECT_EQ(read.instances[1].model, 0u);
  EXPECT_EQ(read.instances[1].kind, 0);
  EXPECT_EQ(read.instances[2].model, 1u);
  EXPECT_EQ(read.instances[2].kind, 7);
  // The sections and chunks after the instances are read from the right place.
  EXPECT_TRUE(read.snow);
}

TEST(MapFileInstances, NoInstancesLoads) {
  const ReadResult read = read_bytes(qm::test::m3d_file(two_models({})));
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_TRUE(read.instances.empty());
  EXPECT_TRUE(read.snow);
}

TEST(MapFileInstances, AModelIndexPastTheModelsIsCorrupt) {
  const struct {
    const char* name;
    std::vector<M3dInstance> instances;
  } cases[] = {
      {"the model count itself", {{2}}},
      {"far past", {{0xFFFFFFFFu}}},
      {"after good records", {{0}, {1}, {0}, {2}}},
  };
  // In the last case three good records come before the bad one. The list must still come back
  // empty, not with three entries.
  for (const auto& c : cases) {
    const ReadResult read = read_bytes(qm::test::m3d_file(two_models(c.instances)));
    EXPECT_FALSE(read.ok) << c.name;
    EXPECT_EQ(read.error, "truncated or corrupt data") << c.name;
    EXPECT_TRUE(read.instances.empty()) << c.name << ": a failed read leaves the default scene";
  }
}

TEST(MapFileInstances, ACountTheBytesLeftCannotHoldIsCorrupt) {
  const M3dBytes good = qm::test::m3d_file(two_models({{0}, {1}}));
  const std::size_t at = instance_count_offset();
  ASSERT_LT(at + 4, good.size());
  // Counts every byte behind the count field, the hidden tiles and the snow chunk included. A
  // record takes 33 bytes, so dividing and adding one gives a count that would not fit even if the
  // later sections were read as records: 100 bytes hold three, so 4 is refused.
  const std::uint32_t after_count = static_cast<std::uint32_t>(good.size() - at - 4);
  const struct {
    const char* name;
    std::uint32_t count;
  } cases[] = {
      {"one record more than the bytes hold", after_count / 33 + 1},
      {"the largest count", 0xFFFFFFFFu},
  };
  for (const auto& c : cases) {
    M3dBytes bytes = good;
    // Only the four count bytes change, low byte first. The file keeps its length and its two good
    // records.
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(c.count >> (8 * i));
    const ReadResult read = read_bytes(bytes);
    EXPECT_FALSE(read.ok) << c.name;
    EXPECT_EQ(read.error, "truncated or corrupt data") << c.name;
  }
}

TEST(MapFileInstances, AFileThatEndsInsideTheRecordsIsCorrupt) {
  const M3dBytes good = qm::test::m3d_file(two_models({{0}, {1}, {0}}));
  const std::size_t first_record = instance_count_offset() + 4;
  // The cuts fall right behind the count, five bytes into the first record, and after one whole
  // record plus 32 of the second one's 33 bytes.
  for (const std::size_t keep : {first_record, first_record + 5, first_record + 33 + 32}) {
    const M3dBytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(keep));
    const ReadResult read = read_bytes(cut);
    EXPECT_FALSE(read.ok) << keep;
    EXPECT_EQ(read.error, "truncated or corrupt data") << keep;
  }
}

}  // namespace
