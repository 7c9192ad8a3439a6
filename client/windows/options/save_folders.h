// The client's save folders for screenshots and videos.
#pragma once

// Creates "save/Screenshots" and "save/Videos" under the client's folder when missing.
void ensure_save_folders();
