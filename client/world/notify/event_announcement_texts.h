// What the event announcements show and play: the centre banners with their
// sounds, the texts players read and the effect sounds.
#pragma once

#include <cstdint>

namespace event_text {

// An image and the sound that goes with it, handed over together by show_banner. Both are plain
// pointers, so they must point at text that lives as long as the program, as the literals and
// arrays below do.
struct Banner {
  const char* image;
  const char* sound;
};

inline constexpr char kTeamSound[] = "sounds/teamvsteamsound.mp3";
inline constexpr char kFlagSound[] = "sounds/capturetheflagsound.mp3";

inline constexpr Banner kTeamVsTeamBanner{"sprites/royalpass/teamvsteam.png", kTeamSound};
inline constexpr Banner kGladiatorBanner{"sprites/royalpass/gladiator_arena.png", kTeamSound};
inline constexpr Banner kCaptureTheFlagBanner{"sprites/royalpass/capturetheflag.png", kFlagSound};
inline constexpr Banner kLastBloodBanner{"sprites/royalpass/last_blood.png", kTeamSound};
inline constexpr Banner kRelicRushBanner{"sprites/royalpass/relic_rush.png", kTeamSound};
inline constexpr Banner kSlimeKingBanner{"sprites/royalpass/slimeking.png", kTeamSound};
inline constexpr Banner kSurvivalBanner{"sprites/royalpass/survival.png", kTeamSound};
inline constexpr Banner kWarOfFactionsBanner{"sprites/royalpass/war_of_factions.png", kTeamSound};
// Shares the capture the flag sound; the other banners except capture the flag play the team vs
// team one.
inline constexpr Banner kGodsEyeBanner{"sprites/interface/gods_eye_banner.png", kFlagSound};
inline constexpr Banner kHappyHourBanner{"sprites/interface/happy_hour_banner.png", kTeamSound};
inline constexpr Banner kDropBoostBanner{"sprites/interface/drop_boost_banner.png", kTeamSound};

inline constexpr char kGladiatorOpened[] = "The Gladiator Arena has been OPENED!";
// Starts with a space because it is appended straight to the boss's name.
inline constexpr char kBossDefeatedSuffix[] = " Has Been Defeated";

// An id within the effect category that effect_sound plays, not a file path like the banner
// sounds.
inline constexpr int kAnnouncementSound = 25;
inline constexpr std::uint8_t kGladiatorNoticeSeconds = 10;
inline constexpr std::uint8_t kAnnouncementSeconds = 8;

}  // namespace event_text
