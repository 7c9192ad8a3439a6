// The tile and object sheets of the three tile stages, as data alone, so
// the tools that lay out maps with the client's sprite keys link no loader.
#include <array>

#include "client/core/loading/stages_tiles.h"

namespace qm::loading {

namespace {

// Each row covers `first` to first + count - 1. The trees take 100 to 145 and their shadows 150 to
// 195, so a shadow's key is its tree's key plus 50; move or extend the two rows together.
constexpr std::array<StageSet, 7> kA{{
    {"tiles/sinside1", 70, 27, false},
    {"objects/trees1", 100, 46, true},
    {"objects/treeshadows", 150, 46, true},
    {"objects/objects1", 200, 10, true},
    {"objects/objects2", 211, 5, true},
    {"objects/objects3", 216, 4, true},
    {"objects/objects4", 220, 2, true},
}};

// Row order matters here: objects5 covers 230 to 238 and objects6 begins at 238, so that key
// belongs to both rows and objects6 is loaded second.
constexpr std::array<StageSet, 15> kB{{
    {"tiles/tile223-225", 223, 3, true},       {"tiles/tile226-229", 226, 4, true},
    {"objects/objects5", 230, 9, true},        {"objects/objects6", 238, 4, true},
    {"objects/objects7", 242, 7, true},        {"tiles/maptiles2", 300, 15, true},
    {"tiles/maptiles4", 320, 10, true},        {"tiles/maptiles5", 330, 19, true},
    {"tiles/maptiles6", 349, 4, true},         {"tiles/maptiles353-361", 353, 9, true},
    {"tiles/tile363-366", 363, 4, true},       {"tiles/tile367-367", 367, 1, true},
    {"tiles/tile370-381", 370, 12, true},      {"tiles/tile382-387", 382, 6, true},
    {"tiles/tile388-402", 388, 15, true},
}};

// The htile row repeats the 16 numbers of tile406-421 with 10000 added, so tile 406 pairs with
// 10406. Books is the one row with a colour key, applied to keys 550 to 555 after they load.
constexpr std::array<StageSet, 15> kC{{
    {"tiles/tile403-405", 403, 3, true},     {"tiles/tile406-421", 406, 16, true},
    {"tiles/htile406-421", 10406, 16, true}, {"tiles/tile422-429", 422, 8, true},
    {"tiles/tile430-443", 430, 14, true},    {"tiles/tile444-444", 444, 1, true},
    {"tiles/tile445-461", 445, 17, true},    {"tiles/tile462-473", 462, 12, true},
    {"tiles/tile474-478", 474, 5, true},     {"tiles/tile479-488", 479, 10, true},
    {"tiles/tile489-522", 489, 34, true},    {"tiles/tile523-530", 523, 8, true},
    {"tiles/tile531-540", 531, 10, true},    {"tiles/tile541-545", 541, 5, true},
    {"objects/Books", 550, 6, true, true, {119, 103, 103}},
}};

}  // namespace

// The spans only view the arrays above, which have static storage, so they can be kept and copied
// freely.
const std::span<const StageSet> kTileSetsA{kA};
const std::span<const StageSet> kTileSetsB{kB};
const std::span<const StageSet> kTileSetsC{kC};

}  // namespace qm::loading
