/*
 * Copies TR029 anchors and their seismic records and answers an anchor's seismic questions from
 * the record it refers to. The constructors create the temperature range lists, so the accessors
 * and Assign can dereference them without a check. The seismic record is optional, so each query
 * that reads it tests for null first.
 */
#include "catalogue/duebel_tr029.h"

#include "catalogue/temperaturbereich.h"

namespace catalogue {

TSeismicTR029::TSeismicTR029()
    : FTemperaturbereicheC1(std::make_unique<TTemperaturbereichTR029SeismicList>()),
      FTemperaturbereicheC2(std::make_unique<TTemperaturbereichTR029SeismicList>()) {}

TSeismicTR029::~TSeismicTR029() = default;

void TSeismicTR029::Assign(const TDBObject& aSource) {
  TSeismicBetonEC::Assign(aSource);
  const auto* s = dynamic_cast<const TSeismicTR029*>(&aSource);
  // The base part has been copied by now; a source of another type adds nothing more.
  if (s == nullptr || s == this) return;
  UseAlphaFactors = s->UseAlphaFactors;
  AlphaNsSeis_C1 = s->AlphaNsSeis_C1;
  AlphaNsSeis_C2 = s->AlphaNsSeis_C2;
  AlphaNpSeis_C1 = s->AlphaNpSeis_C1;
  AlphaNpSeis_C2 = s->AlphaNpSeis_C2;
  AlphaVsSeis_C1 = s->AlphaVsSeis_C1;
  AlphaVsSeis_C2 = s->AlphaVsSeis_C2;
  VRks0Seis_C1 = s->VRks0Seis_C1;
  VRks0Seis_C2 = s->VRks0Seis_C2;
  // Copies into the existing list object, so references handed out by TemperaturbereicheC1()
  // remain valid.
  FTemperaturbereicheC1->Assign(*s->FTemperaturbereicheC1);
  FTemperaturbereicheC2->Assign(*s->FTemperaturbereicheC2);
}

TDuebel_TR029::TDuebel_TR029() : FTemperaturbereiche(std::make_unique<TTemperaturbereichTR029List>()) {}

TDuebel_TR029::~TDuebel_TR029() = default;

void TDuebel_TR029::Assign(const TDBObject& aSource) {
  TCustomDuebelBetonEC::Assign(aSource);
  const auto* s = dynamic_cast<const TDuebel_TR029*>(&aSource);
  // For the anchor itself the return also prevents Clear() from emptying the list that is read
  // next.
  if (s == nullptr || s == this) return;
  FTemperaturbereiche->Clear();
  FTemperaturbereiche->AddRange(s->FTemperaturbereiche->Items());
  // Copies the pointer only: both anchors then refer to one seismic record, and a change to it
  // shows through both. The fire record is shared the same way.
  FSeismic = s->FSeismic;
  FBrandbeanspruchung = s->FBrandbeanspruchung;
  Fccrsp = s->Fccrsp;
  Fccrsp_h2 = s->Fccrsp_h2;
  Fccrsp_h1 = s->Fccrsp_h1;
  Fscrsp_h = s->Fscrsp_h;
  FGamma2_N_Trocken = s->FGamma2_N_Trocken;
  FGamma2_N_Wassergefuellt = s->FGamma2_N_Wassergefuellt;
  FGamma2_V = s->FGamma2_V;
  Fhefmax = s->Fhefmax;
  Fsmin_hefmax = s->Fsmin_hefmax;
  Fcmin_hefmax = s->Fcmin_hefmax;
  Fmind = s->Fmind;
  FFlankendurchmesser = s->FFlankendurchmesser;
  FK = s->FK;
}

bool TDuebel_TR029::GetIsGeeignetFuerSeismicKategorie(TErdbebenLeistungskategorieType aErdbebentyp) const {
  if (FSeismic == nullptr) return false;
  switch (aErdbebentyp) {
    case TErdbebenLeistungskategorieType::elktC1:
      return FSeismic->GeeignetFuerSeismicC1;
    case TErdbebenLeistungskategorieType::elktC2:
      return FSeismic->GeeignetFuerSeismicC2;
  }
  // Reached only by a value outside C1 and C2, which counts as unsuitable.
  return false;
}

TBohrverfahrenTypeSet TDuebel_TR029::GetSeismicBohrverfahren() const {
  // The empty set does not tell a missing record from a record without drilling methods.
  return FSeismic != nullptr ? FSeismic->Bohrverfahren : TBohrverfahrenTypeSet{};
}

TCustomTemperaturbereich* TDuebel_TR029::GetTemperaturbereich(double aKurzzeit) const {
  return FTemperaturbereiche->GetTemperaturbereich(TKurzzeitTemperatur(aKurzzeit));
}

TBetonType TDuebel_TR029::Betontype() const {
  return IsBetonGerissen() ? TBetonType::btGerissen : TBetonType::btUngerissen;
}

}  // namespace catalogue
