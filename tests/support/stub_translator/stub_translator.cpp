// A stand-in translator for the client's tests: speaks the translator's
// length-prefixed JSON framing on standard input and output and does what a
// script says, step by step. The script is a JSON array in the file named by
// QM_STUB_TRANSLATOR_SCRIPT; every request it reads is appended, one line
// each, to QM_STUB_TRANSLATOR_LOG when that is set.
//
// Steps (objects with one member):
//   {"read": true}          read one request; "$id" below is its id
//   {"await": true}         read one frame the test sends to pace the stub
//   {"send": VALUE}         one frame; an "id" of "$id" becomes the request's
//   {"reply_file": PATH}    the object in PATH as one frame, with "id" set
//   {"length": N}           only a 4-byte length
//   {"raw": TEXT}           bytes as they stand
//   {"padded": {"length": N, "value": VALUE}}  VALUE padded with blanks to N
//   {"sleep_ms": N}         {"exit": CODE}      {"close_stdout": true}
//   {"env": [NAME, PATH]}   the variable's value (or "<unset>") into PATH
//   {"fds": PATH}           the open fds, one per line    {"cwd": PATH}
//   {"args": PATH}          the arguments after the program, one per line
//   {"repeat": true}        back to the first step
// After the last step the stub waits for its input to close.
#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

namespace {

using nlohmann::json;

bool read_exact(void* buffer, std::size_t n) {
  auto* p = static_cast<char*>(buffer);
  while (n > 0) {
    const ssize_t got = ::read(STDIN_FILENO, p, n);
    if (got <= 0) return false;
    p += got;
    n -= static_cast<std::size_t>(got);
  }
  return true;
}

bool write_all(const std::string& bytes) {
  const char* p = bytes.data();
  std::size_t n = bytes.size();
  while (n > 0) {
    const ssize_t put = ::write(STDOUT_FILENO, p, n);
    if (put <= 0) return false;
    p += put;
    n -= static_cast<std::size_t>(put);
  }
  return true;
}

std::string length_bytes(std::uint32_t n) {
  std::string out;
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((n >> shift) & 0xFF));
  return out;
}

bool read_frame(std::string& body) {
  unsigned char len[4];
  if (!read_exact(len, 4)) return false;
  const std::uint32_t n = len[0] | len[1] << 8 | len[2] << 16 | static_cast<std::uint32_t>(len[3]) << 24;
  body.assign(n, '\0');
  return read_exact(body.data(), n);
}

void wait_for_eof() {
  char buffer[256];
  while (::read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
  }
  std::exit(0);
}

json with_id(json value, int id) {
  if (value.is_object() && value.contains("id") && value["id"] == "$id") value["id"] = id;
  return value;
}

std::string text_of(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
  const char* script_path = std::getenv("QM_STUB_TRANSLATOR_SCRIPT");
  const char* log_path = std::getenv("QM_STUB_TRANSLATOR_LOG");
  if (script_path == nullptr) return 2;
  const json script = json::parse(text_of(script_path), nullptr, false);
  if (!script.is_array()) return 2;
  int id = -1;
  for (std::size_t i = 0; i < script.size(); ++i) {
    const json& step = script[i];
    if (!step.is_object() || step.empty()) return 2;
    const std::string kind = step.begin().key();
    const json& arg = step.begin().value();
    if (kind == "read") {
      std::string body;
      if (!read_frame(body)) return 0;
      if (log_path != nullptr) std::ofstream(log_path, std::ios::app | std::ios::binary) << body << '\n';
      const json request = json::parse(body, nullptr, false);
      id = request.is_object() && request.contains("id") && request["id"].is_number_integer() ? request["id"].get<int>() : -1;
    } else if (kind == "await") {
      std::string body;
      if (!read_frame(body)) return 0;
    } else if (kind == "send" || kind == "reply_file") {
      const json value = kind == "send" ? with_id(arg, id)
                                        : with_id(json::parse(text_of(arg.get<std::string>().c_str())), id);
      json sent = value;
      if (kind == "reply_file" && sent.is_object()) sent["id"] = id;
      const std::string body = sent.dump();
      write_all(length_bytes(static_cast<std::uint32_t>(body.size())) + body);
    } else if (kind == "length") {
      write_all(length_bytes(arg.get<std::uint32_t>()));
    } else if (kind == "raw") {
      write_all(arg.get<std::string>());
    } else if (kind == "padded") {
      const auto n = arg["length"].get<std::uint32_t>();
      std::string body = with_id(arg["value"], id).dump();
      body.resize(n, ' ');
      write_all(length_bytes(n) + body);
    } else if (kind == "sleep_ms") {
      std::this_thread::sleep_for(std::chrono::milliseconds(arg.get<int>()));
    } else if (kind == "exit") {
      return arg.get<int>();
    } else if (kind == "close_stdout") {
      ::close(STDOUT_FILENO);
    } else if (kind == "env") {
      const char* value = std::getenv(arg[0].get<std::string>().c_str());
      std::ofstream(arg[1].get<std::string>(), std::ios::binary) << (value != nullptr ? value : "<unset>");
    } else if (kind == "fds") {
      // Listed before the report file is opened, so it is not among them.
      std::string names;
      DIR* dir = ::opendir("/proc/self/fd");
      const int own = dir != nullptr ? ::dirfd(dir) : -1;
      for (dirent* e = dir != nullptr ? ::readdir(dir) : nullptr; e != nullptr; e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == ".." || std::atoi(name.c_str()) == own) continue;
        names += name + '\n';
      }
      if (dir != nullptr) ::closedir(dir);
      std::ofstream(arg.get<std::string>(), std::ios::binary) << names;
    } else if (kind == "cwd") {
      char buffer[4096];
      std::ofstream(arg.get<std::string>(), std::ios::binary) << (::getcwd(buffer, sizeof buffer) ? buffer : "");
    } else if (kind == "args") {
      std::ofstream out(arg.get<std::string>(), std::ios::binary);
      for (int a = 1; a < argc; ++a) out << argv[a] << '\n';
    } else if (kind == "repeat") {
      i = static_cast<std::size_t>(-1);
    } else {
      return 2;
    }
  }
  wait_for_eof();
}
