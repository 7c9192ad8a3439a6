// The banner that slides in at the top centre when the player's Majestic
// points rise, and the decorated backdrop it shares with the other banners
// over the world (glow, gradient band, thin rules, arrow).
#pragma once

#include <cstdint>

namespace qm::shared::render {
class IRenderer;
}

inline constexpr char kBannerGlowPicture[] = "sprites/effects/hrui_banner_glow.png";
inline constexpr char kBannerGradientPicture[] = "sprites/effects/hrui_banner_grad.png";
inline constexpr char kBannerRuleTopPicture[] = "sprites/effects/hrui_banner_line_top.png";
inline constexpr char kBannerRuleBottomPicture[] = "sprites/effects/hrui_banner_line_bottom.png";
inline constexpr char kBannerArrowPicture[] = "sprites/effects/hrui_banner_arrow.png";

inline constexpr char kRewardBannerHeading[] = "YOU RECEIVED A";
inline constexpr char kRewardBannerAmountFormat[] = "+%d Majestic Points";

inline constexpr std::int64_t kRewardBannerSlideMs = 350;
inline constexpr std::int64_t kRewardBannerFadeStartMs = 3850;
inline constexpr std::int64_t kRewardBannerFadeMs = 900;
inline constexpr std::int64_t kRewardBannerShownMs = 4750;
inline constexpr int kRewardBannerWidth = 180;
inline constexpr int kRewardBannerHeight = 40;

// One banner for the whole process; it outlives map changes.
struct RewardBannerState {
  bool active = false;
  std::int32_t total = 0;
  std::int64_t start_ms = 0;  // on qm::shared::get_time_ms
};
const RewardBannerState& reward_banner_state();
void reset_reward_banner();

// How far a Majestic point total rose over the previous one: 0 when it did
// not, at most 2147483647 (totals are any int from the server).
std::int32_t majestic_increase(std::int32_t previous, std::int32_t total);

// Adds a gain to the banner showing, or starts a new one; amounts of 0 or
// less do nothing.
void accumulate_reward_banner(std::int32_t amount);

// Where the banner stands t ms after its start: its opacity and how far it
// still sits above its resting y.
struct RewardBannerPose {
  bool shown = false;
  float opacity = 0.0f;
  float lift = 0.0f;
};
RewardBannerPose reward_banner_pose(std::int64_t t);

// The largest size from `largest` down to `smallest` at which the text is no
// wider than `max_width`; `smallest` when none is.
int fitted_banner_text_size(int font, const char* text, bool bold, int largest, int smallest,
                            int max_width);

// Every frame on the game screen; `top_y` keeps it clear of the other
// top-centre pieces.
void draw_reward_banner(qm::shared::render::IRenderer* renderer, int top_y);

// `opacity` 0..1 scales everything; the band and the glow take their own
// factors of it.
void draw_banner_backdrop(qm::shared::render::IRenderer* renderer, float x, float y, float width,
                          float height, float opacity, float band_factor, float glow_factor);
// A three-slice line 3 pixels high across `width`, its caps `cap_width`
// source pixels wide.
void draw_banner_rule(qm::shared::render::IRenderer* renderer, const char* image,
                      int source_width, int source_height, float x, float y, float width,
                      float opacity, int cap_width);
