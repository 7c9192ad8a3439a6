// What the patch notes show the player and write to the log.
#pragma once

namespace patch_notes_text {

inline constexpr const char* kPath = "CONTENTS/patch_notes.json";
inline constexpr const char* kMissing = "[PatchNotes] no encuentro '{}': viaja como asset (publicarlo con el exe)";
inline constexpr const char* kBroken = "[PatchNotes] '{}' esta roto: {}";

inline constexpr const char* kTitle = "Patch Notes";
inline constexpr const char* kVersions = "Versions";
inline constexpr const char* kNew = "New";
inline constexpr const char* kHeading = "Quellmark Oathmere \xE2\x80\x94 Patch Notes {}";
inline constexpr const char* kSubtitle = "{}  \xC2\xB7  {}";
inline constexpr const char* kEmpty = "No patch notes yet.";

}  // namespace patch_notes_text
