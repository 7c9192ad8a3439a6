// The status texts an update run shows on the page, in one place.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace qm::launcher::texts {

inline constexpr char kChecking[] = "Checking for updates...";
inline constexpr char kOffline[] = "Offline: %s";
inline constexpr char kSignatureMissing[] = "Update blocked: missing or malformed manifest signature.";
inline constexpr char kSignatureInvalid[] =
    "Update blocked: manifest signature is INVALID (tampered or wrong key).";
inline constexpr char kBodyTooLarge[] = "Response too large";
inline constexpr char kTransferTooSlow[] = "Transfer too slow";
inline constexpr char kInvalidManifest[] = "Invalid manifest from server.";
inline constexpr char kCheckingFile[] = "Checking %s (%d/%d)";
inline constexpr char kDownloadedRestart[] =
    "Update downloaded (v%d.%d.%d) - restart launcher to apply";
inline constexpr char kAllUpToDate[] = "All files up to date (v%d.%d.%d)";
inline constexpr char kDownloading[] = "Downloading %s (%d/%d)";
inline constexpr char kDownloadFailed[] = "Download failed. Check your connection.";
inline constexpr char kVerificationFailed[] = "File verification failed.";
inline constexpr char kApplying[] = "Applying update...";
inline constexpr char kInUse[] =
    "%d file(s) were in use and will finish updating on next launch (e.g. %s).";
inline constexpr char kUpdatedRestart[] = "Updated to v%d.%d.%d \u2014 restart launcher to apply";
inline constexpr char kUpdated[] = "Updated to v%d.%d.%d";

// The line the run adds to the migration log when it enciphered or renamed files.
inline constexpr char kEncryptedLogLine[] = "cifrados en la PC (sin bajar): %d, renombrados a .vrndata: %d\n";

}  // namespace qm::launcher::texts

namespace qm::launcher {

// The page has always been given texts cut to fixed buffer sizes.
template <typename... Args>
std::string cut_format(size_t buffer, const char* fmt, Args... args) {
  std::vector<char> out(buffer, '\0');
  std::snprintf(out.data(), out.size(), fmt, args...);
  return std::string(out.data());
}

}  // namespace qm::launcher
