// What the sound service writes to the client log, in one place so a reader
// of the log can find the code and a test can compare the lines.
#pragma once

#include <string>

namespace qm::client::audio_log {

inline constexpr char kNoArchive[] = "[audio] falta sounds.vrn — el cliente arranca sin efectos de sonido";

// No output opened: the game goes on silent, and the log says it is the
// device, not the archive.
inline constexpr char kNoOutput[] = "[audio] no se pudo abrir ninguna salida de sonido — el cliente sigue sin sonido";

inline std::string device_opened(const std::string& device) {
  return "[audio] dispositivo de salida abierto: '" + device + "'";
}

// How many sounds of each bank came out of the archive, so a silent bank
// shows in the log rather than only by ear.
inline std::string banks_loaded(const std::string& archive, int characters, int monsters, int effects) {
  return "[audio] sonidos cargados de '" + archive + "' — " + std::to_string(characters) + " de personaje, " +
         std::to_string(monsters) + " de monstruo, " + std::to_string(effects) + " de efecto";
}

}  // namespace qm::client::audio_log
