#include "catalogue/base_material.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace catalogue {
namespace {

using V = TVerankerungsgrundMaterialType;
using F = TVerankerungsgrundFormatType;
using S = TMemberStrengthClassType;

TEST(TDBBaseMaterial, DerivesItsCategoryFromMaterialAndFormat) {
  struct Case {
    V material;
    F format;
    TMemberCategoryType expected;
  };
  const Case cases[] = {
      {V::PorenbetonBewehrt, F::Vollstein, TMemberCategoryType::mc_AacMasonry},
      {V::Porenbeton, F::Lochstein, TMemberCategoryType::mc_AacMasonry},
      {V::Normalbeton, F::Gerissen, TMemberCategoryType::mc_Concrete},
      {V::Ziegel, F::Vollstein, TMemberCategoryType::mc_SolidMasonry},
      {V::Kalksandstein, F::Lochstein, TMemberCategoryType::mc_PerforatedMasonry},
      {V::Ziegel, F::Ungerissen, TMemberCategoryType::mc_Concrete},
  };
  for (const Case& c : cases) {
    TDBBaseMaterial material;
    material.SetVerankerungsgrundMaterial(c.material);
    material.SetVerankerungsgrundFormat(c.format);
    EXPECT_EQ(material.GetCategory(), c.expected) << EnumName(c.material) << " " << EnumName(c.format);
    EXPECT_EQ(material.IsBeton(), c.format == F::Gerissen || c.format == F::Ungerissen);
  }
}

TEST(TDBBaseMaterial, RecognisesClay) {
  TDBBaseMaterial material;
  material.SetMaterialType(TMemberMaterialType::mmt_PerforatedClay);
  EXPECT_TRUE(material.GetIsClay());
  material.SetMaterialType(TMemberMaterialType::mmt_SolidCalciumSilicate);
  EXPECT_FALSE(material.GetIsClay());
}

TEST(TDBBaseMaterialStrength, KnowsTheCompressiveStrengthOfEachClass) {
  struct Case {
    S strengthClass;
    double expected;
  };
  const Case cases[] = {
      {S::C30_37, 37}, {S::SFK2_7, 2.7}, {S::PSI4000, 0},    {S::LC12_13, 13},
      {S::B25, 25},    {S::B30, 0},      {S::MPa32, 32},     {S::SFK1_6, 1.6},
      {S::SFK12_5, 0}, {S::SFK6_83, 0},  {S::msc_Custom, 0}, {S::C90_105, 105},
      {S::M80, 0},     {S::SFK60, 60},   {S::LC80_88, 88},   {S::SFK27, 27},
  };
  for (const Case& c : cases) {
    TDBBaseMaterialStrength strength;
    strength.SetStrengthClass(c.strengthClass);
    EXPECT_DOUBLE_EQ(strength.GetCompressiveStrength(), c.expected) << EnumName(c.strengthClass);
  }
}

TEST(TDBBaseMaterial, AssignReplacesTheStrengthsWithTheSourceEntries) {
  TDBBaseMaterialStrength c20, c30, old;
  TDBBaseMaterial source, target;
  source.SetName("Concrete");
  source.SetMaterialType(TMemberMaterialType::mmt_ConcreteNormalCr);
  source.SetVerankerungsgrundFormat(F::Gerissen);
  source.SetBrickLength(240);
  source.SetStandardStossfugenBreite(10);
  source.SetIsOnlyStretcherBond(true);
  source.Strengths()->Add(&c20);
  source.Strengths()->Add(&c30);
  target.Strengths()->Add(&old);
  target.Assign(source);
  EXPECT_EQ(target.Name(), "Concrete");
  EXPECT_EQ(target.MaterialType(), TMemberMaterialType::mmt_ConcreteNormalCr);
  EXPECT_EQ(target.VerankerungsgrundFormat(), F::Gerissen);
  EXPECT_EQ(target.BrickLength(), 240);
  EXPECT_EQ(target.StandardStossfugenBreite(), 10);
  EXPECT_TRUE(target.IsOnlyStretcherBond());
  EXPECT_EQ(target.Strengths()->Items(), (std::vector<TDBBaseMaterialStrength*>{&c20, &c30}));
}

TEST(TDBBaseMaterialStrengthList, SortsByStrengthThenDensity) {
  TDBBaseMaterialStrength weak, strongLight, strongHeavy, sameAsWeak;
  weak.SetStrengthClass(S::SFK12);  // 12
  weak.SetDensity(1.4);
  strongLight.SetStrengthClass(S::SFK20);  // 20
  strongLight.SetDensity(1.2);
  strongHeavy.SetStrengthClass(S::MPa20);  // 20
  strongHeavy.SetDensity(1.8);
  sameAsWeak.SetStrengthClass(S::SFK12);
  sameAsWeak.SetDensity(1.0);
  TDBBaseMaterialStrengthList list(
      std::vector<TDBBaseMaterialStrength*>{&strongHeavy, &weak, &strongLight, &sameAsWeak});
  EXPECT_EQ(list.SortByStrengthClass(true)->Items(),
            (std::vector<TDBBaseMaterialStrength*>{&sameAsWeak, &weak, &strongLight, &strongHeavy}));
  EXPECT_EQ(list.SortByStrengthClass(false)->Items(),
            (std::vector<TDBBaseMaterialStrength*>{&strongHeavy, &strongLight, &weak, &sameAsWeak}));
  EXPECT_EQ(list.GetByStrengthClass(S::SFK12)->Items(),
            (std::vector<TDBBaseMaterialStrength*>{&weak, &sameAsWeak}));
}

class BaseMaterialListFixture : public ::testing::Test {
 protected:
  TDBBaseMaterial* Add(const char* name, TMemberMaterialType type, V material, F format, double length = 0,
                       double width = 0, double height = 0) {
    auto item = std::make_unique<TDBBaseMaterial>();
    item->SetName(name);
    item->SetMaterialType(type);
    item->SetVerankerungsgrundMaterial(material);
    item->SetVerankerungsgrundFormat(format);
    item->SetBrickLength(length);
    item->SetBrickWidth(width);
    item->SetBrickHeight(height);
    list->Add(item.get());
    owned.push_back(std::move(item));
    return owned.back().get();
  }
  std::vector<std::unique_ptr<TDBBaseMaterial>> owned;
  std::shared_ptr<TDBBaseMaterialList> list = std::make_shared<TDBBaseMaterialList>();
};

TEST_F(BaseMaterialListFixture, SortsBricksOfOneTypeByNameBeforeTheCommaThenBySize) {
  using M = TMemberMaterialType;
  auto* bigBrick = Add("Hlz 12, zzz", M::mmt_PerforatedClay, V::Ziegel, F::Lochstein, 373, 240, 249);
  auto* smallBrick = Add("Hlz 12, aaa", M::mmt_PerforatedClay, V::Ziegel, F::Lochstein, 240, 175, 113);
  auto* hlz4 = Add("Hlz 4", M::mmt_PerforatedClay, V::Ziegel, F::Lochstein);
  auto* concrete = Add("C20/25", M::mmt_ConcreteNormalUcr, V::Normalbeton, F::Ungerissen);
  // concrete (ordinal 0) before perforated clay (8); Hlz 4 before Hlz 12 (natural order);
  // the two Hlz 12 by brick length 240 < 373, whatever follows the comma
  EXPECT_EQ(list->SortByMaterial_Name_Size(true)->Items(),
            (std::vector<TDBBaseMaterial*>{concrete, hlz4, smallBrick, bigBrick}));
  EXPECT_EQ(list->SortByMaterial_Name_Size(false)->Items(),
            (std::vector<TDBBaseMaterial*>{bigBrick, smallBrick, hlz4, concrete}));
}

TEST_F(BaseMaterialListFixture, SortsByTheValueNamesOfMaterialAndFormat) {
  using M = TMemberMaterialType;
  auto* ziegel = Add("a", M::mmt_SolidClay, V::Ziegel, F::Vollstein);
  auto* betonGerissen = Add("b", M::mmt_ConcreteNormalCr, V::Normalbeton, F::Gerissen);
  auto* ksLoch = Add("c", M::mmt_PerforatedCalciumSilicate, V::Kalksandstein, F::Lochstein);
  auto* betonUngerissen = Add("d", M::mmt_ConcreteNormalUcr, V::Normalbeton, F::Ungerissen);
  auto* leicht = Add("e", M::mmt_ConcreteLightUcr, V::Leichtbeton, F::Ungerissen);
  auto* ksVoll = Add("f", M::mmt_SolidCalciumSilicate, V::Kalksandstein, F::Vollstein);
  // Kalksandstein < Leichtbeton < Normalbeton < Ziegel; formats Gerissen < Lochstein < Ungerissen < Vollstein
  EXPECT_EQ(list->SortByVerankerungsgrundMaterialAndFormat(true)->Items(),
            (std::vector<TDBBaseMaterial*>{ksLoch, ksVoll, leicht, betonGerissen, betonUngerissen, ziegel}));
  EXPECT_EQ(list->SortByVerankerungsgrundMaterialAndFormat(false)->Items(),
            (std::vector<TDBBaseMaterial*>{ziegel, betonUngerissen, betonGerissen, leicht, ksVoll, ksLoch}));
}

TEST_F(BaseMaterialListFixture, FiltersByMaterialTypeAndGroundAndSortsByName) {
  using M = TMemberMaterialType;
  auto* b10 = Add("B10", M::mmt_ConcreteNormalCr, V::Normalbeton, F::Gerissen);
  auto* b9 = Add("B9", M::mmt_ConcreteNormalUcr, V::Normalbeton, F::Ungerissen);
  auto* aac = Add("PP2", M::mmt_AacUnreinforced, V::Porenbeton, F::Vollstein);
  EXPECT_EQ(list->GetByMaterialType(M::mmt_ConcreteNormalCr)->Items(), std::vector<TDBBaseMaterial*>{b10});
  EXPECT_EQ(list->GetByMaterialTypes({M::mmt_ConcreteNormalCr, M::mmt_AacUnreinforced})->Items(),
            (std::vector<TDBBaseMaterial*>{b10, aac}));
  EXPECT_EQ(list->GetByVerankerungsgrundMaterialien({V::Porenbeton})->Items(),
            std::vector<TDBBaseMaterial*>{aac});
  EXPECT_EQ(list->GetByVerankerungsgrundTypen({F::Gerissen, F::Ungerissen})->Items(),
            (std::vector<TDBBaseMaterial*>{b10, b9}));
  EXPECT_EQ(list->SortByName(true)->Items(), (std::vector<TDBBaseMaterial*>{b9, b10, aac}));
  EXPECT_EQ(list->SortByName(false)->Items(), (std::vector<TDBBaseMaterial*>{aac, b10, b9}));
  EXPECT_EQ(list->Items(), (std::vector<TDBBaseMaterial*>{b10, b9, aac}));
}

}  // namespace
}  // namespace catalogue
