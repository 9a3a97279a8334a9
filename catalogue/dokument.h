// Documents of the database (approvals, data sheets, ...) with their files per language, and
// their lists. Objects belong to the master-data load; a file's document number and language
// and the lists only observe. Dates are days since 1899-12-30 plus the fraction of the day.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "catalogue/db_base_types.h"
#include "catalogue/db_object.h"
#include "catalogue/extended_list.h"
#include "catalogue/sprache.h"

namespace catalogue {

class TDokumentNummer;
class IDokumentDateiList;

class TDokumentDatei : public TDBObject {
 public:
  void Assign(const TDBObject& source) override;

  const std::string& Name() const { return FName; }
  void SetName(std::string value) { FName = std::move(value); }
  TSprache* Sprache() const { return FSprache; }
  void SetSprache(TSprache* value) { FSprache = value; }
  TDokumentNummer* DokumentNummer() const { return FDokumentNummer; }
  // Moves the file from the old number's DokumentDateien to the new one's; the same number again
  // does nothing.
  void SetDokumentNummer(TDokumentNummer* value);
  // A web address beginning with "http", or a path relative to the documents folder.
  const std::string& Pfad() const { return FPfad; }
  void SetPfad(std::string value) { FPfad = std::move(value); }
  bool IsDownloaded() const { return FIsDownloaded; }
  void SetIsDownloaded(bool value) { FIsDownloaded = value; }
  const std::string& Version() const { return FVersion; }
  void SetVersion(std::string value) { FVersion = std::move(value); }

 protected:
  std::string FName;
  TSprache* FSprache = nullptr;
  TDokumentNummer* FDokumentNummer = nullptr;
  std::string FPfad;
  bool FIsDownloaded = false;
  std::string FVersion;
};

class TDokumentNummer : public TDBObject {
 public:
  TDokumentNummer();
  // Copies the own fields; DokumentDateien gets the source's files (the same objects).
  void Assign(const TDBObject& source) override;

  const std::string& Name() const { return FName; }
  void SetName(std::string value) { FName = std::move(value); }
  TSprache* StandardSprache() const { return FStandardSprache; }
  void SetStandardSprache(TSprache* value) { FStandardSprache = value; }
  TDokumentType DokumentTyp() const { return FDokumentTyp; }
  void SetDokumentTyp(TDokumentType value) { FDokumentTyp = value; }
  const std::shared_ptr<IDokumentDateiList>& DokumentDateien() const { return FDokumentDateien; }
  double GueltigBis() const { return FGueltigBis; }
  void SetGueltigBis(double value) { FGueltigBis = value; }
  double GueltigVon() const { return FGueltigVon; }
  void SetGueltigVon(double value) { FGueltigVon = value; }
  std::int32_t MoertelfamilieID() const { return FMoertelfamilieID; }
  void SetMoertelfamilieID(std::int32_t value) { FMoertelfamilieID = value; }

  // Append when given; remove when present.
  void AddDokumentDatei(TDokumentDatei* datei);
  void RemoveDokumentDatei(const TDokumentDatei* datei);
  // The files of that family; when there are none and the document has a standard language, the
  // files of the standard language's family.
  std::shared_ptr<IDokumentDateiList> GetFilesBySprachFamilie(const TSprachFamilie* sprachFamilie) const;

 protected:
  std::string FName;
  TSprache* FStandardSprache = nullptr;
  TDokumentType FDokumentTyp = TDokumentType::dtZulassung;
  std::shared_ptr<IDokumentDateiList> FDokumentDateien;
  double FGueltigBis = 0.0;
  double FGueltigVon = 0.0;
  std::int32_t FMoertelfamilieID = 0;
};

class IDokumentDateiList : public virtual IExtendedList<TDokumentDatei> {
 public:
  // No language: an empty list; otherwise the query of the same name below with the language's family.
  virtual std::shared_ptr<IDokumentDateiList> GetBySprache(const TSprache* sprache) const = 0;
  virtual std::shared_ptr<IDokumentDateiList> GetBySpracheOrDefaultSprache(const TSprache* sprache) const = 0;
  virtual std::shared_ptr<IDokumentDateiList> GetBySpracheAndDefaultSprache(
      const TSprache* sprache) const = 0;
  // Files that have a language of that family.
  virtual std::shared_ptr<IDokumentDateiList> GetBySprachFamilie(const TSprachFamilie* familie) const = 0;
  // GetBySprachFamilie; only when that is empty, the files in the family of their document
  // number's standard language.
  virtual std::shared_ptr<IDokumentDateiList> GetBySprachFamilieOrDefaultSprachFamilie(
      const TSprachFamilie* familie) const = 0;
  // Files whose language's family is the argument or the family of their document number's
  // standard language, each once, in list order.
  virtual std::shared_ptr<IDokumentDateiList> GetBySprachFamilieAndDefaultSprachFamilie(
      const TSprachFamilie* familie) const = 0;
};

class TDokumentDateiList : public TExtendedList<TDokumentDatei>, public virtual IDokumentDateiList {
 public:
  using TExtendedList<TDokumentDatei>::TExtendedList;
  std::shared_ptr<IDokumentDateiList> GetBySprache(const TSprache* sprache) const override;
  std::shared_ptr<IDokumentDateiList> GetBySpracheOrDefaultSprache(const TSprache* sprache) const override;
  std::shared_ptr<IDokumentDateiList> GetBySpracheAndDefaultSprache(const TSprache* sprache) const override;
  std::shared_ptr<IDokumentDateiList> GetBySprachFamilie(const TSprachFamilie* familie) const override;
  std::shared_ptr<IDokumentDateiList> GetBySprachFamilieOrDefaultSprachFamilie(
      const TSprachFamilie* familie) const override;
  std::shared_ptr<IDokumentDateiList> GetBySprachFamilieAndDefaultSprachFamilie(
      const TSprachFamilie* familie) const override;
};

class IDokumentNummerList : public virtual IExtendedList<TDokumentNummer> {
 public:
  // No language: an empty list; otherwise the numbers with at least one file for the language.
  virtual std::shared_ptr<IDokumentNummerList> GetBySprache(const TSprache* sprache) const = 0;
  virtual std::shared_ptr<IDokumentNummerList> GetBySprachFamilie(const TSprachFamilie* familie) const = 0;
  virtual std::shared_ptr<IDokumentNummerList> GetByTyp(TDokumentType typ) const = 0;
  virtual std::shared_ptr<IDokumentNummerList> GetByTyp(const TDokumentTypeSet& typen) const = 0;
};

class TDokumentNummerList : public TExtendedList<TDokumentNummer>, public virtual IDokumentNummerList {
 public:
  using TExtendedList<TDokumentNummer>::TExtendedList;
  std::shared_ptr<IDokumentNummerList> GetBySprache(const TSprache* sprache) const override;
  std::shared_ptr<IDokumentNummerList> GetBySprachFamilie(const TSprachFamilie* familie) const override;
  std::shared_ptr<IDokumentNummerList> GetByTyp(TDokumentType typ) const override;
  std::shared_ptr<IDokumentNummerList> GetByTyp(const TDokumentTypeSet& typen) const override;
};

}  // namespace catalogue
