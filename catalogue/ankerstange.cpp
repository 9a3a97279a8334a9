#include "catalogue/ankerstange.h"

#include "catalogue/artikel.h"
#include "catalogue/duebel_utils.h"
#include "catalogue/produktpalette.h"

namespace catalogue {

TAnkerstange::TAnkerstange()
    : FBilder(std::make_shared<TBildList>()),
      FDurchmesser(std::make_shared<TAnkerstangeDurchmesserList>()),
      FProduktpaletten(std::make_shared<TProduktPaletteList>()) {}

TAnkerstange::~TAnkerstange() = default;

void TAnkerstange::Assign(const TDBObject& source) {
  TDBObject::Assign(source);
  const auto* stange = dynamic_cast<const TAnkerstange*>(&source);
  if (stange == nullptr) return;
  FName = stange->FName;
  FGruppe = stange->FGruppe;
  FMaterial = stange->FMaterial;
  FFestigkeitsklasse = stange->FFestigkeitsklasse;
  FBilder->AddRange(stange->FBilder->Items());
  FDurchmesser->AddRange(stange->FDurchmesser->Items());
  FProduktpaletten->AddRange(stange->FProduktpaletten->Items());
}

TAnkerstangeDurchmesser::TAnkerstangeDurchmesser()
    : FDuebelArtikel(std::make_shared<TDuebelartikelList>()),
      FZubehoerartikel(std::make_shared<TZubehoerartikelList>()) {}

TAnkerstangeDurchmesser::~TAnkerstangeDurchmesser() = default;

void TAnkerstangeDurchmesser::Assign(const TDBObject& source) {
  TDBObject::Assign(source);
  const auto* durchmesser = dynamic_cast<const TAnkerstangeDurchmesser*>(&source);
  if (durchmesser == nullptr || durchmesser == this) return;
  FAnkerstangeID = durchmesser->FAnkerstangeID;
  FDurchmesser = durchmesser->FDurchmesser;
  FKerndurchmesser = durchmesser->FKerndurchmesser;
  FSpannungsquerschnitt = durchmesser->FSpannungsquerschnitt;
  FNRks = durchmesser->FNRks;
  FVRks = durchmesser->FVRks;
  FMRks = durchmesser->FMRks;
  Fdnom = durchmesser->Fdnom;
  FDuebelArtikel->Clear();
  FDuebelArtikel->AddRange(durchmesser->FDuebelArtikel->Items());
  FZubehoerartikel->Clear();
  FZubehoerartikel->AddRange(durchmesser->FZubehoerartikel->Items());
}

double TAnkerstangeDurchmesser::DurchmesserAsFloat() const {
  return TDuebelUtils::DiameterToFloat(FDurchmesser);
}

void TAnkerstangeDurchmesser::AddZubehoerArtikel(TZubehoerArtikel* artikel) {
  if (artikel != nullptr) FZubehoerartikel->Add(artikel);
}

void TAnkerstangeDurchmesser::RemoveZubehoerArtikel(const TZubehoerArtikel* artikel) {
  FZubehoerartikel->Remove(artikel);
}

}  // namespace catalogue
