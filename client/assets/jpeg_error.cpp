/*
 * Routes libjpeg's fatal errors to a longjmp back to the caller's setjmp, with the formatted text
 * left in the caller's JpegError, and silences the library's printing.
 */
#include "client/assets/jpeg_error.h"

namespace qm::shared::image {
namespace {

[[noreturn]] void on_jpeg_error(j_common_ptr info) {
  // The cast works because manager is the first member of JpegError.
  auto* error = reinterpret_cast<JpegError*>(info->err);
  info->err->format_message(info, error->message);
  std::longjmp(error->back, 1);
}

void no_message(j_common_ptr) {}

}  // namespace

jpeg_error_mgr* install_jpeg_error(JpegError& error) {
  jpeg_error_mgr* manager = jpeg_std_error(&error.manager);
  manager->error_exit = on_jpeg_error;
  manager->output_message = no_message;
  error.message[0] = '\0';
  return manager;
}

}  // namespace qm::shared::image
