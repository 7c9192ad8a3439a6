// Which of the two install layouts the game folder uses: the flat old one, or
// the new one with "graphics", "media" and "system" folders.
#pragma once

namespace qm::shared::data {

// True when the working folder holds "graphics", "media" and "system".
// Computed on the first call and kept.
bool is_packaged_layout();

// Forgets the kept answer so the next call looks again (tests).
void reset_packaged_layout_cache();

}  // namespace qm::shared::data
