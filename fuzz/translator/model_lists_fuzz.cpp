// Arbitrary bytes as a repository list and as a model description: parsed as
// the model inventory parses downloaded lists and model_info.json files.
#include <QJsonDocument>
#include <QJsonObject>
#include <cstddef>
#include <cstdint>

#include "fuzz_translator_setup.h"
#include "jsonguard.h"
#include "modelmanager.h"
#include "settings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gm_fuzz::set_up_translator();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Settings settings;
  static ModelManager manager(nullptr, &settings);
  const QByteArray input(reinterpret_cast<const char*>(data), static_cast<int>(size));
  QString why;
  const QJsonDocument document = parseJsonDocument(input, &why);
  manager.parseRepositoryJson(document, QStringLiteral("http://127.0.0.1/models.json"));
  for (const Model& model : manager.getRemoteModels()) (void)model.id();
  for (auto kind : {ModelManager::ModelKind::Local, ModelManager::ModelKind::Remote}) {
    const auto model = manager.parseModelInfo(document.object(), kind, &why);
    if (model) (void)model->outdated();
  }
  return 0;
}
