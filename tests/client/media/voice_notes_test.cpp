// Received voice notes by clip number: looking one up, playing one at a time
// and how far the playing one has got.
#include "client/media/voice_notes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "tests/client/media/fake_voice_backend.h"

namespace {

using qm::test::FakeVoiceBackend;

// Plays received voice notes over a fake backend and a clock that moves only when a test changes
// now, so playback times are exact. A note gets a clip number when added; play hands its bytes and
// frame count to the backend, and progress is the time passed over a length of 20 ms per frame.
// VoiceNotes and the time source outlive each test, so TearDown resets the notes and drops the
// source, which holds a pointer to the fixture.
class VoiceNotePlayback : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::shared::set_time_ms_source([this] { return now; });
    notes.reset();
    notes.set_backend(&backend);
  }
  void TearDown() override {
    notes.reset();
    qm::shared::set_time_ms_source({});
  }
  // The default bytes are not empty because a note without data cannot be played; tests of that
  // case pass an empty list.
  std::int32_t add(std::uint32_t frames, const std::string& sender, std::vector<std::uint8_t> bytes = {1, 2, 3}) {
    return notes.add_received(std::move(bytes), frames, sender);
  }

  std::int64_t now = 5000;
  FakeVoiceBackend backend;
  VoiceNotes& notes = VoiceNotes::instance();
};

TEST_F(VoiceNotePlayback, NotesAreFoundByTheirClipNumber) {
  const std::int32_t ann = add(99, "Ann");
  const std::int32_t bob = add(50, "Bob");
  const VoiceNotes::Note* note = notes.find(bob);
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->sender, "Bob");
  EXPECT_EQ(note->frames, 50u);
  EXPECT_FALSE(note->played);
  ASSERT_NE(notes.find(ann), nullptr);
  EXPECT_EQ(notes.find(ann)->sender, "Ann");
  for (std::int32_t bad : {0, -1, bob + 1, 1000}) EXPECT_EQ(notes.find(bad), nullptr) << bad;
}

TEST_F(VoiceNotePlayback, TheOldestNotesGoAndTheirNumbersWithThem) {
  ASSERT_EQ(VoiceNotes::kMaxReceived, 30u);
  const std::int32_t first = add(10, "Ann");
  const std::int32_t second = add(11, "Cat");
  // Starts at 2 because two notes are already in, so 28 more bring the total to exactly 30.
  for (std::size_t i = 2; i < VoiceNotes::kMaxReceived; ++i) add(10, "Bob");
  ASSERT_NE(notes.find(first), nullptr) << "30 notes fit";
  add(12, "Dan");  // the 31st
  EXPECT_EQ(notes.received_count(), 30);
  EXPECT_EQ(notes.find(first), nullptr);
  EXPECT_FALSE(notes.play(first));
  EXPECT_TRUE(backend.played.empty());
  // A later line still names its own note, not the one after it.
  ASSERT_NE(notes.find(second), nullptr);
  EXPECT_EQ(notes.find(second)->sender, "Cat");
  EXPECT_TRUE(notes.play(second));
  // 11 is the frame count of the second note alone, so it proves that removing the first did not
  // shift the numbers onto a neighbour.
  EXPECT_EQ(backend.played, std::vector<std::uint32_t>{11});
}

TEST_F(VoiceNotePlayback, UpdateEndsPlaybackByLengthAndOwnNotesCountAsHeard) {
  const std::int32_t ann = add(50, "Ann");
  ASSERT_TRUE(notes.play(ann));
  // 50 frames last 1000 ms, so at 999 ms the progress is 0.999. One millisecond later the note is
  // over and the progress falls back to 0 instead of staying at 1.
  now += 999;
  notes.update();
  EXPECT_GT(notes.playback_progress(ann), 0.99f);
  now += 1;
  notes.update();
  EXPECT_FLOAT_EQ(notes.playback_progress(ann), 0.0f);
  EXPECT_FALSE(notes.take_auto_send_request()) << "the fake never fills up";

  const std::uint8_t bytes[] = {4, 5};
  // A sent note waits without a clip number until store_own files it under a sender. Storing uses
  // it up, so a second call returns 0, a number that no note has.
  notes.keep_last_sent(bytes, sizeof bytes, 3);
  EXPECT_EQ(notes.unplayed_count(), 0);
  const std::int32_t own = notes.store_own("Me");
  ASSERT_NE(own, 0);
  EXPECT_TRUE(notes.find(own)->played);
  EXPECT_EQ(notes.unplayed_count(), 0);
  EXPECT_EQ(notes.store_own("Me"), 0) << "nothing left waiting";
  add(20, "Bob");
  EXPECT_EQ(notes.unplayed_count(), 1);
}

TEST_F(VoiceNotePlayback, OneNotePlaysAtATimeForItsLength) {
  const std::int32_t ann = add(99, "Ann", {7, 8});
  const std::int32_t bob = add(50, "Bob");
  ASSERT_TRUE(notes.play(ann));
  EXPECT_EQ(backend.played, std::vector<std::uint32_t>{99});
  EXPECT_EQ(backend.last_bytes, (std::vector<std::uint8_t>{7, 8}));
  EXPECT_TRUE(notes.find(ann)->played);

  now += 990;  // half of 99 x 20 ms
  EXPECT_FLOAT_EQ(notes.playback_progress(ann), 0.5f);
  EXPECT_FLOAT_EQ(notes.playback_progress(bob), 0.0f) << "not the playing note";
  EXPECT_FALSE(notes.play(bob)) << "another note is playing";
  EXPECT_FALSE(notes.play(ann)) << "nor the same one again";
  // A refusal because of another note leaves this one unplayed, so it can still be heard later; it
  // does play once the first one ends.
  EXPECT_FALSE(notes.find(bob)->played);
  EXPECT_FALSE(notes.play_oldest_unplayed());

  now += 989;
  EXPECT_GT(notes.playback_progress(ann), 0.99f);
  now += 1;  // 1980 ms: over
  EXPECT_FLOAT_EQ(notes.playback_progress(ann), 0.0f);
  EXPECT_TRUE(notes.play(bob));
  EXPECT_EQ(backend.played.size(), 2u);
}

TEST_F(VoiceNotePlayback, RefusedNotesAndFailedPlayback) {
  const std::int32_t empty = add(30, "Ann", {});
  EXPECT_FALSE(notes.play(empty)) << "a note without data";
  // A note without data is refused before the backend is asked and stays unplayed, unlike one
  // whose playback was tried and failed.
  EXPECT_FALSE(notes.find(empty)->played);
  EXPECT_FALSE(notes.play(0));
  EXPECT_TRUE(backend.played.empty());

  const std::int32_t broken = add(30, "Bob");
  backend.works = false;
  EXPECT_FALSE(notes.play(broken));
  EXPECT_TRUE(notes.find(broken)->played) << "tried once, it counts as heard";
  EXPECT_FLOAT_EQ(notes.playback_progress(broken), 0.0f);
  backend.works = true;
  const std::int32_t next = add(30, "Cat");
  EXPECT_TRUE(notes.play(next)) << "a failed note blocks nothing";

  notes.set_backend(nullptr);
  // The previous note lasts 30 x 20 = 600 ms and is long over by now, so the next refusal can only
  // come from the backend being gone.
  now += 10000;
  const std::int32_t silent = add(30, "Dan");
  EXPECT_FALSE(notes.play(silent)) << "no codec";
}

TEST_F(VoiceNotePlayback, TheOldestUnplayedNoteWithDataPlaysNext) {
  // The oldest note has no data and must be passed over, or it would block the ones behind it.
  add(30, "Ann", {});
  const std::int32_t bob = add(30, "Bob");
  const std::int32_t cat = add(40, "Cat");
  ASSERT_TRUE(notes.play_oldest_unplayed());
  EXPECT_TRUE(notes.find(bob)->played);
  // Half of 30 x 20 = 600 ms; the next 300 ms end the note and free the way for the second one.
  now += 300;
  EXPECT_FLOAT_EQ(notes.playback_progress(bob), 0.5f);
  now += 300;
  EXPECT_TRUE(notes.play_oldest_unplayed());
  EXPECT_EQ(backend.played, (std::vector<std::uint32_t>{30, 40}));
  EXPECT_TRUE(notes.find(cat)->played);
  // 40 frames last 800 ms, so nothing is playing when the last call finds nothing to play.
  now += 800;
  EXPECT_FALSE(notes.play_oldest_unplayed()) << "nothing left unplayed";
}

}  // namespace
