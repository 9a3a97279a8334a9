#include "catalogue/artikel.h"

#include "catalogue/anschlussgewinde_durchmesser.h"
#include "catalogue/moertel_familie.h"
#include "catalogue/produktpalette.h"
#include "catalogue/schrauben_familie.h"
#include "foundation/tolerance.h"

namespace catalogue {

TArtikel::TArtikel() : FProduktpaletten(std::make_shared<TProduktPaletteList>()) {}
TArtikel::~TArtikel() = default;

void TArtikel::Assign(const TDBObject& source) {
  TDBObject::Assign(source);
  const auto* artikel = dynamic_cast<const TArtikel*>(&source);
  if (artikel == nullptr || artikel == this) return;
  FArtikelID = artikel->FArtikelID;
  FArtikelTyp = artikel->FArtikelTyp;
  FArtikelnummer = artikel->FArtikelnummer;
  FName = artikel->FName;
  FVE = artikel->FVE;
  FProduktpaletten->Clear();
  FProduktpaletten->AddRange(artikel->FProduktpaletten->Items());
  FResID = artikel->FResID;
  FGewicht = artikel->FGewicht;
  FResName = artikel->FResName;
}

TDuebelArtikel::TDuebelArtikel()
    : FZubehoerArtikelList(std::make_shared<TZubehoerartikelList>()),
      FAnschlussgewindeDurchmesserList(std::make_shared<TAnschlussgewindeDurchmesserList>()) {}

TDuebelArtikel::~TDuebelArtikel() = default;

void TDuebelArtikel::Assign(const TDBObject& source) {
  TArtikel::Assign(source);
  const auto* artikel = dynamic_cast<const TDuebelArtikel*>(&source);
  if (artikel == nullptr || artikel == this) return;
  Ftfix = artikel->Ftfix;
  Ftfix_Min = artikel->Ftfix_Min;
  Fl = artikel->Fl;
  Fl_th = artikel->Fl_th;
  Fl_sdmin = artikel->Fl_sdmin;
  FMSU = artikel->FMSU;
  Fdh = artikel->Fdh;
  FAnforderungErfuelltAb = artikel->FAnforderungErfuelltAb;
  FKopfform = artikel->FKopfform;
  FZubehoerArtikelList->Clear();
  FZubehoerArtikelList->AddRange(artikel->FZubehoerArtikelList->Items());
  FAnschlussgewindeDurchmesserList->Clear();
  FAnschlussgewindeDurchmesserList->AddRange(artikel->FAnschlussgewindeDurchmesserList->Items());
  FDurchmesserUScheibe = artikel->FDurchmesserUScheibe;
  FHoeheUScheibe = artikel->FHoeheUScheibe;
}

double TDuebelArtikel::GetTfixmax(double hef, double length) const {
  // Plain comparisons with 0; only "no stated tfix" is a tolerant zero test.
  if (length <= 0.0 || hef <= 0.0) return Ftfix;
  if (FMSU > 0.0 || foundation::IsZero(Ftfix)) return length - hef - FMSU;
  return Ftfix;
}

double TDuebelArtikel::GetTfixmax(double hef) const {
  return GetTfixmax(hef, Fl);
}

double TDuebelArtikel::GetTfixmax_WithWasher(TVerankerungstiefe hef, TScheibendicke washer) const {
  return GetTfixmax(hef.Value) - washer.Value;
}

bool TDuebelArtikel::IsPossible(double tfix, double hef) const {
  const double tfixMax = GetTfixmax(hef);
  return !(tfix > tfixMax && !foundation::SameValue(tfix, tfixMax));
}

void TDuebelArtikel::AddZubehoerArtikel(TZubehoerArtikel* value) {
  if (value != nullptr) FZubehoerArtikelList->Add(value);
}

void TDuebelArtikel::AddAnschlussgewindeDurchmesser(TAnschlussgewindeDurchmesser* value) {
  if (value != nullptr) FAnschlussgewindeDurchmesserList->Add(value);
}

void TMoertelArtikel::Assign(const TDBObject& source) {
  TArtikel::Assign(source);
  const auto* artikel = dynamic_cast<const TMoertelArtikel*>(&source);
  if (artikel == nullptr || artikel == this) return;
  FDurchmesser = artikel->FDurchmesser;
  FDurchmesserPrefix = artikel->FDurchmesserPrefix;
  FMoertelFamilie = artikel->FMoertelFamilie;
  FVolumen = artikel->FVolumen;
  FMoerteltyp = artikel->FMoerteltyp;
  FHef = artikel->FHef;
}

void TMoertelArtikel::SetMoertelFamilie(TMoertelFamilie* value) {
  if (value == FMoertelFamilie) return;
  if (FMoertelFamilie != nullptr) FMoertelFamilie->RemoveMoertelArtikel(this);
  if (value != nullptr) value->AddMoertelArtikel(this);
  FMoertelFamilie = value;
}

void TSchraubenArtikel::Assign(const TDBObject& source) {
  TArtikel::Assign(source);
  const auto* artikel = dynamic_cast<const TSchraubenArtikel*>(&source);
  if (artikel == nullptr || artikel == this) return;
  FDurchmesser = artikel->FDurchmesser;
  FDurchmesserPrefix = artikel->FDurchmesserPrefix;
  FMaterial = artikel->FMaterial;
  FMontageArten = artikel->FMontageArten;
  FSchraubenFamilie = artikel->FSchraubenFamilie;
  Ftfix = artikel->Ftfix;
  FTInst = artikel->FTInst;
}

void TSchraubenArtikel::SetSchraubenFamilie(TSchraubenFamilie* value) {
  if (value == FSchraubenFamilie) return;
  if (FSchraubenFamilie != nullptr) FSchraubenFamilie->RemoveSchraubenArtikel(this);
  if (value != nullptr) value->AddSchraubenArtikel(this);
  FSchraubenFamilie = value;
}

TZubehoerArtikel::TZubehoerArtikel()
    : FBilder(std::make_shared<TBildList>()),
      FZubehoerartikelList(std::make_shared<TZubehoerartikelList>()) {}

TZubehoerArtikel::~TZubehoerArtikel() = default;

void TZubehoerArtikel::Assign(const TDBObject& source) {
  TArtikel::Assign(source);
  const auto* artikel = dynamic_cast<const TZubehoerArtikel*>(&source);
  if (artikel == nullptr || artikel == this) return;
  FDurchmesserMin = artikel->FDurchmesserMin;
  FDurchmesserMax = artikel->FDurchmesserMax;
  FDurchmesserPrefix = artikel->FDurchmesserPrefix;
  FMontageArten = artikel->FMontageArten;
  FZubehoerTyp = artikel->FZubehoerTyp;
  FGroesse = artikel->FGroesse;
  FScheibenDicke = artikel->FScheibenDicke;
  FZubehoerartikelList->Clear();
  FZubehoerartikelList->AddRange(artikel->FZubehoerartikelList->Items());
}

TBild* TZubehoerArtikel::Bild() const {
  return FirstBildOfTyp(FBilder.get(), TBildType::btDuebel);
}

void TZubehoerArtikel::AddBild(TBild* bild) {
  if (bild != nullptr) FBilder->Add(bild);
}

void TZubehoerArtikel::RemoveBild(const TBild* bild) {
  FBilder->Remove(bild);
}

void TZubehoerArtikel::AddZubehoerArtikel(TZubehoerArtikel* artikel) {
  if (artikel != nullptr) FZubehoerartikelList->Add(artikel);
}

}  // namespace catalogue
