// The talent tree (119): the 18 tree talents as a pannable, zoomable tree of
// level nodes in a resizable window, a detail card with the one action that
// can be taken on a node, and the burst that lights a node on a level-up.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "client/ui/dialogs/dialog_box.h"
#include "client/windows/talents/talent_tree_layout.h"

class DialogBox_TalentTree : public IDialogBox {
 public:
  static constexpr int kId = 119;
  static constexpr int kMinWidth = 440;
  static constexpr int kMinHeight = 320;
  static constexpr int kSheet = 101;
  static constexpr std::int32_t kClickBlockMs = 120;
  static constexpr std::int32_t kPendingTimeoutMs = 5000;
  static constexpr std::int32_t kLevelUpMs = 1600;
  static constexpr float kSoundPoint = 0.38f;

  enum ButtonCode : int {
    kClose = 0,
    kZoomIn = 1,
    kZoomOut = 2,
    kCenter = 3,
    kCardBody = 4,
    kCardClose = 5,
    kLearn = 6,
    kChoose = 7,
    kHellFire = 8,
    kFieryShockWave = 9,
  };

  // Window-relative.
  struct TalentTreeButton {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    int code = 0;
  };
  // Screen coordinates.
  struct TalentTreeNodeHit {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    int talent = 0;
    int level = 0;
  };
  struct Node {
    int talent = 0;
    int level = 0;
    bool operator==(const Node&) const = default;
  };
  struct LevelUpAnimation {
    std::int32_t start = 0;
    int talent = 0;
    int level = 0;
    bool sound_played = false;
  };

  explicit DialogBox_TalentTree(CGame* owner);

  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  void on_draw() override;
  bool on_click() override;
  void on_update() override;
  int on_press() override;

  const TalentTreeView& view() const { return view_; }
  TalentTreeView& view() { return view_; }
  Node pinned() const { return pinned_; }
  Node hovered() const { return hovered_; }
  void pin(Node node) { pinned_ = node; }
  const LevelUpAnimation& animation() const { return animation_; }
  bool resizing() const { return resize_edges_ != 0; }
  const std::vector<TalentTreeButton>& buttons() const { return buttons_; }
  const std::vector<TalentTreeNodeHit>& nodes() const { return nodes_; }
  // Screen position of a tree point in the current view.
  float screen_x(float tx) const;
  float screen_y(float ty) const;
  // The level the tree shows for a talent: the old one until the burst flashes.
  int displayed_level(int talent) const;
  // Left, top, width and height of the last card drawn; zero width for none.
  const std::array<int, 4>& card_rect() const { return card_rect_; }

 private:
  void draw_currencies();
  void draw_zoom_buttons();
  void draw_counters();
  void draw_tree();
  void draw_levelup_animation();
  void draw_card(int viewport_x, int viewport_y);
  void draw_resize_grip(bool lit);
  void add_button(int bx, int by, int bw, int bh, int code);
  bool on_button(int mx, int my) const;
  bool in_viewport(int rx, int ry) const;
  void click_card_button(int code);
  void update_resize(int mx, int my, bool held);
  std::int32_t now() const;

  TalentTreeView view_;
  bool centred_once_ = false;
  bool size_chosen_ = false;
  int resize_edges_ = 0;
  int resize_mouse_x_ = 0;
  int resize_mouse_y_ = 0;
  std::array<int, 4> resize_rect_{};
  bool pan_pressed_ = false;
  bool pan_dragged_ = false;
  bool drag_just_ended_ = false;
  int pan_mouse_x_ = 0;
  int pan_mouse_y_ = 0;
  float pan_at_press_x_ = 0.0f;
  float pan_at_press_y_ = 0.0f;
  std::int32_t click_block_until_ = 0;
  Node pinned_;
  Node hovered_;
  std::int32_t last_levelup_seen_ = 0;
  LevelUpAnimation animation_;
  std::vector<TalentTreeButton> buttons_;
  std::vector<TalentTreeNodeHit> nodes_;
  std::array<int, 4> card_rect_{};
};
