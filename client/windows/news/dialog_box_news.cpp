// The news window's reading of the server's reply, its detail layout, the
// login marker and the request each opening sends.
#include "client/windows/news/dialog_box_news.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "client/assets/install_layout.h"
#include "client/base/logger.h"
#include "client/net/map_enter.h"
#include "client/net/news_contents.h"

namespace {

// Headings are drawn from x + 10 and item text from x + 24, so both widths end at x + 346, just
// short of the scroll strip that on_press() tests from x + 348. Change them together with those
// offsets.
constexpr int kHeadingWidth = 336;
constexpr int kItemWidth = 322;

// Only the first wrapped piece takes first_kind. That is how a long item gets a single dash, with
// its later lines drawn as continuations.
void add_wrapped(std::vector<NewsLine>& out, const std::string& text, int width, std::int32_t first_kind,
                 std::int32_t other_kind) {
  bool first = true;
  for (std::string& line : news_wrap_lines(text, width)) {
    out.push_back({std::move(line), first ? first_kind : other_kind});
    first = false;
  }
}

}  // namespace

DialogBox_News::DialogBox_News(CGame* owner) : IDialogBox(dialog_id::kNews, owner) {
  set_rect(220, 90, kWidth, kHeight);
}

bool DialogBox_News::on_enable(int, std::int64_t, int, const char*) {
  selected = -1;
  scroll = 0;
  opened_before = true;
  if (!hide_flag_loaded) load_hide_flag();
  // The view is already reset here, so both paths open on the top of the list; this one just skips
  // the request.
  if (holds_fresh_news) return true;
  std::uint8_t request[qm::shared::net::kNewsRequestSize] = {};
  qm::shared::net::make_news_request(request);
  send_message(request, sizeof request, true);
  return true;
}

void DialogBox_News::load(const char* text) {
  entries_.clear();
  // selected and scroll refer to the old entries, so they are dropped along with them.
  selected = -1;
  scroll = 0;
  entries_ = read_news_reply(text);
}

void DialogBox_News::load_hide_flag() {
  hide_on_login = qm::shared::net::news_hidden_at_login();
  hide_flag_loaded = true;
}

void DialogBox_News::save_hide_flag() {
  std::error_code ec;
  // This error isn't checked on its own: without the folder the open below fails and is logged
  // there.
  std::filesystem::create_directories(qm::shared::data::map_path_if_packaged("contents"), ec);
  if (hide_on_login) {
    std::ofstream out(qm::shared::data::map_path_if_packaged(qm::shared::net::kNewsHideMarkerPath), std::ios::binary | std::ios::trunc);
    out << "1";
    // A failed open also leaves the stream in a failed state, so this test covers opening as well
    // as writing.
    if (!out) qm::logger::write(0, qm::logger::warn, "[news] no se pudo escribir la marca de noticias");
  } else {
    // Removing a marker that doesn't exist is not an error and clears ec, so only a real failure
    // is logged.
    std::filesystem::remove(qm::shared::data::resolve_data_path(std::string(qm::shared::net::kNewsHideMarkerPath)), ec);
    if (ec) qm::logger::write(0, qm::logger::warn, "[news] no se pudo quitar la marca de noticias: " + ec.message());
  }
}

// Each element is one screen line, which is what the detail view scrolls by. If every text fits
// its width, an entry with a heading, a date, a summary and one section of two lines gives 11:
// heading, date, blank, summary, blank, then blank, title, item, blank, item, blank.
std::vector<NewsLine> DialogBox_News::layout_entry(const NewsEntry& entry) {
  std::vector<NewsLine> out;
  add_wrapped(out, news_heading(entry), kHeadingWidth, NewsLine::heading, NewsLine::heading);
  if (!entry.date.empty()) out.push_back({entry.date, NewsLine::date});
  if (!entry.summary.empty()) {
    out.push_back({"", NewsLine::blank});
    add_wrapped(out, entry.summary, kItemWidth, NewsLine::item, NewsLine::continuation);
    out.push_back({"", NewsLine::blank});
  }
  for (const NewsSection& section : entry.sections) {
    out.push_back({"", NewsLine::blank});
    add_wrapped(out, section.title, kHeadingWidth, NewsLine::section_title, NewsLine::section_title);
    for (const std::string& line : section.lines) {
      add_wrapped(out, line, kItemWidth, NewsLine::item, NewsLine::continuation);
      out.push_back({"", NewsLine::blank});
    }
  }
  return out;
}
