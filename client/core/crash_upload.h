// Sending crash reports: one report by HTTP POST, and the reports stored by
// earlier runs at start-up.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace qm::client {

struct CrashReportUrl {
  bool valid = false;
  bool secure = false;
  std::string host;
  int port = 0;
  std::string path;
};

// "https://" means TLS on 443, "http://" or no scheme plain on 80; a port
// after a colon in the host part replaces the default; no path posts to "/".
CrashReportUrl parse_crash_report_url(std::string_view url);

// True only when the endpoint answered with a 2xx status.
bool upload_crash_report(const std::string& url, const std::string& json);

// Sends each stored report and deletes the ones the endpoint accepted; stops
// at the first that cannot reach it. Returns how many were delivered.
int send_pending_crash_reports(const std::filesystem::path& folder, const std::string& url);

// The same for the pending folder and the report URL, on a thread of its own
// so that start-up does not wait for the network; false, and nothing sent,
// while no URL is set.
bool send_pending_crash_reports_in_background();

}  // namespace qm::client
