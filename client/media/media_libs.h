// Whether the media library (video and audio codecs) can be used: decided
// once per process, on first use, by loading it from the client's library
// folder and then from the system.
#pragma once

namespace qm::client::media_libs {

bool available();
// For tests: while on, the libraries count as missing.
void simulate_missing(bool on);

}  // namespace qm::client::media_libs
