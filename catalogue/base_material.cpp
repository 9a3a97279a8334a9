/*
 * Looks up compressive strengths by class, copies and classifies base materials, and filters and
 * sorts their lists. The comparison helpers in the unnamed namespace return a negative, zero or
 * positive result, which the sort methods turn into a strict "comes before" test for either
 * direction. A strength entry stores its class and density but not its strength, so each strength
 * comparison in a sort goes back to the table. The filters and sorts pass a small predicate to the
 * inherited Filter and Sorted and hand the result back through the list interface.
 */
#include "catalogue/base_material.h"

#include <string_view>
#include <utility>

#include "catalogue/duebel_db_utils.h"
#include "foundation/tolerance.h"

namespace catalogue {
namespace {

using S = TMemberStrengthClassType;

// Compressive strength (N/mm²) of the classes that state one; every other class has 0.
constexpr std::pair<S, double> cCompressiveStrengths[] = {
    {S::SFK1_6, 1.6}, {S::SFK2, 2},     {S::SFK2_5, 2.5}, {S::SFK2_7, 2.7}, {S::SFK3, 3},
    {S::SFK3_1, 3.1}, {S::SFK4, 4},     {S::SFK5, 5},     {S::SFK5_2, 5.2}, {S::SFK6, 6},
    {S::SFK7, 7},     {S::SFK8, 8},     {S::SFK9, 9},     {S::SFK10, 10},   {S::SFK12, 12},
    {S::LC12_13, 13}, {S::SFK14, 14},   {S::C12_15, 15},  {S::MPa15, 15},   {S::SFK16, 16},
    {S::LC16_18, 18}, {S::C16_20, 20},  {S::SFK20, 20},   {S::MPa20, 20},   {S::LC20_22, 22},
    {S::C20_25, 25},  {S::B25, 25},     {S::MPa25, 25},   {S::SFK27, 27},   {S::LC25_28, 28},
    {S::SFK28, 28},   {S::MPa28, 28},   {S::C25_30, 30},  {S::MPa30, 30},   {S::MPa32, 32},
    {S::LC30_33, 33}, {S::B35, 35},     {S::MPa35, 35},   {S::SFK36, 36},   {S::C30_37, 37},
    {S::LC35_38, 38}, {S::MPa40, 40},   {S::LC40_44, 44}, {S::C35_45, 45},  {S::B45, 45},
    {S::SFK48, 48},   {S::C40_50, 50},  {S::LC45_50, 50}, {S::MPa50, 50},   {S::C45_55, 55},
    {S::LC50_55, 55}, {S::B55, 55},     {S::C50_60, 60},  {S::LC55_60, 60}, {S::SFK60, 60},
    {S::MPa60, 60},   {S::LC60_66, 66}, {S::C55_67, 67},  {S::MPa70, 70},   {S::C60_75, 75},
    {S::LC70_77, 77}, {S::C70_85, 85},  {S::LC80_88, 88}, {S::C80_95, 95},  {S::C90_105, 105},
};

// Reduces a difference to its sign: 7 gives 1 - 0 = 1, -3 gives 0 - 1 = -1, and 0 stays 0.
int Sign(int value) {
  return (value > 0) - (value < 0);
}

// Without a comma, find returns npos and substr takes the whole name; a leading comma gives an
// empty view. The view points into the caller's string, so that string must outlive it.
std::string_view NameBeforeComma(const std::string& name) {
  const std::string_view view(name);
  return view.substr(0, view.find(','));
}

// Each step runs only while all earlier ones tie, so the first difference decides. Two materials
// of one type named "A, x" and "A, y" tie on the name and are then ordered by brick length.
int CompareMaterialNameSize(const TDBBaseMaterial* a, const TDBBaseMaterial* b) {
  int result = Sign(Ordinal(a->MaterialType()) - Ordinal(b->MaterialType()));
  if (result == 0)
    result = TDuebelDBUtils::CompareNatural(NameBeforeComma(a->Name()), NameBeforeComma(b->Name()));
  if (result == 0) result = foundation::CompareValue(a->BrickLength(), b->BrickLength());
  if (result == 0) result = foundation::CompareValue(a->BrickWidth(), b->BrickWidth());
  if (result == 0) result = foundation::CompareValue(a->BrickHeight(), b->BrickHeight());
  return result;
}

// Compares the names of the enumeration values, not their ordinals, so renaming a value can change
// the order while reordering the declarations does not.
int CompareVerankerungsgrund(const TDBBaseMaterial* a, const TDBBaseMaterial* b) {
  const int result = TDuebelDBUtils::CompareNatural(EnumName(a->VerankerungsgrundMaterial()),
                                                    EnumName(b->VerankerungsgrundMaterial()));
  if (result != 0) return result;
  return TDuebelDBUtils::CompareNatural(EnumName(a->VerankerungsgrundFormat()),
                                        EnumName(b->VerankerungsgrundFormat()));
}

// Different classes can tie on strength: C20_25 and B25 both give 25, so their densities decide.
// Classes missing from the table count as 0 and sort before the listed ones when ascending.
int CompareStrength(const TDBBaseMaterialStrength* a, const TDBBaseMaterialStrength* b) {
  const int result = foundation::CompareValue(a->GetCompressiveStrength(), b->GetCompressiveStrength());
  if (result != 0) return result;
  return foundation::CompareValue(a->Density(), b->Density());
}

}  // namespace

// Searches the table from the front, so its order does not affect the result as long as each class
// appears once. For concrete classes the second number of the name counts: C30_37 gives 37, not
// 30.
double TDBBaseMaterialStrength::CompressiveStrengthOf(TMemberStrengthClassType strengthClass) {
  for (const auto& [klasse, strength] : cCompressiveStrengths)
    if (klasse == strengthClass) return strength;
  return 0.0;
}

// The base part is copied from any source; the own fields change only when the source is a
// strength entry too. The compressive strength needs no copying because it follows from the class.
void TDBBaseMaterialStrength::Assign(const TDBObject& source) {
  TDBObject::Assign(source);
  if (const auto* strength = dynamic_cast<const TDBBaseMaterialStrength*>(&source)) {
    FBaseMaterial_ID = strength->FBaseMaterial_ID;
    FStrengthClass = strength->FStrengthClass;
    FDensity = strength->FDensity;
  }
}

// Each material starts with its own empty list, which Assign relies on when it uses FStrengths
// without a null check.
TDBBaseMaterial::TDBBaseMaterial() : FStrengths(std::make_shared<TDBBaseMaterialStrengthList>()) {}
TDBBaseMaterial::~TDBBaseMaterial() = default;

void TDBBaseMaterial::Assign(const TDBObject& source) {
  TPicturedDBObject::Assign(source);
  const auto* material = dynamic_cast<const TDBBaseMaterial*>(&source);
  // The self check matters for the strengths: without it, Clear would empty the very list that
  // AddRange reads next, and the material would lose its entries.
  if (material == nullptr || material == this) return;
  FName = material->FName;
  FResID = material->FResID;
  FStandard = material->FStandard;
  FMaterialType = material->FMaterialType;
  FVerankerungsgrundMaterial = material->FVerankerungsgrundMaterial;
  FVerankerungsgrundFormat = material->FVerankerungsgrundFormat;
  FBrickLength = material->FBrickLength;
  FBrickWidth = material->FBrickWidth;
  FBrickHeight = material->FBrickHeight;
  // The list is refilled rather than replaced, so whoever already holds the pointer from
  // Strengths() sees the new entries. Sharing the source's list instead would make later additions
  // show up in both materials.
  FStrengths->Clear();
  FStrengths->AddRange(material->FStrengths->Items());
  FIsBrickSizeMinimum = material->FIsBrickSizeMinimum;
  FIsStrengthAndDensityMinimum = material->FIsStrengthAndDensityMinimum;
  FIsOnlyStretcherBond = material->FIsOnlyStretcherBond;
  FStandardStossfugenBreite = material->FStandardStossfugenBreite;
}

// The material is tested before the format, so an aerated concrete block with format Vollstein is
// mc_AacMasonry and not mc_SolidMasonry. Formats other than Vollstein and Lochstein end up as
// concrete.
TMemberCategoryType TDBBaseMaterial::GetCategory() const {
  if (FVerankerungsgrundMaterial == TVerankerungsgrundMaterialType::Porenbeton ||
      FVerankerungsgrundMaterial == TVerankerungsgrundMaterialType::PorenbetonBewehrt)
    return TMemberCategoryType::mc_AacMasonry;
  if (FVerankerungsgrundFormat == TVerankerungsgrundFormatType::Vollstein)
    return TMemberCategoryType::mc_SolidMasonry;
  if (FVerankerungsgrundFormat == TVerankerungsgrundFormatType::Lochstein)
    return TMemberCategoryType::mc_PerforatedMasonry;
  return TMemberCategoryType::mc_Concrete;
}

// Reads the material type alone; the two Verankerungsgrund fields play no part.
bool TDBBaseMaterial::GetIsClay() const {
  return FMaterialType == TMemberMaterialType::mmt_SolidClay ||
         FMaterialType == TMemberMaterialType::mmt_PerforatedClay;
}

// Looks only at the format, so it can differ from GetCategory: Porenbeton with format Gerissen is
// true here but has the category mc_AacMasonry.
bool TDBBaseMaterial::IsBeton() const {
  return FVerankerungsgrundFormat == TVerankerungsgrundFormatType::Ungerissen ||
         FVerankerungsgrundFormat == TVerankerungsgrundFormatType::Gerissen;
}

std::shared_ptr<IDBBaseMaterialStrengthList> TDBBaseMaterialStrengthList::GetByStrengthClass(
    TMemberStrengthClassType strengthClass) const {
  return Filter<TDBBaseMaterialStrengthList>([strengthClass](const TDBBaseMaterialStrength* item) {
    return item->StrengthClass() == strengthClass;
  });
}

std::shared_ptr<IDBBaseMaterialStrengthList> TDBBaseMaterialStrengthList::SortByStrengthClass(
    bool ascending) const {
  return Sorted<TDBBaseMaterialStrengthList>(
      [ascending](const TDBBaseMaterialStrength* a, const TDBBaseMaterialStrength* b) {
        // Descending swaps the arguments instead of negating the result. Negation would make equal
        // entries each come before the other, which a sort predicate must not do.
        return ascending ? CompareStrength(a, b) < 0 : CompareStrength(b, a) < 0;
      });
}

std::shared_ptr<IDBBaseMaterialList> TDBBaseMaterialList::GetByMaterialType(
    TMemberMaterialType materialType) const {
  return Filter<TDBBaseMaterialList>(
      [materialType](const TDBBaseMaterial* item) { return item->MaterialType() == materialType; });
}

std::shared_ptr<IDBBaseMaterialList> TDBBaseMaterialList::GetByMaterialTypes(
    const TMemberMaterialTypeSet& materialTypes) const {
  // The set is captured by reference, so the predicate is valid only during this call. An empty
  // set matches no material.
  return Filter<TDBBaseMaterialList>(
      [&materialTypes](const TDBBaseMaterial* item) { return materialTypes.Contains(item->MaterialType()); });
}

std::shared_ptr<IDBBaseMaterialList> TDBBaseMaterialList::GetByVerankerungsgrundMaterialien(
    const TVerankerungsgrundMaterialTypeSet& values) const {
  return Filter<TDBBaseMaterialList>(
      [&values](const TDBBaseMaterial* item) { return values.Contains(item->VerankerungsgrundMaterial()); });
}

std::shared_ptr<IDBBaseMaterialList> TDBBaseMaterialList::GetByVerankerungsgrundTypen(
    const TVerankerungsgrundFormatTypeSet& values) const {
  return Filter<TDBBaseMaterialList>(
      [&values](const TDBBaseMaterial* item) { return values.Contains(item->VerankerungsgrundFormat()); });
}

std::shared_ptr<IDBBaseMaterialList> TDBBaseMaterialList::SortByMaterial_Name_Size(bool ascending) const {
  return Sorted<TDBBaseMaterialList>([ascending](const TDBBaseMaterial* a, const TDBBaseMaterial* b) {
    const int result = CompareMaterialNameSize(a, b);
    // Both directions use a strict comparison, so materials that tie in all steps are never placed
    // before one another.
    return ascending ? result < 0 : result > 0;
  });
}

std::shared_ptr<IDBBaseMaterialList> TDBBaseMaterialList::SortByVerankerungsgrundMaterialAndFormat(
    bool ascending) const {
  return Sorted<TDBBaseMaterialList>([ascending](const TDBBaseMaterial* a, const TDBBaseMaterial* b) {
    const int result = CompareVerankerungsgrund(a, b);
    return ascending ? result < 0 : result > 0;
  });
}

// Compares the whole name, including what follows a comma, which SortByMaterial_Name_Size ignores.
std::shared_ptr<IDBBaseMaterialList> TDBBaseMaterialList::SortByName(bool ascending) const {
  return Sorted<TDBBaseMaterialList>([ascending](const TDBBaseMaterial* a, const TDBBaseMaterial* b) {
    const int result = TDuebelDBUtils::CompareNatural(a->Name(), b->Name());
    return ascending ? result < 0 : result > 0;
  });
}

}  // namespace catalogue
