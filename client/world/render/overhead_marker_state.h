// What the markers over objects' heads read: the game's party health
// tables, guild war and current target, and the screen's target marks.
#pragma once

struct OverheadMarkerState {};

struct ScreenTargetMarkerState {};
