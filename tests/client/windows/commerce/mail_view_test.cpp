// The mailbox's three views drawn with the recording renderer and fed with
// the player's taps: inbox rows and their hit band, the read box and its
// lines, the compose body's lines, the attachment scrollbar and Claim All.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "client/ui/hud/hud_overlays.h"
#include "client/windows/chat/text_input_manager.h"
#include "tests/client/windows/commerce/mail_window_fixture.h"

namespace {

using Shape = qm::test::RecordingRenderer::ShapeCall;

class MailView : public qm::test::MailWindowFixture {
 protected:
  // The texts of the last frame drawn at window x + dx.
  std::vector<std::string> texts_at_x(int dx) {
    // A column is picked out by its exact x, at any height, so these tests depend on the columns
    // not sharing an x: 14 for subjects, 283 for dates, 16 for the compose body and 243 for
    // attached items.
    std::vector<std::string> out;
    for (const auto& t : texts.texts()) {
      if (t.x == mx(dx)) out.push_back(t.text);
    }
    return out;
  }
  std::vector<Shape> outlines_at(int dx, int dy) {
    std::vector<Shape> out;
    for (const Shape& s : recorded().shapes) {
      if (s.kind == Shape::kOutline && s.x == mx(dx) && s.y == my(dy)) out.push_back(s);
    }
    return out;
  }
};

// One wheel step of -120 moves the list by one row: Mail 15 comes in at the bottom and Mail 1
// leaves at the top. Exact counts are used so that a row drawn twice would fail too.
TEST_F(MailView, FifteenMailsShowFourteenRowsAndTheWheelShowsTheFifteenth) {
  open_mailbox();
  reply(list_of(15));
  frame_at(0, 0);
  const auto subjects = texts_at_x(14);
  EXPECT_EQ(std::count(subjects.begin(), subjects.end(), "Mail 14"), 1);
  EXPECT_EQ(std::count(subjects.begin(), subjects.end(), "Mail 15"), 0);
  EXPECT_TRUE(drawn_text("15 mails"));

  // The input frame has to begin before the mouse is fed, and on_update has to run before the
  // drawing, since the scroll is handled there.
  input()->begin_frame();
  input()->feed_mouse_position(mx(100), my(100));
  input()->feed_wheel(-120);
  mail().on_update();
  frame_at(0, 0);
  const auto scrolled = texts_at_x(14);
  EXPECT_EQ(std::count(scrolled.begin(), scrolled.end(), "Mail 15"), 1);
  EXPECT_EQ(std::count(scrolled.begin(), scrolled.end(), "Mail 1"), 0);
}

// Rows are 22 pixels high from 48 down, and offsets 0 to 20 take the tap. So 68 still opens the
// first mail, 69 opens nothing and 70 opens the second.
TEST_F(MailView, ARowOpensItsMailExceptFromItsLowestPixelRow) {
  open_mailbox();
  reply(list_of(3));
  const struct {
    int dy;
    std::size_t opens;
    std::uint32_t mail_id;
  } cases[] = {
      {48, 1, 1}, {48 + 20, 1, 1}, {48 + 21, 0, 0}, {48 + 22, 1, 2}, {48 + 22 * 2 + 21, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dy);
    // No content reply is fed between the taps, so the inbox stays on view and each case finds the
    // same rows.
    const auto sent = sent_by(c.opens, [&] { tap_mail(100, c.dy); });
    const auto opens = requests(sent, 5);
    ASSERT_EQ(opens.size(), c.opens);
    if (c.opens == 1) {
      EXPECT_EQ(qm::test::u32_at(opens[0], 6), c.mail_id);
    }
  }
}

TEST_F(MailView, InboxRowsShowMarkerSubjectSenderAndDate) {
  open_mailbox();
  // 86400 * 365 seconds is one whole year after the start of 1970, which gives 01/01/1971. The
  // second mail has no subject, no items and a zero time, and is already read.
  std::vector<Mail> mails{{1, "Alba", std::string(30, 'x'), 0, 1, 86400 * 365}, {2, "Bram", "", 1, 0, 0}};
  reply(list(mails));
  frame_at(0, 0);
  EXPECT_TRUE(drawn_text(std::string(24, 'x'))) << "the subject cut to 24";
  EXPECT_TRUE(drawn_text("[Untitled]"));
  EXPECT_TRUE(drawn_text("01/01/1971"));
  EXPECT_EQ(texts_at_x(283).size(), 2u) << "the head and one date: a zero time shows none";
  EXPECT_EQ(shapes_of({80, 220, 80, 255}).size(), 1u) << "one mail has unclaimed items";
  const auto unread = texts.last(std::string(24, 'x'));
  ASSERT_NE(unread, nullptr);
  EXPECT_TRUE(same(unread->colour, {80, 210, 255, 255}));
  // An unread subject changes colour after 30 updates, while the read mail keeps its grey through
  // the same updates.
  for (int i = 0; i < 30; ++i) mail().on_update();
  frame_at(0, 0);
  EXPECT_TRUE(same(texts.last(std::string(24, 'x'))->colour, {255, 215, 50, 255})) << "the blink after 30 updates";
  EXPECT_TRUE(same(texts.last("[Untitled]")->colour, {200, 200, 200, 255}));
}

TEST_F(MailView, AnEmptyInboxSaysSo) {
  open_mailbox();
  frame_at(0, 0);
  EXPECT_TRUE(drawn_text("Your inbox is empty."));
  EXPECT_TRUE(drawn_text("0 mails"));
}

// Each box height fixes how many body lines fit: 150 holds ten, 130 eight and 91 five. Announcing
// 25 items shrinks the box further than 20 does, although twenty entries are drawn in both cases.
TEST_F(MailView, TheReadBoxShrinksWithTheAttachmentsAndHoldsItsLines) {
  const struct {
    int announced;
    int height;
    std::size_t lines;
    std::size_t entries;
  } cases[] = {{0, 150, 10, 0}, {20, 130, 8, 20}, {25, 91, 5, 20}};
  open_mailbox();
  const std::string body = std::string(200, 'b');
  for (const auto& c : cases) {
    SCOPED_TRACE(c.announced);
    // 200 bytes hold four 54-byte lines: a body of 800 fills any box.
    reply(content(7, c.announced, body));
    // The body is set directly because a reply carries no more than 200 bytes of it. At 54 bytes a
    // line, 600 bytes make twelve lines, more than the tallest box holds, so the box sets the
    // count.
    mail().open_mail.body = std::string(600, 'b');
    frame_at(0, 0);
    const auto boxes = outlines_at(10, 70);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].height, c.height);
    EXPECT_EQ(texts_at_x(14).size(), c.lines);
    std::size_t entries = 0;
    // Attachment entries are recognised by the opening bracket of their text, which the body made
    // of the letter b cannot match.
    for (const auto& t : texts.texts()) entries += t.text.rfind("[", 0) == 0 ? 1 : 0;
    EXPECT_EQ(entries, c.entries);
  }
  reply(content(7, 0, body));
  frame_at(0, 0);
  EXPECT_EQ(texts_at_x(14).size(), 4u) << "a 200-byte body shows whole on 4 lines";
}

TEST_F(MailView, ClaimAllIsHiddenOnceAllClaimedIsSet) {
  open_mailbox();
  reply(content(7, 2));
  frame_at(0, 0);
  EXPECT_TRUE(drawn_text("CLAIM ALL"));
  EXPECT_TRUE(drawn_text("Attached items (click item to claim):"));
  // Byte 292 is the reply's all-claimed flag. It rules over the items' own marks: the button is
  // neither drawn nor does a tap on its place send a claim.
  reply(content(7, 2).u8(292, 1));
  frame_at(0, 0);
  EXPECT_FALSE(drawn_text("CLAIM ALL")) << "even with an item's own byte clear";
  const auto sent = sent_by(0, [&] { tap_mail(130, 379); });
  EXPECT_TRUE(requests(sent, 9).empty());
}

TEST_F(MailView, ReadClicksClaimOneOrAllDeleteAndGoBack) {
  open_mailbox();
  reply(content(7, 3, "hi", 1));
  // The entries start below the read box, whose height depends on the number of items, so every
  // tap position has to be worked out from it.
  const int h = DialogBox_Mail::read_box_height(3);
  // Entries fill two columns, 175 apart, row by row with 13 pixels between rows. The second item
  // is therefore at 185 on the first row and the third back at 10, one row down. Slots count from
  // 0.
  const struct {
    const char* name;
    int dx, dy;
    std::uint16_t type;
    int slot;  // -1: no slot byte
  } cases[] = {
      {"second item", 185 + 5, 92 + h + 5, 9, 1},
      {"third item", 10 + 5, 92 + h + 13 + 5, 9, 2},
      {"claim all", 130, 379, 9, 255},
      {"delete", 300, 379, 7, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // With no replies fed, neither a claim nor the delete changes the view, so all four taps act
    // on the same open mail 7.
    const auto sent = sent_by(1, [&] { tap_mail(c.dx, c.dy); });
    const auto found = requests(sent, c.type);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(qm::test::u32_at(found[0], 6), 7u);
    if (c.slot >= 0) {
      EXPECT_EQ(found[0][10], c.slot);
    }
  }
  const auto none = sent_by(0, [&] { tap_mail(10 + 5, 92 + h + 5); });
  EXPECT_TRUE(requests(none, 9).empty()) << "a claimed item takes no click";
  tap_mail(20, 375);
  EXPECT_EQ(mail().mode, DialogBox_Mail::kInbox);
}

// Text input is ended and the focus moved to the recipient, so the body is drawn as stored text.
// Lines hold 30 bytes: six full ones and a seventh with the last 20.
TEST_F(MailView, AComposeBodyOf200BytesFillsSevenLines) {
  open_mailbox();
  compose();
  text_input_manager::end_input();
  mail().focus = DialogBox_Mail::kRecipientField;
  mail().body = std::string(200, 'b');
  frame_at(0, 0);
  const auto lines = texts_at_x(16);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], std::string(30, 'b'));
  EXPECT_EQ(lines[6], std::string(20, 'b'));
}

// Text being typed has to wrap as stored text does: 45 bytes give 30 on the line at 108 and 15 on
// the next, 14 pixels lower. The stored body itself stays one string without line breaks.
TEST_F(MailView, TheBodyWrapsIntoItsLinesWhileItIsTyped) {
  open_mailbox();
  compose();
  tap_mail(14 + 50, 106 + 50);
  ASSERT_TRUE(text_input_manager::instance().is_bound_to(mail().body));
  const std::string typed = std::string(30, 'a') + std::string(15, 'b');
  type(typed);
  ASSERT_EQ(mail().body, typed);
  // The whole game frame, the text box's own drawing included.
  texts.clear();
  recorded().shapes.clear();
  on_game->on_render();
  std::vector<std::pair<std::string, int>> lines;
  for (const auto& t : texts.texts()) {
    EXPECT_NE(t.text, typed) << "no unwrapped line at " << t.x << "," << t.y;
    if (t.x == mx(16)) lines.emplace_back(t.text, t.y - mail().y);
  }
  EXPECT_EQ(lines, (std::vector<std::pair<std::string, int>>{{std::string(30, 'a'), 108},
                                                             {std::string(15, 'b'), 122}}));
  // The caret stands after the last typed byte, on the second line.
  const auto caret = std::find_if(recorded().shapes.begin(), recorded().shapes.end(), [&](const Shape& s) {
    return s.kind == Shape::kFill && s.width == 2 && s.color.r == 255 && s.color.g == 255 && s.color.b == 255;
  });
  ASSERT_NE(caret, recorded().shapes.end());
  EXPECT_EQ(caret->x, mx(16 + 15 * texts.truetype_char_width + 1));
  EXPECT_EQ(caret->y, my(122 + 2));

  // Focus leaves the body: the same lines, without a caret.
  tap_mail(100, 45);
  texts.clear();
  on_game->on_render();
  lines.clear();
  for (const auto& t : texts.texts()) {
    if (t.x == mx(16)) lines.emplace_back(t.text, t.y - mail().y);
  }
  EXPECT_EQ(lines.size(), 2u);
}

// The track is 258 high and shows ten rows, so the thumb is 258 * 10 / n: 234 for eleven, rounded
// down, and 129 for twenty.
TEST_F(MailView, TheAttachmentScrollbarShowsFromElevenWithItsThumb) {
  const struct {
    int attached;
    bool bar;
    int thumb;
  } cases[] = {{10, false, 0}, {11, true, 234}, {20, true, 129}};
  for (int i = 0; i < 20; ++i) carry(i, kSword, 2 * (i % 10), 2 * (i / 10));
  open_mailbox();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.attached);
    // Leaving and reopening the form drops the attachments of the case before, so that adding can
    // start again from item 0.
    mail().leave_compose();
    compose();
    for (int i = 0; i < c.attached; ++i) ASSERT_TRUE(mail().add_attachment(i, -1));
    frame_at(0, 0);
    const auto thumbs = shapes_of({200, 168, 55, 220});
    ASSERT_EQ(thumbs.size(), c.bar ? 1u : 0u);
    if (c.bar) {
      EXPECT_EQ(thumbs[0].height, c.thumb);
      EXPECT_EQ(thumbs[0].x, mx(360));
      // The thumb touches the track's lower end: for twenty items its top is at 72 + 258 - 129 =
      // 201.
      EXPECT_EQ(thumbs[0].y, my(72) + 258 - c.thumb) << "the newest attachment is in view";
    }
    std::size_t rows = 0;
    for (const auto& t : texts.texts()) rows += t.x == mx(243) ? 1 : 0;
    EXPECT_EQ(rows, static_cast<std::size_t>(std::min(c.attached, 10)));
  }
}

TEST_F(MailView, TheComposeRowsNameTheItemAndTheChosenAmount) {
  carry(0, kSword, 0, 0);
  carry(1, kArrows, 20, 0, 50);
  open_mailbox();
  compose();
  ASSERT_TRUE(mail().add_attachment(0, -1));
  // Of the 50 arrows 12 are chosen, and only such a chosen amount puts a number after the name;
  // the sword, added with -1, shows its name alone.
  ASSERT_TRUE(mail().add_attachment(1, 12));
  frame_at(0, 0);
  EXPECT_EQ(texts_at_x(243), (std::vector<std::string>{"Sword", "Arrow x12"}));
  EXPECT_TRUE(drawn_text("Items attached: 2/20"));
  EXPECT_TRUE(drawn_text("SEND (12 GOLD)"));
}

}  // namespace

namespace {

class MailTooltipPlacement : public qm::test::MailWindowFixture {
 protected:
  // The pictures the tooltip drawn after the windows puts on the item sheet.
  std::vector<qm::test::RecordingSprite::Draw> tooltip_pictures(int at_x, int at_y) {
    frame_at(at_x, at_y);
    // Drawing the windows may put item pictures on the same sheet, so the record is cleared
    // between the two steps and only those of the overlay remain.
    pack->clear();
    draw_hud_overlays();
    return pack->draws();
  }
};

TEST_F(MailTooltipPlacement, TheComposeTooltipHangsLeftOfTheFormFromTheHoveredRow) {
  carry(0, kSword, 0, 0);
  open_mailbox();
  compose();
  text_input_manager::end_input();
  ASSERT_TRUE(mail().add_attachment(0, -1));
  const auto pictures = tooltip_pictures(mx(280), my(72 + 5));
  ASSERT_EQ(pictures.size(), 1u);
  // The row's top is 72 below the window; 119 above it is above the window.
  EXPECT_EQ(pictures[0].x, mx(139) - qm::test::kBagFrame) << "the picture's right edge at x + 139";
  // The tooltip's top is held at the window's top instead of 72 - 119 = -47, and the picture is
  // centred 57 below it. Half the frame is taken off to get from the centre to the picture's top.
  EXPECT_EQ(pictures[0].y, my(57) - qm::test::kBagFrame / 2);
}

// The tooltip's top lies 117 above the entry, with the picture again centred 57 below that top.
// The column decides the x: the left entry's picture is 8 to its right, and the right entry's, at
// 136, is 49 to the left of its 185.
TEST_F(MailTooltipPlacement, TheReadTooltipOpensAboveTheEntryByColumn) {
  open_mailbox();
  reply(content(7, 2));
  const int h = DialogBox_Mail::read_box_height(2);
  const struct {
    int j;
    int picture_x;
  } cases[] = {{0, 10 + 8}, {1, 136}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.j);
    const int entry_x = 10 + (c.j % 2) * 175;
    const int entry_y = 92 + h;
    const auto pictures = tooltip_pictures(mx(entry_x + 5), my(entry_y + 5));
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].x, mx(c.picture_x));
    EXPECT_EQ(pictures[0].y, my(entry_y - 117 + 57) - qm::test::kBagFrame / 2);
  }
}

TEST_F(MailTooltipPlacement, AClaimedEntryShowsNoTooltip) {
  open_mailbox();
  reply(content(7, 1, "hi", 1));
  const int h = DialogBox_Mail::read_box_height(1);
  // The pointer is well inside the entry, five pixels from its corner, so it is the claimed mark
  // that keeps the tooltip away.
  EXPECT_TRUE(tooltip_pictures(mx(15), my(92 + h + 5)).empty());
}

}  // namespace
