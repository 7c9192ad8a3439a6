// The translator program run as a hidden child in its native-messaging mode,
// and whole length-prefixed JSON frames over its standard input and output.
// Worker thread only.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/child_process.h"

namespace chat_translator {

// The one running translator: its process and the client's ends of its two
// pipes. Its own process group and a parent-death signal do what a job
// object does elsewhere: the translator never outlives the worker thread
// that started it, nor the client.
struct translator_process {
  platform::ChildProcess child;
};

translator_process& current_process();

// The running client's folder; empty when it cannot be found.
std::filesystem::path client_dir();
// client_dir() joined with "translator/Glossmill" as the install layout in
// force places it; empty without a client folder.
std::filesystem::path exe_path();

// The translator's own settings file (its per-user INI file).
std::filesystem::path translator_settings_file();
// Makes sure the translator's "cpu_cores" setting exists (1 when added);
// a value already there and every other setting stay as they are.
void ensure_cpu_cores();

// True when a translator runs afterwards. A running one is kept as it is;
// otherwise the settings are checked and a fresh one is started in its own
// folder with "-p", our environment less the launcher's start token.
bool start_process(const std::filesystem::path& exe);
// Ends the translator, if any, and forgets its pipes.
void stop_process();
// For tests and fuzzing: a peer on these pipes stands in for the translator.
void attach_pipes(int input_writer, int output_reader);

// The frame body for a message: compact JSON, characters beyond ASCII as
// UTF-8, invalid UTF-8 in strings replaced by U+FFFD.
std::string frame_body(const nlohmann::json& message);
// True when the whole frame (4-byte little-endian length, then the body) went
// out.
bool write_frame(const nlohmann::json& message);
// True when exactly `length` bytes were read before `deadline`. Bytes already
// waiting are taken even past it; a closed output or a cleared run flag
// fails at once.
bool read_frame(void* buffer, std::size_t length, std::chrono::steady_clock::time_point deadline);

// The reader's clock and its pause while nothing is waiting (by default the
// steady clock, and a wait of at most 5 ms for bytes). Tests put their own;
// empty members keep the defaults.
struct frame_timing {
  std::function<std::chrono::steady_clock::time_point()> now;
  std::function<void()> idle;
};
void set_frame_timing(frame_timing timing);
std::chrono::steady_clock::time_point frame_now();

}  // namespace chat_translator
