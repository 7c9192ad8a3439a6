// The one auction house model of the running game, bound to its `CGame`, so
// notifications reach it whether or not the window is open.
#pragma once

#include "client/windows/commerce/auction/auction_model.h"

class CGame;

auction::AuctionHouseModel& auction_house_model(CGame& game);
