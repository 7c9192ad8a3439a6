// No mount is remembered yet: the mounts file is not read, so every
// character enters on foot.
#include "client/windows/mounts/mount_names.h"

int mount_id_by_name(const std::string&) { return 0; }
