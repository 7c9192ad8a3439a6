// The player's 0..100 volume settings as gains.
#pragma once

inline float volume_gain(int volume) {
  if (volume <= 0) return 0.0f;
  if (volume >= 100) return 1.0f;
  return static_cast<float>(volume) / 100.0f;
}
