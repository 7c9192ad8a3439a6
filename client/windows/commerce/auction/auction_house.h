// The one auction house model of the running game, bound to its `CGame`, so
// notifications reach it whether or not the window is open.
#pragma once

#include "client/windows/commerce/auction/auction_model.h"

class CGame;

auction::AuctionHouseModel& auction_house_model(CGame& game);
// A fresh model for a new stay in the world: nothing of another character's
// (or another game's) market, offers or purchases is kept.
void reset_auction_house_model(CGame& game);
