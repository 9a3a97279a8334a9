/*
 * Implements the behaviour behind the anchor catalogue: links between levels, lookups, labels,
 * steel strengths and copying. A group or family lists its members and each member points back up,
 * so SetGruppe and SetFamilie update both sides, while the Add and Remove methods they call touch
 * the list alone. Questions about the bonded flag, accessories, pictures and product ranges climb
 * from anchor to group to family at call time, and a missing link gives null, false or a shorter
 * list. Assign copies the base part first, then the type's own fields one by one, so a new field
 * must be added there by hand.
 */
#include "catalogue/duebel.h"

#include <utility>

#include "catalogue/artikel.h"
#include "catalogue/base_material.h"
#include "catalogue/bild.h"
#include "catalogue/catalogue_error.h"
#include "catalogue/duebel_kopfform.h"
#include "catalogue/duebel_list.h"
#include "catalogue/duebel_utils.h"
#include "catalogue/moertel_familie.h"
#include "catalogue/produktpalette.h"
#include "catalogue/schrauben_familie.h"
#include "catalogue/siebhuelse.h"

namespace catalogue {
namespace {

// Turns "no pictures of this kind" into nullptr, whether the source list is missing or just has
// none of that kind. GetFirstBildList relies on this: a plain pointer test then decides whether to
// go on to the next source.
std::shared_ptr<IBildList> BilderOfKind(const IBildList* bilder, TBildType aBildType) {
  if (bilder == nullptr) return nullptr;
  auto result = bilder->GetByTyp(aBildType);
  return result->IsEmpty() ? nullptr : result;
}

}  // namespace

// --- TCustomDuebel --------------------------------------------------------------------------

TCustomDuebel::TCustomDuebel() = default;

// Does not take the anchor out of its group's list. An anchor that dies before its group must
// first be detached with SetGruppe(nullptr), or the list keeps a dangling pointer.
TCustomDuebel::~TCustomDuebel() = default;

void TCustomDuebel::Assign(const TDBObject& aSource) {
  TDBObject::Assign(aSource);
  // A source that is not an anchor gives only what TDBObject::Assign takes over; the anchor fields
  // then keep their values.
  const auto* source = dynamic_cast<const TCustomDuebel*>(&aSource);
  if (source == nullptr || source == this) return;
  FBezeichnung = source->FBezeichnung;
  FVisible = source->FVisible;
  FSupervisorOnly = source->FSupervisorOnly;
  FMaterial = source->FMaterial;
  FFestigkeitsklasse = source->FFestigkeitsklasse;
  FMontageArten = source->FMontageArten;
  // The shared_ptr members are copied as handles, so copy and source share these lists and an item
  // added through one shows up in the other. The accessory list on the next line is the exception.
  FDuebelartikel = source->FDuebelartikel;
  // The call is virtual and builds a new list, so the copy receives the source's merged
  // accessories, for a European source including the special ones. Later additions to this list
  // leave the source alone.
  FZubehoerartikel = source->ZubehoerArtikel();
  FDuebelZubehoerartikel = source->FDuebelZubehoerartikel;
  FDuebelKopfformList = source->FDuebelKopfformList;
  FMoertelFamilie = source->FMoertelFamilie;
  FSchraubenFamilieList = source->FSchraubenFamilieList;
  FProgrammeignungen = source->FProgrammeignungen;
  FGruppe = source->FGruppe;  // a plain reference: the copy does not enter the group's list
  FGUID = source->FGUID;
  FAnkerstangen = source->FAnkerstangen;
  FSiebhuelse = source->FSiebhuelse;
  FBohrverfahren_Reinigungstyp = source->FBohrverfahren_Reinigungstyp;
  FIsDemontierbar = source->FIsDemontierbar;
  FWassergefuelltesBohrloch = source->FWassergefuelltesBohrloch;
}

// Merges at call time, so an accessory added to the family later appears in the next result but
// not in lists already handed out. Changing the returned list alters neither the family nor the
// anchor.
std::shared_ptr<IZubehoerArtikelList> TCustomDuebel::ZubehoerArtikel() const {
  auto result = std::make_shared<TZubehoerartikelList>();
  result->KeepAlive(Generation());  // the anchor's load keeps the master data it refers to
  const TFamilie* familie = Familie();
  if (familie != nullptr && familie->Zubehoerartikel()) result->AddAllNew(familie->Zubehoerartikel().get());
  if (FDuebelZubehoerartikel && !FDuebelZubehoerartikel->IsEmpty())
    result->AddAllNew(FDuebelZubehoerartikel.get());
  return result;
}

void TCustomDuebel::AddZubehoerArtikel(TZubehoerArtikel* aZubehoerArtikel) {
  if (aZubehoerArtikel == nullptr) return;
  // The list is created with the first item, so the member stays null for an anchor that never
  // received one.
  if (!FZubehoerartikel) FZubehoerartikel = std::make_shared<TZubehoerartikelList>();
  FZubehoerartikel->Add(aZubehoerArtikel);
}

// Replaces the list held before instead of appending to it, and shares the caller's object. A null
// argument keeps the current list.
void TCustomDuebel::AddDuebelZubehoerArtikelList(
    const std::shared_ptr<IZubehoerArtikelList>& aZubehoerArtikelList) {
  if (aZubehoerArtikelList) FDuebelZubehoerartikel = aZubehoerArtikelList;
}

// Each source is asked for the wanted kind only, so one that has pictures of other kinds is passed
// over. For example, if neither the given nor the first head form has a btDuebel picture but the
// group has two, the group's two are returned and the family is not asked.
std::shared_ptr<IBildList> TCustomDuebel::GetFirstBildList(const TDuebelKopfform* aDuebelKopfform,
                                                           TBildType aBildType) const {
  if (aDuebelKopfform != nullptr && FDuebelKopfformList) {
    // Membership is tested by ID, not by address, so another object with the same ID is accepted;
    // the pictures then come from the object passed in. A head form the anchor does not have is
    // ignored and the search goes on with the anchor's own first one.
    const TDuebelKopfform* own = FDuebelKopfformList->GetDuebelKopfformByID(aDuebelKopfform->ID());
    if (own != nullptr)
      if (auto bilder = BilderOfKind(aDuebelKopfform->Bilder().get(), aBildType)) return bilder;
  }
  // The emptiness test must come before First(), whose result is dereferenced at once.
  if (FDuebelKopfformList && !FDuebelKopfformList->IsEmpty())
    if (auto bilder = BilderOfKind(FDuebelKopfformList->First()->Bilder().get(), aBildType)) return bilder;
  if (FGruppe != nullptr)
    if (auto bilder = BilderOfKind(FGruppe->Bilder().get(), aBildType)) return bilder;
  if (const TFamilie* familie = Familie())
    if (auto bilder = BilderOfKind(familie->Bilder().get(), aBildType)) return bilder;
  return nullptr;
}

// Ignores the anchor's material, unlike GetBild. The result is a plain pointer owned by the load,
// not by the temporary list, so the caller must see that the load stays alive.
TBild* TCustomDuebel::GetFirstBild(const TDuebelKopfform* aDuebelKopfform, TBildType aBildType) const {
  const auto bilder = GetFirstBildList(aDuebelKopfform, aBildType);
  return bilder ? bilder->FirstOrDefault() : nullptr;
}

TBild* TCustomDuebel::GetBild(const TDuebelKopfform* aDuebelKopfform, TBildType aBildType) const {
  const auto bilder = GetFirstBildList(aDuebelKopfform, aBildType);
  if (!bilder || bilder->IsEmpty()) return nullptr;
  // Material is matched only within the source that GetFirstBildList picked. With pictures for
  // matGV and matR, a matR anchor gets the second one; with the matGV picture alone it gets that
  // one, even if the family has a matR picture further up.
  if (TBild* byMaterial = bilder->GetBildByMaterial(FMaterial)) return byMaterial;
  return bilder->First();
}

bool TCustomDuebel::IsAdhesiveAnchor() const {
  const TFamilie* familie = Familie();
  return familie != nullptr && familie->IsVerbund();
}

// Not the plain negation of IsAdhesiveAnchor: the family must exist here too, so both can be false
// and callers should not derive one from the other.
bool TCustomDuebel::IsMechanicalAnchor() const {
  const TFamilie* familie = Familie();
  return familie != nullptr && !familie->IsVerbund();
}

// Lists the stainless materials explicitly. A material type added later counts as not stainless
// until it gets a case here.
bool TCustomDuebel::IsEdelstahl() const {
  switch (FMaterial) {
    case TMaterialType::matR:
    case TMaterialType::matHCR:
    case TMaterialType::matStainlessSteel_F593:
    case TMaterialType::matA2:
    case TMaterialType::matA5:
      return true;
    default:
      return false;
  }
}

// The text is a suffix or short label per material. Materials without a case, matA2 and matA5
// among them, give an empty string, so callers must cope with that.
std::string TCustomDuebel::MaterialToString() const {
  switch (FMaterial) {
    case TMaterialType::matOther:
      return "Other";
    case TMaterialType::matFV:
      return "./F";
    case TMaterialType::matGV:
      return "./S";
    case TMaterialType::matR:
      return "./A4";
    case TMaterialType::matHCR:
      return "./HCR";
    case TMaterialType::matBSt:
      return "Bst";
    default:
      return "";
  }
}

// Keeps the group's list and the anchor's pointer in step, which calling AddDuebel or RemoveDuebel
// directly would not. Passing nullptr only detaches the anchor.
void TCustomDuebel::SetGruppe(TGruppe* aGruppe) {
  // Setting the same group again must not enter the anchor a second time. A copy made by Assign
  // already points to its source's group, so setting that group returns here and the copy stays
  // out of the list.
  if (aGruppe == FGruppe) return;
  if (FGruppe != nullptr) FGruppe->RemoveDuebel(this);
  if (aGruppe != nullptr) aGruppe->AddDuebel(this);
  FGruppe = aGruppe;
}

// Not stored in the anchor: when a group moves to another family, all its anchors answer with the
// new one at once.
TFamilie* TCustomDuebel::Familie() const {
  return FGruppe != nullptr ? FGruppe->Familie() : nullptr;
}

// Hands out the family's own list, not a copy. Null means there is no group or no family, which
// differs from a family with an empty list.
std::shared_ptr<IProduktpaletteList> TCustomDuebel::Produktpaletten() const {
  return FGruppe != nullptr ? FGruppe->Produktpaletten() : nullptr;
}

// --- TCustomDuebelEU ------------------------------------------------------------------------

TCustomDuebelEU::TCustomDuebelEU()
    : FBaseMaterialStrengths(std::make_shared<TDBBaseMaterialStrengthList>()) {}

TCustomDuebelEU::~TCustomDuebelEU() = default;

void TCustomDuebelEU::Assign(const TDBObject& aSource) {
  TCustomDuebel::Assign(aSource);
  const auto* source = dynamic_cast<const TCustomDuebelEU*>(&aSource);
  // The test for self-assignment matters here: the strength list is cleared before it is refilled
  // from the source, so copying an anchor onto itself would otherwise lose its entries. A source
  // from another branch has had its common anchor fields copied by now, and the European ones stay
  // as they are.
  if (source == nullptr || source == this) return;
  FDurchmesser = source->FDurchmesser;
  FKerndurchmesser = source->FKerndurchmesser;
  FTInst = source->FTInst;
  FTmax = source->FTmax;
  FSpannungsquerschnitt = source->FSpannungsquerschnitt;
  FIsMehrfachbefestigung = source->FIsMehrfachbefestigung;
  FGeeignetFuerAbstandsMontage = source->FGeeignetFuerAbstandsMontage;
  FIsKlemmung = source->FIsKlemmung;
  FBohrernenndurchmesser = source->FBohrernenndurchmesser;
  Fhef = source->Fhef;
  Fle = source->Fle;
  // Read through the virtual accessors, so a subclass that overrides them passes on the value it
  // answers with, not the raw field. The minimum holes below are copied as stored.
  FdfVorsteck = source->dfVorsteck();
  FdfDurchsteck = source->dfDurchsteck();
  FdfVorsteck_min = source->FdfVorsteck_min;
  FdfDurchsteck_min = source->FdfDurchsteck_min;
  Fhnom = source->Fhnom;
  FBohrverfahrenTypeSet = source->FBohrverfahrenTypeSet;
  FBaseMaterial = source->FBaseMaterial;
  // Refilled in place instead of sharing the pointer, so copy and source keep separate lists, and
  // anyone already holding this anchor's list sees the new entries.
  FBaseMaterialStrengths->Clear();
  FBaseMaterialStrengths->AddRange(source->FBaseMaterialStrengths->Items());
  FFeuerwiderstaende = source->FFeuerwiderstaende;
  FGeeignetFuerSeismic = source->FGeeignetFuerSeismic;
  // Partners are plain pointers: the copy refers to the same partner anchors as the source, and
  // the partners' own links are not changed.
  FPartnerDuebel = source->FPartnerDuebel;
  FPartnerDuebelVerankerungstiefe = source->FPartnerDuebelVerankerungstiefe;
  FReinigungsTyp = source->FReinigungsTyp;
  FSpezialZubehoerartikel = source->FSpezialZubehoerartikel;
  FApr_req = source->FApr_req;
  FGeeignetFuerDynamic = source->FGeeignetFuerDynamic;
  FNutzungsdauer = source->FNutzungsdauer;
}

// Builds the list from scratch instead of extending the base result, because the special
// accessories have to stand before the family's.
std::shared_ptr<IZubehoerArtikelList> TCustomDuebelEU::ZubehoerArtikel() const {
  auto result = std::make_shared<TZubehoerartikelList>();
  result->KeepAlive(Generation());
  if (FSpezialZubehoerartikel) result->AddAllNew(FSpezialZubehoerartikel.get());
  const TFamilie* familie = Familie();
  if (familie != nullptr && familie->Zubehoerartikel()) result->AddAllNew(familie->Zubehoerartikel().get());
  if (FDuebelZubehoerartikel) result->AddAllNew(FDuebelZubehoerartikel.get());
  return result;
}

namespace {

struct TSteelStrength {
  TFestigkeitsklasseType Klasse;
  double fuk;
  double fyk;
};

// For classes written x_y, fuk is 100·x and fyk is y tenths of it: fkt8_8 gives 800 and 800·0.8 =
// 640, fkt4_6 gives 400 and 240. For fkt50, fkt70 and fkt80, fuk is ten times the number and fyk
// is a separate value. For fkt400 to fkt600 the number itself is fyk and fuk lies above it, as
// with 550 and 594.
constexpr TSteelStrength kSteelStrengths[] = {
    {TFestigkeitsklasseType::fkt3_6, 300, 180},    {TFestigkeitsklasseType::fkt4_6, 400, 240},
    {TFestigkeitsklasseType::fkt4_8, 400, 320},    {TFestigkeitsklasseType::fkt5_6, 500, 300},
    {TFestigkeitsklasseType::fkt5_8, 500, 400},    {TFestigkeitsklasseType::fkt6_6, 600, 360},
    {TFestigkeitsklasseType::fkt6_8, 600, 480},    {TFestigkeitsklasseType::fkt6_9, 600, 540},
    {TFestigkeitsklasseType::fkt8_8, 800, 640},    {TFestigkeitsklasseType::fkt10_9, 1000, 900},
    {TFestigkeitsklasseType::fkt12_9, 1200, 1080}, {TFestigkeitsklasseType::fkt14_9, 1400, 1260},
    {TFestigkeitsklasseType::fkt50, 500, 210},     {TFestigkeitsklasseType::fkt70, 700, 450},
    {TFestigkeitsklasseType::fkt80, 800, 600},     {TFestigkeitsklasseType::fkt400, 450, 400},
    {TFestigkeitsklasseType::fkt500, 525, 500},    {TFestigkeitsklasseType::fkt550, 594, 550},
    {TFestigkeitsklasseType::fkt1_4529, 650, 300}, {TFestigkeitsklasseType::fkt1_4565, 800, 420},
    {TFestigkeitsklasseType::fkt600, 648, 600},
};

// Scans the table in order, so each class should appear once: a second entry would never be
// reached. The pointer refers to static data and stays valid.
const TSteelStrength* SteelStrength(TFestigkeitsklasseType klasse) {
  for (const auto& entry : kSteelStrengths)
    if (entry.Klasse == klasse) return &entry;
  return nullptr;
}

}  // namespace

// An anchor left at fktNone has no table entry and answers 0, so a caller that divides by the
// strength must test for that first.
double TCustomDuebelEU::fuk() const {
  const TSteelStrength* entry = SteelStrength(FFestigkeitsklasse);
  return entry != nullptr ? entry->fuk : 0.0;
}

double TCustomDuebelEU::fyk() const {
  const TSteelStrength* entry = SteelStrength(FFestigkeitsklasse);
  return entry != nullptr ? entry->fyk : 0.0;
}

// With mortar "A", group "B", diameter "M12" and sleeve "C" the result is "A + B M12 + C". A
// non-empty aName takes the place of the group's translated name; the mortar's display name goes
// before its plain name.
std::string TCustomDuebelEU::GetName(const std::string& aName) const {
  std::string result;
  if (FMoertelFamilie != nullptr) {
    result +=
        FMoertelFamilie->DisplayName().empty() ? FMoertelFamilie->Name() : FMoertelFamilie->DisplayName();
    result += " + ";
  }
  if (!aName.empty())
    result += aName;
  else if (FGruppe != nullptr)
    result += FGruppe->NameTranslated();
  result += " ";
  result += FDurchmesser;
  // A sleeve named "-" stands for no sleeve and is left out, here and in GetShortName.
  if (FSiebhuelse != nullptr && FSiebhuelse->Name() != "-") result += " + " + FSiebhuelse->Name();
  return result;
}

double TCustomDuebelEU::DurchmesserAsFloat() const {
  return TDuebelUtils::DiameterToFloat(FDurchmesser);
}

// Display text only, not a test for known strengths: fkt1_4529 gives an empty string here although
// fuk() answers 650 for it. An anchor without a class shows "-".
std::string TCustomDuebelEU::FestigkeitsklasseToString() const {
  switch (FFestigkeitsklasse) {
    case TFestigkeitsklasseType::fktNone:
      return "-";
    case TFestigkeitsklasseType::fkt3_6:
      return "3.6";
    case TFestigkeitsklasseType::fkt4_6:
      return "4.6";
    case TFestigkeitsklasseType::fkt4_8:
      return "4.8";
    case TFestigkeitsklasseType::fkt5_6:
      return "5.6";
    case TFestigkeitsklasseType::fkt5_8:
      return "5.8";
    case TFestigkeitsklasseType::fkt6_6:
      return "6.6";
    case TFestigkeitsklasseType::fkt6_8:
      return "6.8";
    case TFestigkeitsklasseType::fkt6_9:
      return "6.9";
    case TFestigkeitsklasseType::fkt8_8:
      return "8.8";
    case TFestigkeitsklasseType::fkt10_9:
      return "10.9";
    case TFestigkeitsklasseType::fkt12_9:
      return "12.9";
    case TFestigkeitsklasseType::fkt14_9:
      return "14.9";
    case TFestigkeitsklasseType::fkt50:
      return "50";
    case TFestigkeitsklasseType::fkt70:
      return "70";
    case TFestigkeitsklasseType::fkt80:
      return "80";
    case TFestigkeitsklasseType::fkt400:
      return "400";
    case TFestigkeitsklasseType::fkt500:
      return "500";
    case TFestigkeitsklasseType::fkt550:
      return "550";
    default:
      return "";
  }
}

// Differs from GetName in three ways: the fallback is the family's translated name instead of the
// group's, the mortar appears with its plain name even if it has a display name, and the diameter
// is left out. The parts are joined around the name, so the mortar is put in front last.
std::string TCustomDuebelEU::GetShortName(const std::string& aName) const {
  std::string result = aName;
  if (result.empty() && Familie() != nullptr) result = Familie()->NameTranslated();
  if (FMoertelFamilie != nullptr) result = FMoertelFamilie->Name() + " + " + result;
  if (FSiebhuelse != nullptr && FSiebhuelse->Name() != "-") result += " + " + FSiebhuelse->Name();
  return result;
}

bool TCustomDuebelEU::IsBeton() const {
  return FBaseMaterial != nullptr && FBaseMaterial->GetCategory() == TMemberCategoryType::mc_Concrete;
}

// Cracked and uncracked are not opposites: both answers are false without a base material or for
// one that is not concrete. Normal and lightweight concrete are treated alike.
bool TCustomDuebelEU::IsBetonGerissen() const {
  if (FBaseMaterial == nullptr) return false;
  const TMemberMaterialType type = FBaseMaterial->MaterialType();
  return type == TMemberMaterialType::mmt_ConcreteNormalCr ||
         type == TMemberMaterialType::mmt_ConcreteLightCr;
}

bool TCustomDuebelEU::IsBetonUngerissen() const {
  if (FBaseMaterial == nullptr) return false;
  const TMemberMaterialType type = FBaseMaterial->MaterialType();
  return type == TMemberMaterialType::mmt_ConcreteNormalUcr ||
         type == TMemberMaterialType::mmt_ConcreteLightUcr;
}

// Goes through the group to the family's flag, so it agrees with IsAdhesiveAnchor, including false
// when either link is missing.
bool TCustomDuebelEU::IsVerbund() const {
  return FGruppe != nullptr && FGruppe->IsVerbund();
}

// --- TCustomDuebelAmerica -------------------------------------------------------------------

void TCustomDuebelAmerica::Assign(const TDBObject& aSource) {
  TCustomDuebel::Assign(aSource);
  // When the source is a European anchor, the common anchor fields have been copied by now and the
  // fields below keep their values.
  const auto* source = dynamic_cast<const TCustomDuebelAmerica*>(&aSource);
  if (source == nullptr || source == this) return;
  fAllowedSeismicCategories = source->fAllowedSeismicCategories;
  fDiameterType = source->fDiameterType;
  fSteelDuctility = source->fSteelDuctility;
  fHint = source->fHint;
  fAnchorCategory = source->fAnchorCategory;
  fAllowedInCrackedConcrete = source->fAllowedInCrackedConcrete;
  fAllowedInUncrackedConcrete = source->fAllowedInUncrackedConcrete;
  fDrillBitName = source->fDrillBitName;
  fAllowedInSandLightweightConcrete = source->fAllowedInSandLightweightConcrete;
  flambda_concrete = source->flambda_concrete;
  FBohrverfahrenTypeSet = source->FBohrverfahrenTypeSet;
}

// Everything except acCastIn counts as post-installed, including a freshly created anchor, whose
// default is acPostInstalled_Cat1, and any category added later.
bool TCustomDuebelAmerica::IsPostInstalledAnchor() const {
  return fAnchorCategory != TACI_AnchorCategory::acCastIn;
}

// --- TFamilie -------------------------------------------------------------------------------

TFamilie::TFamilie()
    : FGruppen(std::make_shared<TGruppeList>()),
      FBilder(std::make_shared<TBildList>()),
      FProduktpaletten(std::make_shared<TProduktPaletteList>()) {}

TFamilie::~TFamilie() = default;

// Overwrites an existing translation, so a translated name must be set after the name, not before.
void TFamilie::SetName(const std::string& aName) {
  FName = aName;
  FNameTranslated = aName;
}

TBild* TFamilie::Bild() const {
  return FBilder->GetByTyp(TBildType::btDuebel)->FirstOrDefault();
}

void TFamilie::AddBild(TBild* aBild) {
  if (aBild != nullptr) FBilder->Add(aBild);
}

void TFamilie::RemoveBild(TBild* aBild) {
  FBilder->Remove(aBild);
}

void TFamilie::AddZubehoerArtikel(TZubehoerArtikel* aZubehoerArtikel) {
  if (aZubehoerArtikel == nullptr) return;
  // Zubehoerartikel() stays null until the first item arrives, which is why the anchors test it
  // before merging. If a list was assigned through the property, the item goes into that shared
  // list.
  if (!FZubehoerartikel) FZubehoerartikel = std::make_shared<TZubehoerartikelList>();
  FZubehoerartikel->Add(aZubehoerArtikel);
}

void TFamilie::RemoveZubehoerArtikel(TZubehoerArtikel* aZubehoerArtikel) {
  if (FZubehoerartikel) FZubehoerartikel->Remove(aZubehoerArtikel);
}

// Fills the list only; the group's pointer to its family is not set. Use TGruppe::SetFamilie to
// link both sides.
void TFamilie::AddGruppe(TGruppe* aGruppe) {
  if (aGruppe != nullptr) FGruppen->Add(aGruppe);
}

void TFamilie::RemoveGruppe(TGruppe* aGruppe) {
  FGruppen->Remove(aGruppe);
}

void TFamilie::AddProduktpalette(TProduktpalette* aProduktpalette, std::int32_t aSortOrder,
                                 bool aUseForAutoCalculation) {
  if (aProduktpalette == nullptr) return;
  // Must stay the first of the three steps: a duplicate raises here, before anything has changed,
  // so the range list, the sort order and the calculation flags keep the same set of ranges.
  FSortOrder.Add(aProduktpalette, aSortOrder);  // raises for a range added before
  FAutoCalculationDictionary.Add(aProduktpalette, aUseForAutoCalculation);
  FProduktpaletten->Add(aProduktpalette);
}

// Removes the range from all three containers. An entry left in the sort order would make a later
// AddProduktpalette for the same range raise as a duplicate.
void TFamilie::RemoveProduktpalette(TProduktpalette* aProduktpalette) {
  if (aProduktpalette == nullptr) return;
  FProduktpaletten->Remove(aProduktpalette);
  FSortOrder.Remove(aProduktpalette);
  FAutoCalculationDictionary.Remove(aProduktpalette);
}

void TFamilie::ClearProduktpaletten() {
  FProduktpaletten->Clear();
  FSortOrder.Clear();
  FAutoCalculationDictionary.Clear();
}

// False has two meanings: the range was added with the flag off, or it does not belong to this
// family.
bool TFamilie::GetUseForAutoCalculation(const TProduktpalette* aProduktpalette) const {
  return FAutoCalculationDictionary.Get(aProduktpalette).value_or(false);
}

// --- TGruppe --------------------------------------------------------------------------------

TGruppe::TGruppe()
    : FBilder(std::make_shared<TBildList>()), FDuebelList(std::make_shared<TDuebelList<TCustomDuebel>>()) {}

TGruppe::~TGruppe() = default;

// Resets the translation as well, so the order is the same as for a family: name first, translated
// name second.
void TGruppe::SetName(const std::string& aName) {
  FName = aName;
  FNameTranslated = aName;
}

// Works like TCustomDuebel::SetGruppe one level up: leave the old list, enter the new one, then
// change the pointer. The early return keeps a group from being listed twice in the same family,
// and nullptr only detaches it.
void TGruppe::SetFamilie(TFamilie* aFamilie) {
  if (aFamilie == FFamilie) return;
  if (FFamilie != nullptr) FFamilie->RemoveGruppe(this);
  if (aFamilie != nullptr) aFamilie->AddGruppe(this);
  FFamilie = aFamilie;
}

TBild* TGruppe::Bild() const {
  return FBilder->GetByTyp(TBildType::btDuebel)->FirstOrDefault();
}

void TGruppe::AddBild(TBild* aBild) {
  if (aBild != nullptr) FBilder->Add(aBild);
}

void TGruppe::RemoveBild(TBild* aBild) {
  FBilder->Remove(aBild);
}

// Changes the list only and leaves the anchor's group pointer as it was. Called directly, it gives
// an anchor that is listed here but still answers Familie() through its former group.
void TGruppe::AddDuebel(TCustomDuebel* aDuebel) {
  if (aDuebel != nullptr) FDuebelList->Add(aDuebel);
}

void TGruppe::RemoveDuebel(TCustomDuebel* aDuebel) {
  FDuebelList->Remove(aDuebel);
}

// Collected from the anchors at call time, in the order of the anchor list. The result is a
// snapshot: anchors or head forms added later do not show up in it. Anchors without a head form
// list are skipped, and a group without anchors gives an empty list, not null.
std::shared_ptr<IDuebelKopfformList> TGruppe::DuebelKopfformen() const {
  auto result = std::make_shared<TDuebelKopfformList>();
  result->KeepAlive(Generation());  // head forms come from the group's master data
  for (const TCustomDuebel* duebel : FDuebelList->Items())
    if (duebel->DuebelKopfformen()) result->AddAllNew(duebel->DuebelKopfformen().get());
  return result;
}

// Collects in the same way as DuebelKopfformen. Generation() is handed over so that the screw
// families, which the list only points to, live as long as the result.
std::shared_ptr<ISchraubenfamilieList> TGruppe::SchraubenFamilien() const {
  auto result = std::make_shared<TSchraubenfamilieList>();
  result->KeepAlive(Generation());
  for (const TCustomDuebel* duebel : FDuebelList->Items())
    if (duebel->SchraubenFamilien()) result->AddAllNew(duebel->SchraubenFamilien().get());
  return result;
}

// This is the family's live list. Ranges should be added or removed through TFamilie, because a
// change made directly on the list would miss the sort order and the calculation flags.
std::shared_ptr<IProduktpaletteList> TGruppe::Produktpaletten() const {
  return FFamilie != nullptr ? FFamilie->Produktpaletten() : nullptr;
}

// The flag is stored on the family only, so all its groups and their anchors give the same answer.
bool TGruppe::IsVerbund() const {
  return FFamilie != nullptr && FFamilie->IsVerbund();
}

// --- fire and seismic records ---------------------------------------------------------------

void TBrandbeanspruchungEC::Assign(const TDBObject& aSource) {
  TDBObject::Assign(aSource);
  const auto* s = dynamic_cast<const TBrandbeanspruchungEC*>(&aSource);
  // A record of another type leaves all fire values untouched instead of setting them to zero. The
  // values below are plain numbers, so the copy shares nothing with its source.
  if (s == nullptr || s == this) return;
  Nrksfi30 = s->Nrksfi30;
  Nrksfi60 = s->Nrksfi60;
  Nrksfi90 = s->Nrksfi90;
  Nrksfi120 = s->Nrksfi120;
  Nrkpfi30 = s->Nrkpfi30;
  Nrkpfi60 = s->Nrkpfi60;
  Nrkpfi90 = s->Nrkpfi90;
  Nrkpfi120 = s->Nrkpfi120;
  Nrkcfi30 = s->Nrkcfi30;
  Nrkcfi60 = s->Nrkcfi60;
  Nrkcfi90 = s->Nrkcfi90;
  Nrkcfi120 = s->Nrkcfi120;
  Vrksfi30 = s->Vrksfi30;
  Vrksfi60 = s->Vrksfi60;
  Vrksfi90 = s->Vrksfi90;
  Vrksfi120 = s->Vrksfi120;
  Mrks0fi30 = s->Mrks0fi30;
  Mrks0fi60 = s->Mrks0fi60;
  Mrks0fi90 = s->Mrks0fi90;
  Mrks0fi120 = s->Mrks0fi120;
  scrnfi = s->scrnfi;
  ccrnfi = s->ccrnfi;
  cminfi = s->cminfi;
  sminfi = s->sminfi;
  k8_fi = s->k8_fi;
}

void TSeismicBetonEC::Assign(const TDBObject& aSource) {
  TDBObject::Assign(aSource);
  const auto* s = dynamic_cast<const TSeismicBetonEC*>(&aSource);
  // Without this return a source of another type would be dereferenced as null below. The
  // suitability flags are copied along with the factors, so a copy never pairs its old C1 or C2
  // flag with new values.
  if (s == nullptr || s == this) return;
  GeeignetFuerSeismicC1 = s->GeeignetFuerSeismicC1;
  GeeignetFuerSeismicC2 = s->GeeignetFuerSeismicC2;
  NRks0Seis_C1 = s->NRks0Seis_C1;
  NRks0Seis_C2 = s->NRks0Seis_C2;
  AlphaGap_Ns_Lochspiel = s->AlphaGap_Ns_Lochspiel;
  AlphaGap_Ns_KeinLochspiel = s->AlphaGap_Ns_KeinLochspiel;
  AlphaGap_Np_Lochspiel = s->AlphaGap_Np_Lochspiel;
  AlphaGap_Np_KeinLochspiel = s->AlphaGap_Np_KeinLochspiel;
  AlphaGap_Nc_Lochspiel = s->AlphaGap_Nc_Lochspiel;
  AlphaGap_Nc_KeinLochspiel = s->AlphaGap_Nc_KeinLochspiel;
  AlphaGap_Nsp_Lochspiel = s->AlphaGap_Nsp_Lochspiel;
  AlphaGap_Nsp_KeinLochspiel = s->AlphaGap_Nsp_KeinLochspiel;
  AlphaGap_Vs_Lochspiel = s->AlphaGap_Vs_Lochspiel;
  AlphaGap_Vs_KeinLochspiel = s->AlphaGap_Vs_KeinLochspiel;
  AlphaGap_Vc_Lochspiel = s->AlphaGap_Vc_Lochspiel;
  AlphaGap_Vc_KeinLochspiel = s->AlphaGap_Vc_KeinLochspiel;
  AlphaGap_Vcp_Lochspiel = s->AlphaGap_Vcp_Lochspiel;
  AlphaGap_Vcp_KeinLochspiel = s->AlphaGap_Vcp_KeinLochspiel;
  AlphaSeis_Ns_Einzel = s->AlphaSeis_Ns_Einzel;
  AlphaSeis_Ns_Gruppe = s->AlphaSeis_Ns_Gruppe;
  AlphaSeis_Np_Einzel = s->AlphaSeis_Np_Einzel;
  AlphaSeis_Np_Gruppe = s->AlphaSeis_Np_Gruppe;
  AlphaSeis_Nc_Einzel = s->AlphaSeis_Nc_Einzel;
  AlphaSeis_Nc_Gruppe = s->AlphaSeis_Nc_Gruppe;
  AlphaSeis_Nsp_Einzel = s->AlphaSeis_Nsp_Einzel;
  AlphaSeis_Nsp_Gruppe = s->AlphaSeis_Nsp_Gruppe;
  AlphaSeis_Vs_Einzel = s->AlphaSeis_Vs_Einzel;
  AlphaSeis_Vs_Gruppe = s->AlphaSeis_Vs_Gruppe;
  AlphaSeis_Vc_Einzel = s->AlphaSeis_Vc_Einzel;
  AlphaSeis_Vc_Gruppe = s->AlphaSeis_Vc_Gruppe;
  AlphaSeis_Vcp_Einzel = s->AlphaSeis_Vcp_Einzel;
  AlphaSeis_Vcp_Gruppe = s->AlphaSeis_Vcp_Gruppe;
  Bohrverfahren = s->Bohrverfahren;
}

}  // namespace catalogue
