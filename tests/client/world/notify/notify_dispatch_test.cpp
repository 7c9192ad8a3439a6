// The notification dispatcher: which family every listed sub-code reaches,
// what an unknown one does, and the other message ids it takes.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "client/windows/chat/event_message_log.h"
#include "client/world/notify/notify_dispatch_observer.h"
#include "client/world/notify/notify_table.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/message_builder.h"

namespace {

constexpr std::uint32_t kNotify = 0x0FA314D0;

struct FamilyRow {
  NotifyFamily family;
  std::vector<std::uint16_t> sub_codes;
};

// Written out from the server's list, family by family.
const std::vector<FamilyRow>& expected_table() {
  // The rows are kept apart from the table under test, so a code moved or added there by mistake
  // shows up as a difference. A deliberate change has to be made in both places.
  static const std::vector<FamilyRow> rows = {
    {NotifyFamily::player_state, {2665, 2894, 2895, 2896, 2897, 2898, 2906, 2930, 2931, 2932, 2986, 3013, 3014, 3058, 3060, 3061, 3063, 3114, 3142, 3192, 3878, 3879}},
    {NotifyFamily::game_master, {2666, 2667}},
    {NotifyFamily::item_acquisition, {2817, 2822, 2853, 2907, 3059, 3064, 3137}},
    {NotifyFamily::item_loss, {2821, 2824, 2839, 2845, 2847, 2848, 2860, 2861, 2862, 2863, 2864, 2865, 2910, 2911, 2914, 2915, 2916, 2917, 3857}},
    {NotifyFamily::statistics, {2823, 2826, 2836, 2837, 2838, 2866, 2873, 2996, 2998, 3066, 3067}},
    {NotifyFamily::kills, {2825, 2842, 2843, 2844, 3136, 3141, 3877}},
    {NotifyFamily::magic, {2832, 2833, 2834, 2835, 2851, 2855, 2856, 2858, 2905, 2943, 2962, 2963, 2997, 3009, 3010, 3032, 3033, 3040, 3041, 3053, 3062, 3068, 3184}},
    {NotifyFamily::exchange, {2841, 2854, 2912, 2913, 3024, 3138, 3183}},
    {NotifyFamily::session_notices, {2852, 2857, 2872, 2880, 2881, 2883, 2886, 2893, 2909, 2933, 2983, 2985, 2995, 3025, 3054, 3143, 3144, 3145, 3158, 3159, 3160, 3161}},
    {NotifyFamily::party_social, {2859, 2867, 2868, 2869, 2870, 2871, 2882, 2884, 2885, 2944, 2945, 2965, 2967, 2968, 2978, 2987, 2988, 2989, 2990, 3069}},
    {NotifyFamily::dispatcher, {2874, 2934, 2935, 2936, 2937, 2938, 2939, 2940, 2941, 2942, 2946, 2947, 3034, 3035, 3036, 3037, 3038, 3039, 3044, 3045, 3065, 3072, 3073, 3074, 3075, 3076, 3077, 3078, 3079, 3116, 3127, 3128, 3129, 3130, 3139, 3146, 3147, 3148, 3163, 3164, 3165, 3166, 3167, 3168, 3169, 3170, 3171, 3172, 3173, 3174, 3175, 3176, 3177, 3178, 3193, 3198, 3201, 3202, 3203, 3204, 3205, 3206, 3207, 3208, 3209, 3210, 3211, 3212, 3213, 3214, 3215, 3216, 3217, 3218, 3219, 3220, 3221, 3222, 3223, 3224, 3226, 3236, 3237, 3238, 3239, 3240, 3241, 3242, 3243, 3244, 3597, 3599, 3880, 3881}},
    {NotifyFamily::crafting, {2887, 2888, 2889, 2890, 2891, 2892, 2899, 2900, 2901, 2902, 2928, 2929, 2992, 2993, 2994, 3056, 3057}},
    {NotifyFamily::quest_offer, {2903}},
    {NotifyFamily::item_upgrade, {2908, 2979, 2980, 2981, 2984, 3008}},
    {NotifyFamily::quests, {2918, 2919, 2920, 2921, 3042, 3088, 3089, 3090, 3092, 3093, 3094}},
    {NotifyFamily::world_events, {2960, 2961, 2964, 2971, 2972, 2973, 2974, 2975, 2976, 2977, 3026, 3027, 3028, 3029, 3030, 3031, 3043, 3049}},
    {NotifyFamily::traps_pets, {3011, 3012, 3124, 3125, 3126, 3225}},
    {NotifyFamily::war, {3046, 3047, 3048, 3050, 3051, 3052}},
    {NotifyFamily::ignored, {3055, 3123, 3162}},
    {NotifyFamily::guild_members, {3070}},
    {NotifyFamily::event_announcements, {3071, 3112, 3113, 3115, 3117, 3120, 3122, 3152, 3153, 3154, 3155, 3156, 3157, 3179, 3180, 3181, 3182, 3185, 3186, 3187, 3188, 3189, 3190, 3191, 3194, 3195, 3196, 3199, 3200, 3598}},
    {NotifyFamily::quest_tracker, {3080}},
    {NotifyFamily::aliases, {3197}},
    {NotifyFamily::enchanting, {3585, 3586, 3587, 3588, 3589, 3590, 3591, 3592, 3593, 3594, 3595}},
  };
  return rows;
}

// The observer is a plain function with no state of its own, so what it sees is collected at file
// level. The fixture's constructor empties the list for each test.
std::vector<std::pair<NotifyFamily, std::uint16_t>> g_seen;
void record(NotifyFamily family, std::uint16_t sub_code) { g_seen.emplace_back(family, sub_code); }

class NotifyDispatcher : public ::testing::Test {
 protected:
  NotifyDispatcher() {
    g_seen.clear();
    EventMessageLog::instance().clear();
    set_notify_dispatch_observer(&record);
  }
  ~NotifyDispatcher() override {
    // The observer is set outside the game object and would stay in place after this fixture, so
    // it is removed here.
    set_notify_dispatch_observer(nullptr);
    EventMessageLog::instance().clear();
  }
  // The default of 6 bytes is the four-byte id and the two-byte sub-code with nothing behind them,
  // the shortest notification that can be told apart.
  bool dispatch(std::uint32_t id, std::uint16_t sub_code, std::size_t length = 6) {
    qm::test::MessageBuilder m(id, sub_code);
    m.length(length);
    return game.notify_dispatch(id, m.data(), m.size());
  }
  qm::test::FreshStatics statics;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
};

// The list is checked in both directions. Each listed code must map to its family and may be
// listed once, and then all other 16-bit values must be unknown, so an extra code in the table
// fails as surely as a lost one.
TEST(NotifyTable, EverySubCodeOfTheListBelongsToItsFamilyAndNothingElseIsKnown) {
  std::set<std::uint16_t> listed;
  for (const FamilyRow& row : expected_table()) {
    for (std::uint16_t code : row.sub_codes) {
      EXPECT_EQ(notify_family_of(code), row.family)
          << code << " should belong to " << notify_family_name(row.family);
      EXPECT_TRUE(listed.insert(code).second) << code << " listed twice";
    }
  }
  // The counter is wider than a sub-code on purpose: a 16-bit one would wrap from 0xFFFF to 0 and
  // the loop would never end.
  for (std::uint32_t code = 0; code <= 0xFFFF; ++code) {
    if (listed.count(static_cast<std::uint16_t>(code)) != 0) continue;
    ASSERT_EQ(notify_family_of(static_cast<std::uint16_t>(code)), NotifyFamily::unknown) << code;
  }
  // The set is sorted, so its ends are the smallest and largest listed codes, 2665 and 3881. The
  // two constants must move along when a code is added outside that range.
  EXPECT_EQ(*listed.begin(), kFirstNotifySubCode);
  EXPECT_EQ(*listed.rbegin(), kLastNotifySubCode);
}

// The messages are bare headers, so this also requires each family to accept a message without any
// fields. One record per dispatch means that no code is handed to two families.
TEST_F(NotifyDispatcher, EveryListedSubCodeReachesItsFamilyAndIsAccepted) {
  for (const FamilyRow& row : expected_table()) {
    for (std::uint16_t code : row.sub_codes) {
      g_seen.clear();
      EXPECT_TRUE(dispatch(kNotify, code)) << code;
      ASSERT_EQ(g_seen.size(), 1u) << code;
      EXPECT_EQ(g_seen[0].first, row.family) << code;
      EXPECT_EQ(g_seen[0].second, code);
    }
  }
}

TEST_F(NotifyDispatcher, UnknownSubCodesYieldFalseAndChangeNothing) {
  // 2664 and 3882 lie just outside the listed range, 2818 falls in a gap inside it, and the last
  // two are the extremes of 16 bits. With 64 bytes each, none is refused for its length.
  for (std::uint16_t code : {2664, 3882, 2818, 0, 0xFFFF}) {
    EXPECT_FALSE(dispatch(kNotify, code, 64)) << code;
  }
  EXPECT_TRUE(g_seen.empty());
  // A cleared list still holds empty places, so the text of each line is checked and not the size
  // of the list.
  for (const EventLine& line : EventMessageLog::instance().first()) EXPECT_TRUE(line.text.empty());
  for (const EventLine& line : EventMessageLog::instance().second()) EXPECT_TRUE(line.text.empty());
}

TEST_F(NotifyDispatcher, AcceptedButIgnoredSubCodesChangeNothing) {
  // These codes are known, so the caller gets true just as for a handled one; the difference from
  // an unknown code lies in the return value, as neither posts a line.
  for (std::uint16_t code : {3055, 3123, 3162}) {
    EXPECT_TRUE(dispatch(kNotify, code, 64)) << code;
  }
  for (const EventLine& line : EventMessageLog::instance().second()) EXPECT_TRUE(line.text.empty());
}

TEST_F(NotifyDispatcher, TheOtherMessageIdsAreTakenAndUnknownIdsAreNot) {
  for (std::uint32_t id : {0x0FC94217u, 0x0FC94219u, 0x1C000002u, 0x1C000004u, 0x1E000002u}) {
    EXPECT_TRUE(dispatch(id, 0, 64)) << std::hex << id;
    // Four bytes hold the id and no sub-code. The minimum of six therefore applies to kNotify and
    // must not be tested before the id is looked at.
    EXPECT_TRUE(dispatch(id, 0, 4)) << "a message of only its id is still taken";
  }
  EXPECT_TRUE(g_seen.empty()) << "those ids never go through the sub-code table";
  // The id is one above kNotify while 3166 is a listed sub-code, so the refusal can come from the
  // id alone.
  EXPECT_FALSE(dispatch(0x0FA314D1, 3166, 64));
  EXPECT_FALSE(dispatch(0, 0, 64));
}

TEST_F(NotifyDispatcher, NullOrShortNotificationsAreRefusedWithoutReading) {
  // The size claims 64 bytes, so the pointer itself has to be checked; a test of the length would
  // let this through.
  EXPECT_FALSE(game.notify_dispatch(kNotify, nullptr, 64));
  // The first four bytes are kNotify, low byte first. Five bytes pass a check for the id but not
  // for the sub-code, whose second byte would be read past the end of the array.
  const std::uint8_t header[] = {0xD0, 0x14, 0xA3, 0x0F, 0x1E};  // sub-code cut after one byte
  EXPECT_FALSE(game.notify_dispatch(kNotify, header, sizeof header));
  EXPECT_TRUE(g_seen.empty());
}

}  // namespace
