// A data module for the tests of the project model: the current position of a project the test names,
// a small country list, a stored country number and an anchor id table. A test hands it to its project.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "catalogue/land.h"
#include "core/app/model/anchor_data_module.h"
#include "core/app/model/anchor_project.h"

namespace core::test {

class TTestDataModule : public IAnchorDataModule {
 public:
  TAnchorProject* FProject = nullptr;    // whose current position the model sees; not owned
  TAnchorPosition* FPosition = nullptr;  // used instead when set
  catalogue::TSprache* FLanguage = nullptr;
  int FLanguageSets = 0;
  std::int32_t FStoredCountryID = 0;
  std::map<std::int32_t, std::int32_t> FUniqueIds;  // database id -> unique id
  bool FHasCatalogue = true;
  std::int32_t FFailingId = 0;  // an anchor id whose conversion throws, as a catalogue failure would

  // Appends a country with that ISO number and name; the module owns it.
  catalogue::TLand* AddCountry(std::int32_t aISONumber, const std::string& aName) {
    auto land = std::make_unique<catalogue::TLand>();
    land->SetISONumber(aISONumber);
    land->SetName(aName);
    FLaender.Add(land.get());
    FCountries.push_back(std::move(land));
    return FCountries.back().get();
  }

  TAnchorPosition* CurrentPosition() const override {
    if (FPosition) return FPosition;
    return FProject ? FProject->CurrentPosition() : nullptr;
  }
  catalogue::TSprache* CurrentLanguage() const override { return FLanguage; }
  void SetCurrentLanguage(catalogue::TSprache* aLanguage) override {
    FLanguage = aLanguage;
    ++FLanguageSets;
  }
  std::int32_t ConvertAnchorIdToUniqueAnchorId(std::int32_t aAnchorId) const override {
    if (FFailingId != 0 && aAnchorId == FFailingId) throw std::runtime_error("catalogue failure");
    const auto found = FUniqueIds.find(aAnchorId);
    return found == FUniqueIds.end() ? aAnchorId : found->second;
  }
  const catalogue::ILandList* Laender() const override { return FHasCatalogue ? &FLaender : nullptr; }
  std::int32_t StoredCountryID() const override { return FStoredCountryID; }

 private:
  std::vector<std::unique_ptr<catalogue::TLand>> FCountries;
  catalogue::TLandList FLaender;
};

}  // namespace core::test
