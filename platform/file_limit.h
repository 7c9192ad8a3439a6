// Limit on the files a process may hold open.
#pragma once

namespace platform {

// Raises the soft open-file limit to at least `count`; false when the system refuses.
bool raise_open_file_limit(int count);

}  // namespace platform
