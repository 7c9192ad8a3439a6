// The texts players see from the launch, the beta login, the invites and the
// settings hand-over, in one place.
#pragma once

namespace qm::launcher::texts {

// Holds the launcher's player-visible strings as inline constexpr arrays, so the sources that
// include them share one copy and no start-up code runs. Some are fragments meant to lead or
// follow other text, so their line breaks are part of the content.
inline constexpr char kBoxCaption[] = "Launcher";
inline constexpr char kGameNotFound[] = "Game executable not found:\n";
inline constexpr char kBetaClientMissing[] =
    "\n\nBeta client binary missing. Reabri el launcher para que el auto-update lo baje.";
inline constexpr char kLaunchFailed[] = "Failed to launch game.";
inline constexpr char kUpdatedLauncherWouldNotStart[] =
    "The updated Launcher could not be started. The current version is kept.";
inline constexpr char kRestartFailed[] = "The Launcher could not be restarted.";
inline constexpr char kLaunchNotStarted[] = "The game was not started: the update did not finish.";

// beta_login sends these three as the reason in a JSON event that is built without escaping, so
// they must stay free of quotes and backslashes.
inline constexpr char kBetaInvalid[] = "Invalid credentials";
inline constexpr char kBetaServerError[] = "Beta server error";
inline constexpr char kBetaOffline[] = "Cannot reach beta server (offline?)";

inline constexpr char kInviteToastTitle[] = "Quellmark Oathmere - Notification !";
inline constexpr char kInviteApprovedText[] = "You have been approved for the Test. You can now enter the game.";
inline constexpr char kInviteDeclinedText[] = "Your request to join the Test was declined.";

inline constexpr char kSettingsHeader[] =
    "# Quellmark Oathmere game settings \u2014 written by launcher, read by client.";

}  // namespace qm::launcher::texts
