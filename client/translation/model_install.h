// Fetches and installs a translation model for one language pair into the
// translator's model folder, from the model list the settings name.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

#include "client/translation/chat_languages.h"

namespace chat_translator {

// True once a model for the pair is installed (now, before, or by another
// client during the move). False otherwise: the failure was logged and told
// to the chat, except when no list is set or it offers nothing for the pair.
bool install_model(lang source, lang target);

// Where the model list is downloaded from (the setting
// translation.modelListUrl); empty means no downloads at all.
void set_model_list_url(std::string url);
std::string model_list_url();

// The translator's model folder; empty when APPDATA holds no usable value.
std::filesystem::path models_dir();

// Logs the failure and tells the chat: the download line when `download` is
// set, else the install line. Returns false.
bool report_install_failure(lang source, lang target, bool download, const char* reason);

// "esen.mozilla" and ".esen.mozilla.<pid>.part" inside the model folder.
std::string final_folder_name(lang source, lang target);
std::string temporary_folder_name(lang source, lang target);

// A file may take this long to arrive before the download counts as cut.
inline constexpr std::chrono::minutes kMaxFileDownload{10};
// The model list may take this long to arrive before it counts as too slow.
inline constexpr std::chrono::seconds kMaxListDownload{30};
// 4 MiB, as announced by Content-Length and as received: a real list is some
// hundred kilobytes, and the cap of the model files would let a list alone
// hold gigabytes once parsed.
inline constexpr std::size_t kMaxModelListBytes = 4194304;
inline constexpr int kMoveAttempts = 10;
inline constexpr std::chrono::milliseconds kMoveRetryPause{200};

// Tests replace the pause between move attempts; an empty one restores the
// real sleep.
void set_install_sleep(std::function<void(std::chrono::milliseconds)> sleep);
// Tests replace the folder move (a rename); an empty one restores
// std::filesystem::rename.
using FolderRename = std::function<void(const std::filesystem::path&, const std::filesystem::path&, std::error_code&)>;
void set_folder_rename(FolderRename rename);
// Forgets the list kept for the run (tests).
void forget_model_list();
// Tests shorten the list's deadline so a stalled server needs no 30 s wait;
// 0 restores kMaxListDownload.
void set_list_deadline_for_tests(std::chrono::milliseconds deadline);

}  // namespace chat_translator
