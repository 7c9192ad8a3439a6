// The first screen: loads the sprite sets in stages, one per frame, under a
// banner with a time-driven progress bar and rotating tips, then moves on to
// the login screen.
#pragma once

#include <cstdint>

#include "client/core/game_screen.h"
#include "client/media/video_player.h"
#include "client/ui/cc/panel.h"

inline constexpr char kLoadedOnceFlag[] = "loaded_once.flag";
inline constexpr char kLoadingVideo[] = "sprites/login/intermediate_screens.mp4";
inline constexpr char kLoadingBackgroundArchive[] = "interface/intermediate_screens";
inline constexpr int kLoadingBackgroundKey = 51;
inline constexpr int kFirstLoadDisplayMs = 10000;
inline constexpr int kLaterLoadDisplayMs = 4500;
inline constexpr std::uint32_t kTipPeriodMs = 3500;
inline constexpr int kStageDone = 99;
inline constexpr int kLastStage = 100;

struct SpriteTablesState;

class Screen_Loading : public IGameScreen {
 public:
  explicit Screen_Loading(CGame* owner);
  ~Screen_Loading() override;

  void on_initialize() override;
  void on_update() override;
  void on_render() override;
  const char* get_name() const override { return "Screen_Loading"; }
  std::uint8_t get_mode() const override { return 2; }
  bool on_char(std::uint32_t) override { return false; }
  bool on_key_down(int) override { return false; }
  bool on_key_up(int) override { return false; }

  // Progress of the bar: elapsed time over the minimum display time, at most 1.
  double progress(std::uint32_t now) const;

  // Stage operations: each runs one stage and names the next.
  void load_stage(void (*body)(SpriteTablesState&), int next);
  void load_interface();
  void load_tiles_a();
  void load_tiles_b();
  void load_tiles_c();
  void load_monsters_a();
  void load_monsters_b();
  void load_monsters_c();
  void load_monsters_d();
  void load_town_npcs_and_pets();
  void load_custom_npcs();
  void load_female_parts();
  void load_mounts();
  void load_equipment_chunk();
  void load_effects();

  std::int32_t stage = 0;
  std::int32_t equip_cursor = 0;
  cc::panel panel;
  VideoPlayer video;
  bool video_active = false;
  bool assets_loaded = false;
  std::uint32_t start_ms = 0;
  std::uint32_t tip_ms = 0;
  std::int32_t tip_index = 0;
  std::int32_t min_display_ms = kFirstLoadDisplayMs;
  bool first_load = false;

 private:
  void load_background_sprite();
  void run_stage();
  void write_loaded_once_flag();
  void draw_video_frame(std::uint32_t now);
};
