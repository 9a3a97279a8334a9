/*
 * Links document files with their document numbers and answers queries for files and numbers by
 * language and type. Language queries are reduced to the language's family, and families are
 * compared by address, so they rely on one shared object per family. The fallback to a standard
 * language starts from each file's own document number in the list queries, but from the number
 * itself in GetFilesBySprachFamilie.
 */
#include "catalogue/dokument.h"

namespace catalogue {
namespace {

// The family of the file's document number's standard language; nullptr when there is none.
const TSprachFamilie* DefaultFamilie(const TDokumentDatei* datei, bool& found) {
  // found tells a missing standard language from one whose family is null, as both return nullptr.
  found = false;
  const TDokumentNummer* nummer = datei->DokumentNummer();
  if (nummer == nullptr || nummer->StandardSprache() == nullptr) return nullptr;
  found = true;
  return nummer->StandardSprache()->Sprachfamilie();
}

bool HasSprachFamilie(const TDokumentDatei* datei, const TSprachFamilie* familie) {
  // A file without a language never matches, not even a null familie; a file whose language has no
  // family does match null.
  return datei->Sprache() != nullptr && datei->Sprache()->Sprachfamilie() == familie;
}

bool HasDefaultSprachFamilie(const TDokumentDatei* datei) {
  bool found = false;
  const TSprachFamilie* standard = DefaultFamilie(datei, found);
  // Without the test of found, a file whose language has no family would count as default although
  // its number has no standard language.
  return found && HasSprachFamilie(datei, standard);
}

}  // namespace

void TDokumentDatei::Assign(const TDBObject& source) {
  TDBObject::Assign(source);
  if (const auto* datei = dynamic_cast<const TDokumentDatei*>(&source)) {
    FName = datei->FName;
    FSprache = datei->FSprache;
    // Copies the pointer alone, without SetDokumentNummer, so the lists of the numbers stay as
    // they are.
    FDokumentNummer = datei->FDokumentNummer;
    FPfad = datei->FPfad;
    FIsDownloaded = datei->FIsDownloaded;
    FVersion = datei->FVersion;
  }
}

void TDokumentDatei::SetDokumentNummer(TDokumentNummer* value) {
  // Stops early so that setting the same number again does not take the file out and append it at
  // the end.
  if (value == FDokumentNummer) return;
  if (FDokumentNummer != nullptr) FDokumentNummer->RemoveDokumentDatei(this);
  // AddDokumentDatei changes only the list, so the file's own pointer is set separately below.
  if (value != nullptr) value->AddDokumentDatei(this);
  FDokumentNummer = value;
}

TDokumentNummer::TDokumentNummer() : FDokumentDateien(std::make_shared<TDokumentDateiList>()) {}

void TDokumentNummer::Assign(const TDBObject& source) {
  TDBObject::Assign(source);
  const auto* nummer = dynamic_cast<const TDokumentNummer*>(&source);
  // The self check matters: Clear below would empty the very list that AddRange is to read.
  if (nummer == nullptr || nummer == this) return;
  FName = nummer->FName;
  FStandardSprache = nummer->FStandardSprache;
  FDokumentTyp = nummer->FDokumentTyp;
  FDokumentDateien->Clear();
  FDokumentDateien->AddRange(nummer->FDokumentDateien->Items());
  FGueltigBis = nummer->FGueltigBis;
  FGueltigVon = nummer->FGueltigVon;
  FMoertelfamilieID = nummer->FMoertelfamilieID;
}

void TDokumentNummer::AddDokumentDatei(TDokumentDatei* datei) {
  if (datei != nullptr) FDokumentDateien->Add(datei);
}

void TDokumentNummer::RemoveDokumentDatei(const TDokumentDatei* datei) {
  FDokumentDateien->Remove(datei);
}

std::shared_ptr<IDokumentDateiList> TDokumentNummer::GetFilesBySprachFamilie(
    const TSprachFamilie* sprachFamilie) const {
  auto result = FDokumentDateien->GetBySprachFamilie(sprachFamilie);
  // The fallback applies only when no file matches. With German as standard language and files in
  // German and English, a query for French yields the German ones, a query for English only the
  // English ones.
  if (result->IsEmpty() && FStandardSprache != nullptr)
    result = FDokumentDateien->GetBySprachFamilie(FStandardSprache->Sprachfamilie());
  return result;
}

std::shared_ptr<IDokumentDateiList> TDokumentDateiList::GetBySprache(const TSprache* sprache) const {
  // Returns a fresh empty list, never nullptr, so callers can chain queries on the result.
  if (sprache == nullptr) return std::make_shared<TDokumentDateiList>();
  return GetBySprachFamilie(sprache->Sprachfamilie());
}

std::shared_ptr<IDokumentDateiList> TDokumentDateiList::GetBySpracheOrDefaultSprache(
    const TSprache* sprache) const {
  if (sprache == nullptr) return std::make_shared<TDokumentDateiList>();
  return GetBySprachFamilieOrDefaultSprachFamilie(sprache->Sprachfamilie());
}

std::shared_ptr<IDokumentDateiList> TDokumentDateiList::GetBySpracheAndDefaultSprache(
    const TSprache* sprache) const {
  if (sprache == nullptr) return std::make_shared<TDokumentDateiList>();
  return GetBySprachFamilieAndDefaultSprachFamilie(sprache->Sprachfamilie());
}

std::shared_ptr<IDokumentDateiList> TDokumentDateiList::GetBySprachFamilie(
    const TSprachFamilie* familie) const {
  return Filter<TDokumentDateiList>(
      [familie](const TDokumentDatei* datei) { return HasSprachFamilie(datei, familie); });
}

std::shared_ptr<IDokumentDateiList> TDokumentDateiList::GetBySprachFamilieOrDefaultSprachFamilie(
    const TSprachFamilie* familie) const {
  auto result = GetBySprachFamilie(familie);
  // The choice is made for the whole list, not per document: one file in the wanted family is
  // enough to leave out the default files of all other numbers.
  if (result->IsEmpty()) result = Filter<TDokumentDateiList>(HasDefaultSprachFamilie);
  return result;
}

std::shared_ptr<IDokumentDateiList> TDokumentDateiList::GetBySprachFamilieAndDefaultSprachFamilie(
    const TSprachFamilie* familie) const {
  return Filter<TDokumentDateiList>([familie](const TDokumentDatei* datei) {
    // One pass with an "or" keeps a file that meets both conditions from appearing twice.
    return HasSprachFamilie(datei, familie) || HasDefaultSprachFamilie(datei);
  });
}

std::shared_ptr<IDokumentNummerList> TDokumentNummerList::GetBySprache(const TSprache* sprache) const {
  if (sprache == nullptr) return std::make_shared<TDokumentNummerList>();
  return Filter<TDokumentNummerList>([sprache](const TDokumentNummer* nummer) {
    // Asks for the language itself with no fallback, so a number that has files only in its
    // standard language is left out when another family is wanted.
    return !nummer->DokumentDateien()->GetBySprache(sprache)->IsEmpty();
  });
}

std::shared_ptr<IDokumentNummerList> TDokumentNummerList::GetBySprachFamilie(
    const TSprachFamilie* familie) const {
  return Filter<TDokumentNummerList>([familie](const TDokumentNummer* nummer) {
    return !nummer->DokumentDateien()->GetBySprachFamilie(familie)->IsEmpty();
  });
}

std::shared_ptr<IDokumentNummerList> TDokumentNummerList::GetByTyp(TDokumentType typ) const {
  // Wraps the type in a set of one so that both overloads share the same filter.
  return GetByTyp(TDokumentTypeSet{typ});
}

std::shared_ptr<IDokumentNummerList> TDokumentNummerList::GetByTyp(const TDokumentTypeSet& typen) const {
  return Filter<TDokumentNummerList>(
      [&typen](const TDokumentNummer* nummer) { return typen.Contains(nummer->DokumentTyp()); });
}

}  // namespace catalogue
