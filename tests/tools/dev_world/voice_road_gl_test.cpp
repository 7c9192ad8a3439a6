// A voice note through the program itself (Xvfb): "/dev party invite", then
// "/dev voice" puts Bram's note on a chat line with its green play mark, and
// a click on the line plays it: the mark greys once heard. The moments are
// kept as pictures beside the road screenshot for a person to look at.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <chrono>
#include <string>

#include "tests/support/xtest_driver.h"
#include "tests/tools/dev_world/road_fixture.h"
#include "tools/dev_world/party_service.h"
#include "tools/dev_world/stage_record.h"
#include "tools/dev_world/voice_note_service.h"

namespace {

namespace dw = qm::dev_world;
using namespace std::chrono_literals;
using namespace dw::live;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
// The play mark of a note not yet heard, and of one heard, over the chat
// window's dark ground (both are drawn a little see-through).
constexpr qm::test::ScreenPixel kUnplayed{116, 213, 136};
constexpr int kUnplayedTolerance = 10;
constexpr qm::test::ScreenPixel kPlayed{100, 100, 100};
constexpr int kPlayedTolerance = 24;
// The invites page's Accept button on Bram's row, drawn lit as the page's
// active button.
constexpr int kAcceptX = 227;
constexpr int kAcceptY = 132;
constexpr qm::test::ScreenPixel kLitButton{74, 78, 80};
// The chat window's rows, at the bottom left above the bar.
constexpr int kChatTop = kHeight - 200;
// The bars of the note that plays light up as it goes.
constexpr qm::test::ScreenPixel kPlayingBar{140, 220, 120};

struct Spot {
  int x = -1;
  int y = -1;
  int count = 0;
};

class VoiceRoadGl : public RoadFixture {
 protected:
  // The middle of the pixels of `colour` (the play mark and its bars) on
  // the screen's rows from `top` down.
  static Spot find_colour(qm::test::XTestDriver& x, qm::test::ScreenPixel colour, int tolerance, int top = 0) {
    const std::vector<qm::test::ScreenPixel> shot = x.pixels(0, top, kWidth, kHeight - top);
    Spot spot;
    long sx = 0;
    long sy = 0;
    for (int y = top; y < kHeight && !shot.empty(); ++y) {
      for (int px = 0; px < kWidth; ++px) {
        const qm::test::ScreenPixel& p = shot[static_cast<std::size_t>((y - top) * kWidth + px)];
        if (std::abs(p.r - colour.r) <= tolerance && std::abs(p.g - colour.g) <= tolerance &&
            std::abs(p.b - colour.b) <= tolerance) {
          sx += px;
          sy += y;
          ++spot.count;
        }
      }
    }
    if (spot.count > 0) {
      spot.x = static_cast<int>(sx / spot.count);
      spot.y = static_cast<int>(sy / spot.count);
    }
    return spot;
  }
};

TEST_F(VoiceRoadGl, BramsNoteComesToAChatLineAndAClickPlaysIt) {
  qm::test::XTestDriver x;
  enter_world(x);
  if (HasFatalFailure()) return;
  close_class_offer(x);
  if (HasFatalFailure()) return;

  ASSERT_TRUE(send_chat_line(x, std::string(dw::kPartyInviteLine))) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kParty); }, 5s)) << context();
  // Bram's invitation in the party page's invites: Accept makes him a member.
  ASSERT_TRUE(qm::test::wait_until(
      [&] { return x.count_colour(kAcceptX - 24, kAcceptY - 6, 48, 12, kLitButton, 4) > 48 * 12 / 3; }, 10s))
      << "no invitation with its Accept\n" << context();
  ASSERT_TRUE(tap(x, kAcceptX, kAcceptY)) << context();
  EXPECT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kParty, "joined Bram"); }, 5s))
      << "the invitation was not taken\n" << context();
  keep_picture(x, "party");

  ASSERT_TRUE(send_chat_line(x, std::string(dw::kVoiceLine))) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kDev, "voice from Bram"); }, 5s))
      << "the server had no note to send\n" << context();
  // The chat window opens with the bar; the note's line is in it.
  const Spot before = find_colour(x, kUnplayed, kUnplayedTolerance);
  x.press_chord({"Return"});
  ASSERT_TRUE(wait_for_frame(x)) << context();
  Spot mark;
  // The mark shows, and the chat window stands still around it over two
  // frames, so the tap lands on the line where it stays.
  const auto mark_shows = [&] {
    const Spot seen = find_colour(x, kUnplayed, kUnplayedTolerance);
    if (seen.count <= before.count + 60 || !wait_for_frame(x)) return false;
    mark = find_colour(x, kUnplayed, kUnplayedTolerance);
    return mark.x == seen.x && mark.y == seen.y && mark.count == seen.count;
  };
  const bool shown = qm::test::wait_until(mark_shows, 5s);
  keep_picture(x, "note");
  ASSERT_TRUE(shown) << "no unplayed voice line on screen\n" << context();

  const int unplayed = mark.count;
  // The speaker's name the note brings to the notices at the top may share
  // the mark's colour: the tap's spot is the mark's in the chat window.
  const Spot line = find_colour(x, kUnplayed, kUnplayedTolerance, kChatTop);
  ASSERT_GT(line.count, 60) << "the note's line is not in the chat window\n" << context();
  const auto heard = [&] { return find_colour(x, kUnplayed, kUnplayedTolerance).count < unplayed - 60; };
  ASSERT_TRUE(tap(x, line.x, line.y)) << context();
  // The line is read with the pointer off it, which would hide part of it.
  ASSERT_TRUE(wait_for_frame(x)) << context();
  EXPECT_TRUE(qm::test::wait_until(heard, 3s)) << "the click did not play the note\n" << context();
  keep_picture(x, "played");
  // Once the note has played to its end its bars go out.
  const auto bars_lit = [&] { return x.count_colour(line.x - 20, line.y - 10, 200, 20, kPlayingBar, 16) > 0; };
  qm::test::wait_until(bars_lit, 3s);
  EXPECT_TRUE(qm::test::wait_until([&] { return !bars_lit(); }, 15s)) << "the note never ended\n" << context();
  ASSERT_TRUE(wait_for_frame(x)) << context();
  EXPECT_LT(find_colour(x, kUnplayed, kUnplayedTolerance).count, unplayed - 60) << "heard, the line stays grey";
  EXPECT_GT(x.count_colour(line.x - 90, line.y - 10, 180, 20, kPlayed, kPlayedTolerance), 60) << "the heard mark is grey";
  keep_picture(x, "after");
}

}  // namespace
