// Binds the auction house model to the game: the session sends its commands,
// the local player gives its tile, name and balances.
#include "client/windows/commerce/auction/auction_house.h"

#include <memory>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/windows/items/item.h"
#include "client/world/notify/party_notices.h"
#include "client/world/player/player_record.h"

namespace {

constexpr std::int16_t kGoldItemId = 90;

class GameAuctionHost final : public auction::AuctionHost {
 public:
  explicit GameAuctionHost(CGame& game) : game_(game) {}

  void send(const std::uint8_t* bytes, std::size_t length) override { game_.send_message(bytes, length); }
  std::int16_t tile_x() const override { return game_.player != nullptr ? game_.player->tile_x : 0; }
  std::int16_t tile_y() const override { return game_.player != nullptr ? game_.player->tile_y : 0; }
  bool is_own_name(const std::string& name) const override {
    return !name.empty() && ::is_own_name(game_, name);
  }
  std::int64_t now_ms() const override { return qm::shared::get_time_ms(); }
  std::int64_t gold_held() const override {
    if (game_.player == nullptr) return 0;
    std::uint64_t sum = 0;
    for (const auto& item : game_.player->inventory) {
      if (item == nullptr || item->id != kGoldItemId) continue;
      // Stop adding once past the cap, so a forged count cannot wrap the sum.
      sum += std::min<std::uint64_t>(item->count, auction::kMostGold);
      if (sum >= static_cast<std::uint64_t>(auction::kMostGold)) return auction::kMostGold;
    }
    return static_cast<std::int64_t>(sum);
  }
  std::int64_t contribution_held() const override {
    return game_.player != nullptr ? game_.player->contribution : 0;
  }
  // A negative balance off the wire is no amount: shown as unknown.
  std::int64_t coins_held() const override { return game_.coin_balance < 0 ? -1 : game_.coin_balance; }

  CGame& game() const { return game_; }

 private:
  CGame& game_;
};

struct Holder {
  std::unique_ptr<GameAuctionHost> host;
  std::unique_ptr<auction::AuctionHouseModel> model;
};

Holder& holder() {
  static Holder kept;
  return kept;
}

void rebuild(CGame& game) {
  Holder& h = holder();
  h.model.reset();
  h.host = std::make_unique<GameAuctionHost>(game);
  h.model = std::make_unique<auction::AuctionHouseModel>(*h.host);
}

}  // namespace

auction::AuctionHouseModel& auction_house_model(CGame& game) {
  Holder& h = holder();
  if (h.host == nullptr || &h.host->game() != &game) rebuild(game);
  return *h.model;
}

// Windows hold the model by reference, so a stay in the world clears it in
// place.
void reset_auction_house_model(CGame& game) { auction_house_model(game).reset(); }
