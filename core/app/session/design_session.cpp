#include "core/app/session/design_session.h"

#include "catalogue/sprache.h"
#include "core/app/model/anchor_types_to_str.h"
#include "core/app/model/notify_change_manager.h"
#include "core/app/session/calc_library_binding.h"
#include "core/app/session/class_registry.h"
#include "core/app/session/registry_utils.h"
#include "core/app/texts/language_resources.h"

namespace core {

namespace {

const catalogue::ISprachList* LanguagesOf(const TdmAnchor& aDataModule) {
  const auto reader = aDataModule.DuebelDBReader();
  return reader ? reader->Sprachen().get() : nullptr;
}

TdmAnchorOptions EnglishTexts() {
  TdmAnchorOptions options;
  options.LanguageDll = cDefaultLanguageLibrary;
  return options;
}

}  // namespace

std::string JoinedMessages(const std::vector<std::string>& aMessages) {
  std::string text;
  for (const std::string& message : aMessages) text += (text.empty() ? "" : "; ") + message;
  return text;
}

TDesignSession::TDesignSession(const platform::TProgramPaths& aPaths)
    : TDesignSession(aPaths, EnglishTexts()) {}

TDesignSession::TDesignSession(const platform::TProgramPaths& aPaths, TdmAnchorOptions aOptions)
    : FPaths(aPaths), FLibraries(std::make_shared<const TCalcLibraries>(aPaths.LibraryFolder())) {
  // A library that is missing or does not load is no reason to stop: its entries answer -1, so every
  // anchor it would have calculated stays not calculated, and the binding's messages say why.
  aOptions.DataDirectory = aPaths.DataFolder();
  aOptions.LibraryFolder = aPaths.LibraryFolder();
  FDataModule = std::make_unique<TdmAnchor>(aOptions);
  if (FDataModule->Terminated())
    throw EDesignRunError("The anchor catalogue in " + aPaths.DataFolder().string() +
                          " cannot be loaded: " + FDataModule->LoadError());
  // The display texts of names: a maker's substitute where the program registered one, so the window,
  // the report and dovetta-calc all name an anchor alike.
  FDataModule->SetToStr(TClassRegistry::Construct<TToStr>());
}

TDesignSession::~TDesignSession() = default;

const std::vector<std::string>& TDesignSession::LibraryMessages() const {
  return FLibraries->Messages();
}

catalogue::TSprache* TDesignSession::StoredLanguage() const {
  const catalogue::ISprachList* languages = LanguagesOf(*FDataModule);
  if (!languages || languages->Count() == 0) return nullptr;
  std::vector<std::int32_t> ids;
  for (std::size_t i = 0; i < languages->Count(); ++i) ids.push_back(languages->GetItem(i)->LCID());
  return languages->GetItem(StoredLanguageIndex(TCommonRegistryUtils().LanguageID(), ids));
}

catalogue::TSprache* TDesignSession::LanguageOfLibrary(std::string_view aLibraryFile) const {
  const catalogue::ISprachList* languages = LanguagesOf(*FDataModule);
  for (std::size_t i = 0; languages && i < languages->Count(); ++i) {
    catalogue::TSprache* language = languages->GetItem(i);
    if (LanguageLibraryFileName(language->SprachDllName()) == aLibraryFile) return language;
  }
  return nullptr;
}

void TDesignSession::SetLanguage(catalogue::TSprache& aLanguage) {
  FDataModule->SetCurrentLanguage(&aLanguage);
  const std::string library =
      LanguageLibraryFileName(aLanguage.SprachDllName()).value_or(cDefaultLanguageLibrary);
  if (TLanguageResources* texts = TLanguageResources::Instance()) texts->Initialize(library);
}

TNotifyChangeManager& TDesignSession::Changes() const {
  return Project().NotifyChangeManager();
}

}  // namespace core
