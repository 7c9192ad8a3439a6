// The braziers of the default backdrop painting: two flame emitters with
// their sparks, advanced in fixed-size steps of the shared clock. Pure state
// and arithmetic; login_background.cpp draws it.
#pragma once

#include <vector>

struct CoverTransform {
  float scale = 1.0f;
  float offset_x = 0.0f;
  float offset_y = 0.0f;
};
// Scale and centre an image of iw x ih so it covers W x H.
CoverTransform cover_transform(float image_w, float image_h, float screen_w, float screen_h);

struct LoginFireEmitter {
  float flame_x, flame_y;  // in pixels of the default painting
  float spread;
  const char* patch;
  float patch_x, patch_y;
};
inline constexpr int kLoginFireEmitterCount = 2;
const LoginFireEmitter& login_fire_emitter(int i);

struct FireFlame {
  float x = 0, y = 0, vx = 0, vy = 0, age = 0, life = 0, size = 0, rotation = 0;
  int frame_offset = 0;
};
struct FireSpark {
  float x = 0, y = 0, vx = 0, vy = 0, age = 0, life = 0, phase = 0;
};
struct LoginFireState {
  std::vector<FireFlame> flames;
  std::vector<FireSpark> sparks;
  float flame_accumulator = 0;
  float spark_accumulator = 0;
};
inline constexpr int kMaxFlamesPerEmitter = 500;
inline constexpr float kFireStepCap = 0.05f;
inline constexpr int kFireWarmUpSteps = 60;

// The process's two emitters and clock.
LoginFireState& login_fire_state(int i);
struct LoginFireClock {
  long long previous_ms = 0;  // 0: no call yet
  bool started = false;
  float scene_seconds = 0.0f;
};
LoginFireClock& login_fire_clock();

// One step of dt seconds for both emitters, placed through `cover`.
void update_login_fire(const CoverTransform& cover, float dt);
// The per-call clock step: the first call warms up with 60 steps of 1/60 s
// (scene time unmoved), later calls advance by min(gap, 0.05 s).
void advance_login_fire(const CoverTransform& cover, long long now_ms);

// The flame size and alpha curves over a flame's life fraction.
float flame_size_curve(float t);
float flame_alpha_curve(float t);

// Everything back to the start (tests).
void reset_login_fire();
