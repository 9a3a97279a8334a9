#include "core/calc/calc_nachweise_ec.h"

namespace core {

// ---- TCustomNachweisStahlVersagen -------------------------------------------------------------------

TCustomNachweisStahlVersagen::TCustomNachweisStahlVersagen() {
  FFailureKind = TFailureKind::fkSteel;
  FNachweisType = TNachweisType::nwtTension;
}

void TCustomNachweisStahlVersagen::DvDescribe(persistence::TClassBuilder<TCustomNachweisStahlVersagen>& c) {
  c.Field(DV_FIELD(FNsdh));
  c.Field(DV_FIELD(FGammaMs));
  c.Field(DV_FIELD(FNrks));
}

std::string TCustomNachweisStahlVersagen::ShortName() const {
  return "β_N,s";
}

void TCustomNachweisStahlVersagen::Assign(const TCustomNachweis& aSource) {
  TCustomNachweis::Assign(aSource);
  if (const auto* source = dynamic_cast<const TCustomNachweisStahlVersagen*>(&aSource)) {
    FNsdh = source->FNsdh;
    FGammaMs = source->FGammaMs;
    FNrks = source->FNrks;
  }
}

// ---- TCustomNachweisBetonkantenbruch ----------------------------------------------------------------

TCustomNachweisBetonkantenbruch::TCustomNachweisBetonkantenbruch() {
  FFailureKind = TFailureKind::fkConcrete;
  FNachweisType = TNachweisType::nwtShear;
}

TCustomNachweisBetonkantenbruch::~TCustomNachweisBetonkantenbruch() = default;

void TCustomNachweisBetonkantenbruch::DvDescribe(
    persistence::TClassBuilder<TCustomNachweisBetonkantenbruch>& c) {
  c.Field(DV_FIELD(FPsiecv));
  c.Field(DV_FIELD(FPsisv));
  c.Field(DV_FIELD(FAcv0));
  c.Field(DV_FIELD(FVsd));
  c.Field(DV_FIELD(FAcv));
  c.Field(DV_FIELD(FPsihv));
  c.Field(DV_FIELD(Falpha));
  c.Field(DV_FIELD(FPsirev));
  c.Field(DV_FIELD(FVrkc0));
  c.Field(DV_FIELD(FPsiav));
  c.Field(DV_FIELD(FGammaMc));
  c.Field(DV_FIELD(FVrkc));
  c.Field(DV_FIELD(Fbeta));
  c.Field(DV_FIELD(FMassgebendeDuebel));
  c.Field(DV_FIELD(Fdnom));
  c.Field(DV_FIELD(Fc1));
  c.Field(DV_FIELD(Fhef));
  c.Field(DV_FIELD(Flf));
  c.Field(DV_FIELD(Ffck));
  c.Field(DV_FIELD(Ffck_cube));
  c.Field(DV_FIELD(FalphaV));
  c.Field(DV_FIELD(Fh));
  c.Field(DV_FIELD(FEdgeIndex));
  c.Field(DV_FIELD(FVollTragendeDuebel));
  c.Field(DV_FIELD(FeV));
  c.Field(DV_FIELD(Fc2));
  c.Field(DV_FIELD(FIsSchmalesBauteil));
  c.Field(DV_FIELD(Fc1_));
  c.Field(DV_FIELD(FConsiderFactorInteraction));
  c.Field(DV_FIELD(FNumberOfAlternatingLoadAnchor));
  c.Field(DV_FIELD(Fk1));
}

std::string TCustomNachweisBetonkantenbruch::ShortName() const {
  return "β_V,c";
}

void TCustomNachweisBetonkantenbruch::Assign(const TCustomNachweis& aSource) {
  TCustomNachweis::Assign(aSource);
  const auto* source = dynamic_cast<const TCustomNachweisBetonkantenbruch*>(&aSource);
  if (!source) return;
  FPsiecv = source->FPsiecv;
  FPsisv = source->FPsisv;
  FAcv0 = source->FAcv0;
  FVsd = source->FVsd;
  FAcv = source->FAcv;
  FPsihv = source->FPsihv;
  Falpha = source->Falpha;
  FPsirev = source->FPsirev;
  FVrkc0 = source->FVrkc0;
  FPsiav = source->FPsiav;
  FGammaMc = source->FGammaMc;
  FVrkc = source->FVrkc;
  Fbeta = source->Fbeta;
  FMassgebendeDuebel = source->FMassgebendeDuebel;
  Fdnom = source->Fdnom;
  Fc1 = source->Fc1;
  Fhef = source->Fhef;
  Flf = source->Flf;
  Ffck = source->Ffck;
  Ffck_cube = source->Ffck_cube;
  FalphaV = source->FalphaV;
  Fh = source->Fh;
  FEdgeIndex = source->FEdgeIndex;
  FVollTragendeDuebel = source->FVollTragendeDuebel;
  FeV = source->FeV;
  Fc2 = source->Fc2;
  FIsSchmalesBauteil = source->FIsSchmalesBauteil;
  Fc1_ = source->Fc1_;
  FConsiderFactorInteraction = source->FConsiderFactorInteraction;
  FNumberOfAlternatingLoadAnchor = source->FNumberOfAlternatingLoadAnchor;
  Fk1 = source->Fk1;
}

}  // namespace core
