// Arbitrary bytes as a downloaded model archive, imported into a models folder
// on a memory file system; whatever was installed is removed again.
#include <sys/mman.h>
#include <unistd.h>

#include <QFile>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>

#include "fuzz_translator_setup.h"
#include "modelmanager.h"
#include "settings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gm_fuzz::set_up_translator();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Settings settings;
  static ModelManager manager(nullptr, &settings);
  const int fd = ::memfd_create("archive", MFD_CLOEXEC);
  if (fd < 0) std::terminate();
  std::size_t done = 0;
  while (done < size) {
    const ssize_t wrote = ::write(fd, data + done, size - done);
    if (wrote <= 0) std::terminate();
    done += static_cast<std::size_t>(wrote);
  }
  {
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly)) std::terminate();
    const auto model = manager.installModelArchive(&file, ModelMeta{}, QStringLiteral("fuzz.tar.gz"));
    if (model) manager.removeModel(*model);
  }
  ::close(fd);
  // Anything an import left behind would make later inputs behave differently.
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(manager.modelsPath().toStdString(), ignored))
    std::filesystem::remove_all(entry.path(), ignored);
  return 0;
}
