// The edition configuration: which languages, commands, design methods, ACI 318 editions and anchor
// families an edition of the program offers. It is a file with the extension "xcfg" beside the program,
// in the project file's container (compressed compact JSON when written, plain JSON also read) with the
// fields below as keys and each list as {"@Items":[...]}.
// Loading is outside input: a file that does not load leaves the object as it was. Saving goes through
// the project-file persistence (atomic, folders created). Errors: saving raises EFileCreateError of the
// persistence; loading answers false. Threads: interface thread.
#pragma once

#include <cstdint>
#include <filesystem>

#include "persistence/generic_lists.h"
#include "persistence/type_info.h"
#include "persistence/xpersistence_attributes.h"

namespace core {

// A list of 32-bit integers persisted as {"@Items":[...]}, emptied before it is loaded.
class TConfigIntegerList : public persistence::TList<std::int32_t> {
 public:
  using persistence::TList<std::int32_t>::TList;
  DV_CLASS(TConfigIntegerList, persistence::TList<std::int32_t>, "ConfigUtils")
  static void DvDescribe(persistence::TClassBuilder<TConfigIntegerList>& c) {
    c.ClassAttributes(persistence::xPersistence::PersistList(true));
  }
};

class TConfigParameters {
 public:
  virtual ~TConfigParameters() = default;

  std::int32_t FVersion = 0;
  TConfigIntegerList FAvailableLanguages;  // language codes (LCID) offered
  std::int32_t FDefaultLanguage = 0;       // LCID used when the user chose none
  bool FHelpAvailable = false;
  bool FDovettaAvailable = false;         // the anchor-design product
  TConfigIntegerList FDovettaMethods;     // ordinals of TVerfahrenSelect
  TConfigIntegerList FDovettaMethodsACI;  // ordinals of TDesignMethodACI318Type
  TConfigIntegerList FDovettaProducts;    // catalogue family ids
  bool FRodwiseAvailable = false;         // the rebar-design product
  TConfigIntegerList FRodwiseMethods;
  TConfigIntegerList FRodwiseProducts;

  DV_CLASS(TConfigParameters, void, "ConfigUtils")
  static void DvDescribe(persistence::TClassBuilder<TConfigParameters>& c) {
    c.Field(DV_FIELD(FVersion));
    c.Field(DV_FIELD(FAvailableLanguages));
    c.Field(DV_FIELD(FDefaultLanguage));
    c.Field(DV_FIELD(FHelpAvailable));
    c.Field(DV_FIELD(FDovettaAvailable));
    c.Field(DV_FIELD(FDovettaMethods));
    c.Field(DV_FIELD(FDovettaMethodsACI));
    c.Field(DV_FIELD(FDovettaProducts));
    c.Field(DV_FIELD(FRodwiseAvailable));
    c.Field(DV_FIELD(FRodwiseMethods));
    c.Field(DV_FIELD(FRodwiseProducts));
  }

  // "Supervisor.xcfg" in aFolder when it exists, else the first "*.xcfg" there in name order; false when
  // there is none or it does not load. Without a folder: the program's folder.
  bool LoadConfigFile(const std::filesystem::path& aFolder);
  bool LoadConfigFile();
  // False (and nothing changed) when the file is missing or holds no JSON object of this form.
  bool LoadFromFile(const std::filesystem::path& aFileName);
  // Compressed compact JSON; missing folders are created.
  void SaveToFile(const std::filesystem::path& aFileName) const;
};

}  // namespace core
