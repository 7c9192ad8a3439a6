// The 3D map file writer the other suites build their fixtures with: its
// pictures decode through SFML, and its bytes sit where the layout puts them.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <bit>
#include <cstring>
#include <string>

#include "tests/support/m3d_writer.h"

namespace {

using qm::test::M3dBytes;

// A little-endian cursor over written bytes.
struct Cursor {
  // The cursor borrows the vector, so the bytes must outlive it. Tests therefore keep the written
  // file in a named local and start a cursor at an offset with Cursor in{bytes, 16}.
  const M3dBytes& bytes;
  std::size_t pos = 0;

  // A byte comes back widened to 32 bits so it compares with unsigned literals like the other
  // reads. at() throws when the cursor runs past the end, so a file that is too short fails the
  // test.
  std::uint32_t u8() { return bytes.at(pos++); }
  std::uint32_t u16() {
    const std::uint32_t v = bytes.at(pos) | bytes.at(pos + 1) << 8;
    pos += 2;
    return v;
  }
  std::uint32_t u32() {
    std::uint32_t v = 0;
    // Each byte is widened before the shift, because a byte of 0x80 or more moved up 24 bits would
    // not fit in an int. The bytes 04 00 00 00 give 4, and E8 03 00 00 give 1000.
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(bytes.at(pos + i)) << (8 * i);
    pos += 4;
    return v;
  }
  std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
  float f32() { return std::bit_cast<float>(u32()); }
  // Copies by iterator, without the bounds check that at() gives the number reads, so the caller
  // must know that n more bytes exist.
  M3dBytes take(std::size_t n) {
    M3dBytes out(bytes.begin() + static_cast<std::ptrdiff_t>(pos), bytes.begin() + static_cast<std::ptrdiff_t>(pos + n));
    pos += n;
    return out;
  }
  // The length word is read first and moves the cursor to the data, then take() steps over the
  // data. Afterwards the cursor stands on the field behind the blob.
  M3dBytes blob() { return take(u32()); }
  std::string tag() {
    const M3dBytes t = take(4);
    return std::string(t.begin(), t.end());
  }
};

// A function that returns a value cannot use ASSERT, so a failed decode is only recorded and the
// image still comes back. The size assertion in the caller then stops the test before a pixel is
// read.
sf::Image decoded(const M3dBytes& bytes) {
  sf::Image image;
  EXPECT_TRUE(image.loadFromMemory(bytes.data(), bytes.size()));
  return image;
}

TEST(M3dWriter, TgaPicturesDecodeThroughSfmlWithTheTopRowFirst) {
  // Four distinct pixels, alpha included, so a flipped or swizzled picture
  // shows at once.
  const std::vector<std::uint8_t> rgba = {
      255, 0, 0, 255, 0, 255, 0, 128,  // top row: red, half-clear green
      0, 0, 255, 0, 10, 20, 30, 40,    // bottom row: clear blue, dark grey
  };
  const sf::Image image = decoded(qm::test::tga_image(2, 2, rgba));
  ASSERT_EQ(image.getSize(), sf::Vector2u(2, 2));
  EXPECT_EQ(image.getPixel(0, 0), sf::Color(255, 0, 0, 255));
  EXPECT_EQ(image.getPixel(1, 0), sf::Color(0, 255, 0, 128));
  EXPECT_EQ(image.getPixel(0, 1), sf::Color(0, 0, 255, 0));
  EXPECT_EQ(image.getPixel(1, 1), sf::Color(10, 20, 30, 40));

  // This overload fills the whole picture with one colour. Unequal sides show a swapped width and
  // height, and (4, 2) is the last pixel of 5 x 3.
  const sf::Image plain = decoded(qm::test::tga_image(5, 3, std::array<std::uint8_t, 4>{7, 8, 9, 255}));
  ASSERT_EQ(plain.getSize(), sf::Vector2u(5, 3));
  EXPECT_EQ(plain.getPixel(4, 2), sf::Color(7, 8, 9, 255));

  // Two by two pixels at four bytes each need 16 bytes, so 15 is the nearest wrong size below.
  EXPECT_THROW(qm::test::tga_image(2, 2, std::vector<std::uint8_t>(15)), std::invalid_argument);
}

TEST(M3dWriter, TheDefaultFileIsATwoByTwoMapWithOneDecodableFloorLayer) {
  const M3dBytes bytes = qm::test::m3d_file({});
  Cursor in{bytes};
  EXPECT_EQ(in.tag(), "QMM3");
  EXPECT_EQ(in.u32(), 4u);
  EXPECT_FLOAT_EQ(in.f32(), 0.02117647f);
  // An empty section is its zero count and nothing else, so seven words in a row cover all seven.
  // The name is printed on failure because the values are all alike.
  for (const char* section : {"textures", "meshes", "models", "instances", "hidden tiles", "reserved", "reserved"}) {
    EXPECT_EQ(in.u32(), 0u) << section;
  }
  EXPECT_EQ(in.i32(), 1);  // atlas columns
  EXPECT_EQ(in.i32(), 1);  // atlas layers
  EXPECT_EQ(in.i32(), 2);
  EXPECT_EQ(in.i32(), 2);
  // These 28 values take 56 bytes. They have to be read exactly, because the next word is the
  // length of the colour picture and a slip here would make blob() take a wrong size.
  for (int i = 0; i < 4 + 24; ++i) EXPECT_EQ(in.u16(), 0u);
  const sf::Image colour = decoded(in.blob());
  const sf::Image alpha = decoded(in.blob());
  ASSERT_EQ(colour.getSize(), sf::Vector2u(32, 32));
  ASSERT_EQ(alpha.getSize(), colour.getSize());
  EXPECT_EQ(colour.getPixel(31, 31), sf::Color(128, 128, 128, 255));
  EXPECT_EQ(alpha.getPixel(0, 0).r, 255);
  EXPECT_EQ(in.u32(), 0u);  // mesh groups
  EXPECT_EQ(in.i32(), 1);   // subdivision
  EXPECT_EQ(in.u32(), 0u);  // relief tiles
  EXPECT_FLOAT_EQ(in.f32(), 1.0f);
  EXPECT_FLOAT_EQ(in.f32(), 0.55f);
  EXPECT_FLOAT_EQ(in.f32(), 0.14f);
  EXPECT_EQ(in.i32(), -1);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(in.f32(), 0.0f);
  EXPECT_EQ(in.i32(), 0);
  EXPECT_EQ(in.f32(), 0.0f);
  EXPECT_EQ(in.u32(), 0u);  // floor polygons
  EXPECT_EQ(in.pos, bytes.size()) << "no chunks, nothing after them";
}

TEST(M3dWriter, CountsComeFromTheVectorsUnlessOverridden) {
  qm::test::M3dFile file;
  qm::test::M3dMesh mesh;
  mesh.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  mesh.normals = {0, 127, 0, 0, 127, 0, 0, 127, 0};
  mesh.texcoords = {0, 0, 1, 0, 0, 1};
  mesh.indices = {0, 1, 2};
  file.meshes.push_back(mesh);
  // The first push_back stored its own copy, so the override reaches the second mesh only. The
  // arrays still hold three vertices.
  mesh.vertex_count = 9;  // a lie, written as told
  file.meshes.push_back(mesh);
  file.relief_subdiv = 2;
  file.relief_tiles = {{1, 0}};
  const M3dBytes bytes = qm::test::m3d_file(file);
  // Offset 16 is the mesh count: tag, version, scale and the zero texture count take four bytes
  // each.
  Cursor in{bytes, 16};
  ASSERT_EQ(in.u32(), 2u);
  EXPECT_EQ(in.u32(), 3u);
  EXPECT_EQ(in.u32(), 3u);
  // Skips the first mesh's arrays: 36 bytes of positions, 9 of normals at one byte a component, 24
  // of texture coordinates and 12 of indices, 81 in all. The next word is the second mesh's vertex
  // count.
  in.pos += 3 * 12 + 3 * 3 + 3 * 8 + 3 * 4;
  EXPECT_EQ(in.u32(), 9u);
  EXPECT_EQ(in.u32(), 3u);
  // The relief: one tile of (2 + 1)^2 vertices, three zero bytes each, ahead
  // of the gains.
  const std::size_t tail = 12 + 4 + 32 + 4 + 4 + 4;
  // The relief is found from the end, so the meshes and pictures ahead of it need not be measured.
  // Behind it lie the 60 bytes of the tail. The relief itself is 27 vertex bytes, 4 for the tile's
  // coordinates, 4 for the tile count and 4 for the subdivision, so it starts 99 bytes before the
  // end.
  Cursor relief{bytes, bytes.size() - tail - 27 - 4 - 4 - 4};
  EXPECT_EQ(relief.i32(), 2);
  EXPECT_EQ(relief.u32(), 1u);
  EXPECT_EQ(relief.u16(), 1u);
  EXPECT_EQ(relief.u16(), 0u);
  EXPECT_EQ(relief.take(27), M3dBytes(27, 0));
  EXPECT_FLOAT_EQ(relief.f32(), 1.0f);
}

TEST(M3dWriter, MeshGroupsMarkTheirVertexColours) {
  qm::test::M3dMeshGroup group;
  group.flags = 0x04;
  group.positions = {0, 0, 0};
  group.normals = {0, 1, 0};
  group.texcoords = {0, 0};
  group.indices = {0, 0, 0};
  group.matrices.push_back({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1});
  // The plain pass must come first: the group lives outside the loop and keeps the colours once
  // they are set.
  for (const bool coloured : {false, true}) {
    qm::test::M3dFile file;
    if (coloured) group.vertex_colours = {1, 0.5f, 0.25f};
    file.mesh_groups.push_back(group);
    const M3dBytes bytes = qm::test::m3d_file(file);
    const M3dBytes plain = qm::test::m3d_file({});
    // The groups follow the floor grid, which both files share.
    const std::size_t groups_at = plain.size() - (4 + 4 + 4 + 12 + 4 + 32 + 4 + 4 + 4);
    // The subtracted sizes add up to 72 bytes, from the mesh group count to the end of a file
    // without groups. The count is therefore the first word read here.
    Cursor in{bytes, groups_at};
    ASSERT_EQ(in.u32(), 1u);
    in.pos += 1 + 4 + 4 + 12;
    // The test sets only 0x04. The writer adds 0x02 by itself when vertex colours are present,
    // which gives 0x06.
    EXPECT_EQ(in.u8(), coloured ? 0x06u : 0x04u);
    EXPECT_EQ(in.u32(), 1u);
    EXPECT_EQ(in.u32(), 3u);
    // One vertex has 12 bytes of positions, 12 of normals (floats here, not bytes as in a mesh), 8
    // of texture coordinates and 12 of indices. Its colours add three more floats, so the skip is
    // 44 or 56 bytes.
    in.pos += 12 + 12 + 8 + (coloured ? 12 : 0) + 12;
    EXPECT_EQ(in.u32(), 1u);
    // Twelve floats of the matrix are skipped to reach the 5 at index 12. The 6, 7 and 1 behind it
    // are the next 12 bytes.
    in.pos += 12 * 4;
    EXPECT_FLOAT_EQ(in.f32(), 5.0f);
    in.pos += 12;
    EXPECT_EQ(in.u8(), 0u) << "no instance colours";
  }
}

TEST(M3dWriter, ChunksCarryTheirTagAndLengthAndOnlyVersionFourWritesThem) {
  // The payload size leaves out the tag and the length word, which the second half of the test
  // reads from a whole file.
  struct Case {
    qm::test::M3dChunk chunk;
    const char* tag;
    std::size_t payload;
  };
  qm::test::M3dHeightGrid grid;
  grid.width = 2;
  grid.height = 1;
  grid.samples = {100, 65535};
  qm::test::M3dAbyss abyss;
  abyss.chasm_mask = M3dBytes(4, 1);
  abyss.para_heights = {1, 2, 3, 4};
  // The copy differs only in its image, which adds six bytes to the payload: a four-byte length
  // and the two bytes themselves.
  qm::test::M3dAbyss abyss_with_image = abyss;
  abyss_with_image.image = {9, 9};
  qm::test::M3dLava lava;
  lava.mask = {1, 2, 3};
  const Case cases[] = {
      {qm::test::M3dSnow{}, "SNOW", 0},
      {qm::test::M3dRock{}, "ROCK", 1},
      {qm::test::M3dOutsideLevel{}, "OUTF", 4},
      {qm::test::M3dAmbient{}, "AMBI", 17 * 4},
      {grid, "HGRD", 20 + 4},
      {lava, "LAVA", 4 + 1 + 4 + 3},
      {abyss, "ABYS", 14 + 4 + 8},
      {abyss_with_image, "ABYS", 14 + 4 + 8 + 4 + 2},
      {qm::test::M3dWater{}, "WATR", 4 * 4 + 8 + 8 + 8 + 36 + 4 + 1 + 4},
      {qm::test::M3dRoofVariants{{{0, 1}, {2, 3}}, {}}, "TCHI", 4 + 16},
      {qm::test::M3dFloorLayers{}, "PISO", 1 + 28 + 5 * (28 + 4) + 2 * 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    const std::array<char, 4> tag = qm::test::m3d_chunk_tag(c.chunk);
    EXPECT_EQ(std::string(tag.begin(), tag.end()), c.tag);
    EXPECT_EQ(qm::test::m3d_chunk_payload(c.chunk).size(), c.payload);
  }

  qm::test::M3dFile file;
  // Chunks are written behind everything else, so the size of a file without them is also the
  // offset of the first chunk.
  const std::size_t bare = qm::test::m3d_file(file).size();
  file.chunks.push_back(qm::test::M3dRock{0});
  // The raw chunk holds two bytes but declares 1000, which lets other suites build a chunk whose
  // length lies.
  file.chunks.push_back(qm::test::M3dRawChunk{{'Z', 'Z', 'Z', 'Z'}, {1, 2}, 1000u});
  file.trailing = {0xAB, 0xCD};
  const M3dBytes bytes = qm::test::m3d_file(file);
  Cursor in{bytes, bare};
  EXPECT_EQ(in.tag(), "ROCK");
  EXPECT_EQ(in.u32(), 1u);
  EXPECT_EQ(in.u8(), 0u);
  EXPECT_EQ(in.tag(), "ZZZZ");
  EXPECT_EQ(in.u32(), 1000u) << "the declared length, not the payload's";
  // Two payload bytes and the two trailing ones are read in one piece, which shows that nothing is
  // put between them and that the false length added no padding.
  EXPECT_EQ(in.take(4), (M3dBytes{1, 2, 0xAB, 0xCD}));
  EXPECT_EQ(in.pos, bytes.size());

  // The chunks stay in the list, yet the file grows over the bare size only by the two trailing
  // bytes, which now start where the first chunk was.
  file.version = 3;
  const M3dBytes old = qm::test::m3d_file(file);
  ASSERT_EQ(old.size(), bare + 2);
  EXPECT_EQ(old[bare], 0xAB);
}

}  // namespace
