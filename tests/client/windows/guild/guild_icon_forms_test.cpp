// The emblem pickers: a preset icon is asked for and shown only once the
// server agrees (cell 0 is "no icon" even without the sheet), the scrollbar
// jump, and the custom logos read from the folder, reduced and uploaded.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <filesystem>
#include <fstream>

#include "client/windows/guild/guild_custom_logo.h"
#include "client/windows/guild/guild_icon_forms.h"
#include "client/windows/guild/guild_palette.h"
#include "tests/client/windows/guild/guild_forms_fixture.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;

class GuildIconForms : public GuildFormsFixture {
 protected:
  // The middle of cell (row, column) of the preset grid.
  void tap_icon_cell(int row, int column) { tap_window(45 + 26 * column + 12, 122 + 26 * row + 12); }

  // A picture saved into the logo folder, each pixel painted by `paint`.
  template <typename Paint>
  void logo_file(const std::string& name, unsigned w, unsigned h, Paint paint) {
    fs::create_directories(folder.path() / "custom_logo");
    sf::Image image;
    image.create(w, h);
    for (unsigned y = 0; y < h; ++y) {
      for (unsigned x = 0; x < w; ++x) image.setPixel(x, y, paint(x, y));
    }
    // SFML picks the format from the extension, so the picture is saved under a .png name and then
    // renamed. Whatever `name` says, the bytes are PNG, which lets a test vary the extension
    // alone. A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_TRUE(image.saveToFile((folder.path() / "custom_logo" / "picture.png").string()));
    fs::rename(folder.path() / "custom_logo" / "picture.png", folder.path() / "custom_logo" / name);
  }
  void plain_file(const std::string& name, const std::string& bytes) {
    fs::create_directories(folder.path() / "custom_logo");
    // Binary mode keeps the bytes as given; text mode on Windows would turn line feeds into two
    // bytes.
    std::ofstream(folder.path() / "custom_logo" / name, std::ios::binary) << bytes;
  }
  // Sorted, because the order in which a folder's entries are read is not specified.
  std::vector<std::string> listed_names() {
    std::vector<std::string> out;
    for (const CustomLogo& logo : menu().custom_logos) out.push_back(logo.file_name);
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(GuildIconForms, APickedIconWaitsForTheServer) {
  struct Case {
    int frames;  // 0: no sheet
    int row;
    int column;
    int sent;  // -1: nothing
  };
  // Ten cells make a row, so the icon is row * 10 + column: row 1, column 2 asks for icon 12. A
  // sheet of 30 frames offers icons 1 to 30, which makes cell 30 the last that answers and cell 31
  // empty.
  const Case cases[] = {
      {0, 0, 0, 0}, {0, 0, 1, -1}, {30, 0, 0, 0}, {30, 1, 2, 12}, {30, 3, 0, 30}, {30, 3, 1, -1}, {9, 0, 9, 9},
  };
  join_guild(0);
  open_guild();
  for (const Case& c : cases) {
    if (c.frames > 0) icon_sheet(c.frames);
    else game.sprites.erase(kGuildIconSheet);
    // Known starting values make a wrong write visible; 77 is not an icon that any row asks for,
    // so last_icon_choice must really have been set by the tap.
    guild().icon = 5;
    game.guild_mark = 5;
    guild().last_icon_choice = 77;
    guild().icon_choice_pending = 0;
    open_from_info("LOGO");
    const auto sent = guild_sent(c.sent >= 0 ? 1 : 0, [&] { tap_icon_cell(c.row, c.column); });
    if (c.sent < 0) {
      EXPECT_TRUE(sent.empty()) << c.frames << ": " << c.row << "," << c.column;
      // A tap on an empty cell leaves the picker open, while a real choice closes it.
      EXPECT_EQ(menu().mode, GuildMenuMode::SelectIcon);
      continue;
    }
    ASSERT_EQ(sent.size(), 1u) << c.frames << ": " << c.row << "," << c.column;
    // Six bytes up to and including the sub-type at byte 4, then one byte for the icon.
    EXPECT_EQ(sent[0].size(), 7u);
    EXPECT_EQ(u16_at(sent[0], 4), 56);
    EXPECT_EQ(sent[0][6], c.sent);
    EXPECT_EQ(guild().last_icon_choice, c.sent);
    EXPECT_EQ(guild().icon_choice_pending, 1);
    EXPECT_EQ(guild().icon, 5) << "unchanged until the server agrees";
    EXPECT_EQ(game.guild_mark, 5);
    EXPECT_EQ(menu().mode, GuildMenuMode::None);
  }
}

TEST_F(GuildIconForms, TheGridShowsNoIconFirstAndOutlinesTheCurrentIcon) {
  join_guild(0);
  open_guild();
  RecordingSprite& sheet = icon_sheet(14);
  guild().icon = 3;
  open_from_info("LOGO");
  // Drops what was drawn while the window was opening, so that the 14 draws counted below come
  // from one frame.
  sheet.clear();
  frame();
  EXPECT_TRUE(drawn("X"));
  // Frame n belongs to icon n + 1, because cell 0 holds the "X" and has no frame. Frame 9 is
  // therefore icon 10 in cell 10, the first of the second row.
  ASSERT_EQ(sheet.draws().size(), 14u);
  EXPECT_EQ(sheet.draws()[0].frame, 0);
  EXPECT_EQ(sheet.draws()[0].x, wx(45 + 26 + 2)) << "icon 1 in the second cell";
  EXPECT_EQ(sheet.draws()[0].y, wy(122 + 4));
  EXPECT_EQ(sheet.draws()[9].x, wx(45 + 2)) << "icon 10 opens the second row";
  EXPECT_EQ(sheet.draws()[9].y, wy(122 + 26 + 4));
  std::vector<RecordingRenderer::ShapeCall> outlines;
  // The title colour may also fill shapes, so the outlines are picked out before they are counted.
  // Icon 3 sits in cell 3, three cells of 26 from the grid's left edge.
  for (const auto& s : shapes_of(guild_palette::kTitle)) {
    if (s.kind == RecordingRenderer::ShapeCall::kOutline) outlines.push_back(s);
  }
  ASSERT_EQ(outlines.size(), 1u);
  EXPECT_EQ(outlines[0].x, wx(45 + 26 * 3));
  EXPECT_EQ(outlines[0].y, wy(122));
}

TEST_F(GuildIconForms, TheScrollbarStripJumpsTheScroll) {
  join_guild(0);
  open_guild();
  icon_sheet(250);  // 26 rows, 12 shown
  open_from_info("LOGO");
  frame();
  // thumb = max(16, 3720 / 26) = 143, free = 167, max = 14.
  const struct {
    // A tap puts the thumb's middle under the mouse. At 277 that is (277 - 71 - 122) * 14 + 83 =
    // 1259, and 1259 / 167 gives row 7. At 122 the sum is negative and is clamped to 0; at 431 it
    // gives 20 and is clamped to 14.
    int my;
    int scroll;
  } cases[] = {{122, 0}, {122 + 71, 0}, {122 + 72 + 83, 7}, {431, 14}};
  for (const auto& c : cases) {
    tap_window(305 + 6, c.my);
    EXPECT_EQ(menu().icon_scroll, std::clamp(((c.my - 143 / 2 - 122) * 14 + 167 / 2) / 167, 0, 14)) << c.my;
    // The literal is checked beside the formula, so a mistake made in both formulas would still
    // show.
    EXPECT_EQ(menu().icon_scroll, c.scroll) << c.my;
  }
  EXPECT_EQ(menu().mode, GuildMenuMode::SelectIcon);
  // The button below the grid closes the picker; the taps on the strip before it must not.
  tap_window(140 + 40, 493 - 34 + 11);
  EXPECT_EQ(menu().mode, GuildMenuMode::None);
}

TEST_F(GuildIconForms, TheLogoFolderListsUsablePicturesOnly) {
  // Apart from the two plain files, all the files written here hold a good PNG. What is missing
  // from the list is thus refused for its name: .jpeg and .gif are not taken, nor is the _tmp_
  // prefix, while .PNG in capitals is.
  const auto red = [](unsigned, unsigned) { return sf::Color(200, 20, 20); };
  logo_file("upper.PNG", 1, 1, red);
  logo_file("plain.bmp", 4, 4, red);
  logo_file("photo.jpeg", 4, 4, red);
  logo_file("anim.gif", 4, 4, red);
  logo_file("_tmp_old.png", 4, 4, red);
  plain_file("broken.png", "not a picture");
  plain_file("notes.txt", "hello");
  // A good picture with junk after it: read while small, skipped unread past 8 MiB.
  logo_file("padded.png", 4, 4, red);
  std::ifstream in(folder.path() / "custom_logo" / "padded.png", std::ios::binary);
  const std::string picture((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Filled with zeros to 8,388,609 bytes, one past 8 MiB. The picture at its start would still
  // decode, so its absence shows that the size was tested.
  plain_file("huge.png", picture + std::string((8u << 20) + 1 - picture.size(), '\0'));
  join_guild(0);
  open_guild();
  open_from_info("CUSTOM");
  frame();
  EXPECT_TRUE(menu().custom_logos_loaded);
  EXPECT_EQ(listed_names(), (std::vector<std::string>{"padded.png", "plain.bmp", "upper.PNG"}));
  EXPECT_FALSE(fs::exists(folder.path() / "custom_logo" / "_tmp_logo.png")) << "the scan leaves no file behind";
  for (const CustomLogo& logo : menu().custom_logos) {
    EXPECT_FALSE(logo.png_bytes.empty());
    EXPECT_LE(logo.png_bytes.size(), kCustomLogoMaxBytes);
    EXPECT_EQ(logo.texture, nullptr) << "no OpenGL here";
    EXPECT_EQ(fs::path(logo.path).filename().string(), logo.file_name);
  }
  EXPECT_FALSE(drawn("No images found."));
}

TEST_F(GuildIconForms, LogosAreReducedNearestNeighbourToTheMarkSize) {
  // 38 x 30: every second pixel of every second row survives.
  logo_file("grid.png", 38, 30, [](unsigned x, unsigned y) { return sf::Color(x * 6, y * 8, 90, 255); });
  // A single pixel has to be enlarged instead, and its alpha of 128 must come through unchanged.
  logo_file("dot.png", 1, 1, [](unsigned, unsigned) { return sf::Color(10, 200, 30, 128); });
  join_guild(0);
  open_guild();
  // The loader is called directly; no picker has to be open for it.
  load_custom_logos(menu());
  ASSERT_EQ(menu().custom_logos.size(), 2u);
  for (const CustomLogo& logo : menu().custom_logos) {
    sf::Image small;
    ASSERT_TRUE(small.loadFromMemory(logo.png_bytes.data(), logo.png_bytes.size()));
    ASSERT_EQ(small.getSize().x, 19u);
    ASSERT_EQ(small.getSize().y, 15u);
    for (unsigned r = 0; r < 15; ++r) {
      for (unsigned c = 0; c < 19; ++c) {
        // The result at (c, r) comes from source pixel (2c, 2r): (3, 4) reads (6, 8) and must be
        // red 36, green 64. PNG loses nothing, so colours can be compared exactly. The file is
        // told by its name because the list's order is not fixed.
        const sf::Color want = logo.file_name == "dot.png" ? sf::Color(10, 200, 30, 128)
                                                           : sf::Color(2 * c * 6, 2 * r * 8, 90, 255);
        ASSERT_EQ(small.getPixel(c, r), want) << logo.file_name << " at " << c << "," << r;
      }
    }
  }
}

TEST_F(GuildIconForms, WithoutALogoFolderThePickerSaysSo) {
  join_guild(0);
  open_guild();
  open_from_info("CUSTOM");
  frame();
  EXPECT_TRUE(menu().custom_logos.empty());
  EXPECT_TRUE(drawn("No images found."));
  EXPECT_TRUE(drawn("Add PNG files to 'custom_logo/' folder"));
  // This is the middle of the first cell, where a logo would be if there were one.
  const auto sent = guild_sent(0, [&] { tap_window(45 + 12, 134 + 12); });
  EXPECT_TRUE(sent.empty());
}

TEST_F(GuildIconForms, ATappedLogoIsUploadedWhole) {
  logo_file("mine.png", 5, 5, [](unsigned x, unsigned y) { return sf::Color(x * 40, y * 40, 7); });
  join_guild(0);
  open_guild();
  open_from_info("CUSTOM");
  frame();
  ASSERT_EQ(menu().custom_logos.size(), 1u);
  // Copied before the tap, so the comparison does not depend on what closing the picker does to
  // the list.
  const std::vector<std::uint8_t> png = menu().custom_logos[0].png_bytes;
  const auto sent = guild_sent(1, [&] { tap_window(45 + 12, 134 + 12); });
  ASSERT_EQ(sent.size(), 1u);
  // The length is fixed: 8 bytes up to the data, then 4096 for the picture. The size at byte 6
  // tells where the PNG ends, and the rest is zeros.
  EXPECT_EQ(sent[0].size(), 4104u);
  EXPECT_EQ(u16_at(sent[0], 4), 58);
  EXPECT_EQ(u16_at(sent[0], 6), png.size());
  EXPECT_TRUE(std::equal(png.begin(), png.end(), sent[0].begin() + 8));
  for (std::size_t i = 8 + png.size(); i < sent[0].size(); ++i) ASSERT_EQ(sent[0][i], 0) << i;
  // Unlike a preset icon, a custom logo changes the guild's icon and the player's mark at once, to
  // 255, without waiting for an answer.
  EXPECT_EQ(guild().icon, 255);
  EXPECT_EQ(game.guild_mark, 255);
  EXPECT_EQ(events(), (std::vector<std::string>{"Custom logo uploaded!"}));
  EXPECT_EQ(menu().mode, GuildMenuMode::None);
}

TEST_F(GuildIconForms, AnUnusableLogoOnlyClosesThePicker) {
  join_guild(0);
  open_guild();
  // Sizes just outside both ends of the range: no bytes at all, and one byte more than the limit.
  for (const std::size_t size : {std::size_t{0}, kCustomLogoMaxBytes + 1}) {
    open_from_info("CUSTOM");
    // Marked as loaded so that a scan of the folder does not replace the entry made by hand on the
    // next line.
    menu().custom_logos_loaded = true;
    menu().custom_logos.assign(1, CustomLogo{"custom_logo/x.png", "x.png", nullptr, std::vector<std::uint8_t>(size, 1)});
    const auto sent = guild_sent(0, [&] { tap_window(45 + 12, 134 + 12); });
    EXPECT_TRUE(sent.empty()) << size;
    EXPECT_EQ(menu().mode, GuildMenuMode::None) << size;
  }
  // The list holds one entry here, so index 5 must be turned away before the list is read.
  const auto sent = guild_sent(0, [&] { upload_custom_logo(menu(), 5); });
  EXPECT_TRUE(sent.empty()) << "an index past the list";
}

}  // namespace
}  // namespace qm::test
