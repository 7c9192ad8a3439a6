// libjpeg's error manager for the client: the library's default handler ends
// the process, this one jumps back to the caller's setjmp with the message.
#pragma once

#include <csetjmp>
#include <cstdio>

extern "C" {
#include <jpeglib.h>
}

namespace qm::shared::image {

struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf back;
  char message[JMSG_LENGTH_MAX];
};

// Fills `error` and returns its manager for the struct's `err`. Messages are
// kept, not printed: the caller decides what reaches the log.
jpeg_error_mgr* install_jpeg_error(JpegError& error);

}  // namespace qm::shared::image
