// The release notes the client ships: read once per process, compared with
// the version the player last looked at, and opened by themselves once after
// entering the game when newer.
#pragma once

#include <string>
#include <vector>

class CGame;
class DialogManager;

struct PatchSection {
  std::string title;
  std::vector<std::string> items;
};

struct PatchEntry {
  std::string ver;
  std::string date;
  std::string title;
  std::vector<PatchSection> sections;
};

using PatchNotes = std::vector<PatchEntry>;

// Newest first. Loaded on the first call; later calls return the same list,
// so a changed file is only read again by a new process. Main thread only.
const PatchNotes& patch_notes_list();
// True when the newest version differs from the settings' patchNotesSeen.
bool patch_notes_has_unseen();
// At entry, when the windows are made: the turns after the notes wait for
// their check from then on, however late the first frame comes.
void patch_notes_expect_autoshow(DialogManager& dialogs);
// Once per rendered frame of the game screen.
void patch_notes_autoshow_tick(CGame& game);
// Closes the patch notes window when open, else opens it.
void patch_notes_toggle(CGame& game);
// Called when the window opens: the newest version counts as seen from now.
void patch_notes_mark_seen();
// Back to a fresh process's state: nothing loaded, the automatic check not
// yet run. Tests begin each case here.
void patch_notes_forget();
