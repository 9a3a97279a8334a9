// What the project model asks of the data module of its design session: the current position (whose
// unit system the defaults follow), the current language, the run's anchor ids, the catalogue's
// countries and the stored country setting. The data module (TdmAnchor) implements it and hands itself
// to the project it owns; tests hand a double. Nothing is installed process-wide: two sessions keep
// their projects and catalogues apart. Interface thread only.
#pragma once

#include <cstdint>

namespace catalogue {
class ILandList;
class TSprache;
}  // namespace catalogue

namespace core {

class TAnchorPosition;

class IAnchorDataModule {
 public:
  virtual ~IAnchorDataModule() = default;

  // The current position of the data module's project; null when there is none. Not owned.
  virtual TAnchorPosition* CurrentPosition() const = 0;
  // The current language record of the catalogue (may be null); not owned.
  virtual catalogue::TSprache* CurrentLanguage() const = 0;
  virtual void SetCurrentLanguage(catalogue::TSprache* aLanguage) = 0;
  // The anchor id of this run for an id read from a project file: a positive database id of an older
  // file becomes the unique (negative) id of the first catalogue anchor with that id; anything else,
  // and an id no anchor has, comes back unchanged.
  virtual std::int32_t ConvertAnchorIdToUniqueAnchorId(std::int32_t aAnchorId) const = 0;
  // The catalogue's country list; null before the catalogue is loaded. Not owned.
  virtual const catalogue::ILandList* Laender() const = 0;
  // The ISO 3166 number of the country kept in the settings ("CountryID"); 0 when none is kept.
  virtual std::int32_t StoredCountryID() const = 0;
};

}  // namespace core
