// Message boxes as stderr lines: the client has no toolkit to draw a dialog with.
#include "platform/message_box.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace platform {
namespace {

std::mutex g_sink_mutex;
MessageBoxSink g_sink;

const char* icon_tag(MessageBoxIcon icon) {
  switch (icon) {
    case MessageBoxIcon::warning: return "warning";
    case MessageBoxIcon::error: return "error";
    case MessageBoxIcon::information: return "information";
    case MessageBoxIcon::none: break;
  }
  return "message";
}

}  // namespace

int message_box(std::string_view caption, std::string_view text, MessageBoxIcon icon) {
  std::fprintf(stderr, "[%s] %.*s: %.*s\n", icon_tag(icon), static_cast<int>(caption.size()),
               caption.data(), static_cast<int>(text.size()), text.data());
  std::fflush(stderr);
  MessageBoxSink sink;
  {
    std::lock_guard lock(g_sink_mutex);
    sink = g_sink;
  }
  if (sink) sink(caption, text);
  return 1;
}

void set_message_box_sink(MessageBoxSink sink) {
  std::lock_guard lock(g_sink_mutex);
  g_sink = std::move(sink);
}

}  // namespace platform
