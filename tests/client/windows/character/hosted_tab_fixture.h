// A window shown as a character window tab, in the running game screen with
// the character window at scale 100: frames drawn with a recording renderer
// and recording text, and taps at points of the window as a person's.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "client/core/settings/config_manager.h"
#include "client/windows/character/dialog_box_character.h"
#include "client/windows/chat/event_message_log.h"
#include "tests/client/windows/items/bag/bag_window_fixture.h"
#include "tests/support/recording_text.h"

namespace qm::test {

class HostedTabFixture : public BagWindowFixture {
 protected:
  explicit HostedTabFixture(int window_id) : window_id_(window_id) {
    dialogs().disable_dialog(DialogBox_Inventory::kId);
    ConfigManager::get().display.f5ScalePct = 100;
    EventMessageLog::instance().clear();
    // The character window draws once the item table has entries.
    define(90, "Gold", 5).stackable = 1;
  }
  ~HostedTabFixture() override { ConfigManager::get().display.f5ScalePct = 88; }

  IDialogBox& hosted() { return *dialogs().get_dialog(window_id_); }
  DialogBox_Character& sheet() {
    return *dynamic_cast<DialogBox_Character*>(dialogs().get_dialog(DialogBox_Character::kId));
  }

  // One frame of every window with the mouse at (mx, my).
  void frame_at(int mx, int my) {
    input()->begin_frame();
    input()->feed_mouse_position(mx, my);
    texts.clear();
    recorded().shapes.clear();
    recorded().single_lines.clear();
    pack->clear();
    dialogs().draw_all();
  }
  void frame() { frame_at(0, 0); }
  // A tap at a point of the window, from its corner, after a frame there.
  void tap_window(int dx, int dy) {
    frame_at(wx(dx), wy(dy));
    tap(wx(dx), wy(dy));
  }
  int wx(int dx) { return hosted().x + dx; }
  int wy(int dy) { return hosted().y + dy; }
  // Whether the last frame drew `text`.
  bool drawn(const std::string& text) const { return texts.last(text) != nullptr; }

  RecordingText texts;

 private:
  int window_id_;
};

}  // namespace qm::test
