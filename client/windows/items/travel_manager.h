// Travel to another map by the town's services: the destinations the server
// offers, its refusals, the crusade teleport point, and the short sequence
// with a black fade that blocks item use, chat and walking while the map
// changes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "client/core/game_link.h"
#include "client/windows/items/travel_messages.h"

class TravelManager : public GameLink {
 public:
  static constexpr std::uint8_t kIdle = 0;
  static constexpr std::uint8_t kRequested = 1;
  static constexpr std::uint8_t kAccepted = 2;
  static constexpr std::uint8_t kWaitingForArrival = 3;
  static constexpr std::uint8_t kArrived = 4;
  // How long a request waits for its acceptance, and the map for its data.
  static constexpr std::uint32_t kRequestWaitMs = 2000;
  static constexpr std::uint32_t kMapWaitMs = 2000;
  // The longest the arrival waits for a screen transition to end.
  static constexpr std::uint32_t kSettleLimitMs = 5001;

  static TravelManager& instance();

  // Game messages 0x0EA03203/0x0EA03207 and 0x0EA03205.
  void set_destinations(const std::uint8_t* bytes, std::size_t length);
  void show_travel_refusal(const std::uint8_t* bytes, std::size_t length);
  // The start of a recall-like map switch that the server confirms with
  // notification 3065; the server is asked by whoever calls this.
  void begin_request();
  // Notification 3065: a requested travel goes ahead.
  void accept();
  void cancel_request();
  // The map loader, once a map has loaded while the travel waited for it.
  void map_arrived();
  // Once per frame.
  void update();
  // The start of every game screen.
  void reset();

  // Names the world code uses: the flag, and map enter as the map loader sees it.
  bool in_progress() const { return travel_in_progress; }
  void on_map_enter() { travel_in_progress = false; map_arrived(); }

  std::int32_t destination_count = 0;
  std::array<travel::TravelDestination, travel::kMaxDestinations> destinations{};
  bool travel_in_progress = false;
  // The crusade teleport point; x -1: none.
  std::int32_t target_x = -1;
  std::int32_t target_y = -1;
  std::string target_map;
  std::uint8_t state = kIdle;
  // 0..1: the frame is covered by black at this opacity.
  float fade = 0.0f;
  // The clock when the state was entered.
  std::uint32_t state_ms = 0;
  // The map of the player's marked position.
  std::string marked_map;

 private:
  TravelManager() = default;
  void finish_arrival();
};
