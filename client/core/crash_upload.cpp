// Posts crash reports; the build passes cpp-httplib's switches (TLS,
// compression) so its header matches the system library.
#include "client/core/crash_upload.h"

#include <httplib.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "client/base/logger.h"
#include "client/core/crash_reporter.h"

namespace qm::client {
namespace {

// Turns an address text into its parts and posts JSON reports to it, either one given report or
// the files waiting in a folder. Both senders parse the address first and then go through
// post_report, whose three-way result tells the folder loop whether to delete a file, leave it or
// stop. The background entry takes its folder and address from the crash reporter's settings and
// runs the folder pass on a detached thread. Failures end up as log lines and return values.
constexpr char kUserAgent[] = "QuellmarkOathmereCrashReporter/1.0";
// A stored report is at most a few hundred kilobytes; anything far larger is
// not one of ours.
constexpr std::uintmax_t kMaxStoredReport = 4u << 20;

void log_line(int level, const std::string& text) { qm::logger::write(0, level, "[CRASH] " + text); }

// Refused means an HTTP answer outside 200 to 299; unreachable means no answer at all. The folder
// loop goes on after the first and stops after the second.
enum class SendResult { accepted, refused, unreachable };

SendResult post_report(const CrashReportUrl& target, const std::string& json) {
  // SSLClient derives from ClientImpl, so one base pointer lets both kinds share the timeouts and
  // the post below.
  std::unique_ptr<httplib::ClientImpl> client;
  if (target.secure) {
    auto tls = std::make_unique<httplib::SSLClient>(target.host, target.port);
    // A certificate that fails the check yields no response, so the report counts as unreachable
    // and a stored file stays.
    tls->enable_server_certificate_verification(true);
    client = std::move(tls);
  } else {
    client = std::make_unique<httplib::ClientImpl>(target.host, target.port);
  }
  // Seconds, then microseconds. The limits apply to connecting and to single reads and writes, not
  // to the whole exchange.
  client->set_connection_timeout(5, 0);
  client->set_read_timeout(15, 0);
  client->set_write_timeout(15, 0);
  const httplib::Headers headers{{"User-Agent", kUserAgent}};
  const httplib::Result result = client->Post(target.path, headers, json, "application/json");
  if (!result) {
    log_line(qm::logger::warn, "no se pudo enviar el informe a " + target.host + ": " +
                                   httplib::to_string(result.error()));
    return SendResult::unreachable;
  }
  if (result->status < 200 || result->status > 299) {
    log_line(qm::logger::warn, "el servidor rechazo el informe con estado " + std::to_string(result->status));
    return SendResult::refused;
  }
  return SendResult::accepted;
}

}  // namespace

CrashReportUrl parse_crash_report_url(std::string_view url) {
  CrashReportUrl out;
  out.port = 80;
  if (url.rfind("https://", 0) == 0) {
    out.secure = true;
    out.port = 443;
    url.remove_prefix(8);
  } else if (url.rfind("http://", 0) == 0) {
    url.remove_prefix(7);
  }
  // For "host:8080/in" the slash is at 9, so the host part is "host:8080" and the path "/in".
  const std::size_t slash = url.find('/');
  std::string_view host = url.substr(0, slash);
  out.path = slash == std::string_view::npos ? "/" : std::string(url.substr(slash));
  if (const std::size_t colon = host.find(':'); colon != std::string_view::npos) {
    const std::string_view digits = host.substr(colon + 1);
    host = host.substr(0, colon);
    // Five digits at most keep stoi within int, so it cannot throw; 99999 gets through here and
    // fails the range check below. Either early return leaves valid false and host empty.
    if (digits.empty() || digits.size() > 5 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      return out;
    }
    out.port = std::stoi(std::string(digits));
    if (out.port < 1 || out.port > 65535) return out;
  }
  out.host = std::string(host);
  out.valid = !out.host.empty();
  return out;
}

bool upload_crash_report(const std::string& url, const std::string& json) {
  const CrashReportUrl target = parse_crash_report_url(url);
  if (!target.valid) {
    log_line(qm::logger::error, "direccion de informes no valida: " + url);
    return false;
  }
  return post_report(target, json) == SendResult::accepted;
}

int send_pending_crash_reports(const std::filesystem::path& folder, const std::string& url) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return 0;
  const CrashReportUrl target = parse_crash_report_url(url);
  if (!target.valid) {
    log_line(qm::logger::error, "direccion de informes no valida: " + url);
    return 0;
  }
  // The paths are collected first, so deleting files does not change a directory still being
  // walked.
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file(ec) && name.rfind("crash_", 0) == 0 && entry.path().extension() == ".json") {
      files.push_back(entry.path());
    }
  }
  // Directory order is unspecified; sorting makes the sending order follow the file names.
  std::sort(files.begin(), files.end());
  int delivered = 0;
  for (const auto& file : files) {
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    // Checked before the buffer is allocated, so an oversized file costs no memory. Skipped files
    // stay in the folder.
    if (ec || size > kMaxStoredReport) {
      log_line(qm::logger::error, "informe guardado ilegible o demasiado grande: " + file.string());
      continue;
    }
    std::ifstream in(file, std::ios::binary);
    std::string json(static_cast<std::size_t>(size), '\0');
    if (!in.read(json.data(), static_cast<std::streamsize>(json.size()))) {
      log_line(qm::logger::error, "no se pudo leer el informe guardado " + file.string());
      continue;
    }
    const SendResult result = post_report(target, json);
    // Another try could wait out the timeouts again, so the remaining files are left for a later
    // call.
    if (result == SendResult::unreachable) break;
    if (result == SendResult::refused) continue;
    // Counted before the delete: the result is the number of accepted posts, even if a file could
    // not be removed.
    ++delivered;
    if (!std::filesystem::remove(file, ec)) {
      log_line(qm::logger::warn, "informe enviado pero no borrado: " + file.string());
    }
  }
  if (delivered > 0) log_line(qm::logger::log, "informes de fallos enviados: " + std::to_string(delivered));
  return delivered;
}

bool send_pending_crash_reports_in_background() {
  std::string url = crash_report_url();
  if (url.empty()) return false;
  // The detached thread can outlive this call, so it owns its copies of the folder and address.
  // True means the thread was started, not that a report arrived.
  std::thread([folder = crash_pending_folder(), url = std::move(url)] {
    send_pending_crash_reports(folder, url);
  }).detach();
  return true;
}

}  // namespace qm::client
