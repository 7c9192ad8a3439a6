// The built-in key of enciphered archives and data packs. The client reads
// with it and the Launcher writes with it, so it lives here once; both let a
// setting replace it.
#pragma once

namespace qm::common {

inline constexpr char kDefaultAssetKeyHex[] =
    "f5792b6db979379e6bcaeb8535aeb2c22febd427b16756166c64a2d3c54670fd";

}  // namespace qm::common
