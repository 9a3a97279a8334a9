/*
 * Checks the catalogue's enumerations and the set type built on them: ordinals, value counts,
 * names, lookups and set arithmetic. The ordinals and names are pinned as literals, so a change to
 * a declaration shows up here before it meets stored data. Lookups by name or ordinal answer an
 * unknown value with nullopt, whereas naming a value outside its enumeration, or including it in a
 * set, raises ECatalogueError.
 */
#include "catalogue/duebel_types.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "catalogue/db_base_types.h"

namespace catalogue {
namespace {

TEST(DuebelTypes, DeclaresSixtyOneEnumerationsAndTwentySets) {
  EXPECT_EQ(cDuebelTypesEnumerationCount, 61);
  EXPECT_EQ(cDuebelTypesSetCount, 20);
}

// Inserting or reordering values shifts the ordinals after them, and numbers already stored would
// then mean something else. The checks are spread through the long strength class enumeration, so
// a failure narrows down where a shift began.
TEST(DuebelTypes, KeepsTheOrdinalsTheDatabaseStores) {
  EXPECT_EQ(Ordinal(TVerfahrenSelect::veACI318), 14);
  EXPECT_EQ(Ordinal(TVerfahrenSelect::veTR029), 8);
  EXPECT_EQ(Ordinal(TReinigungsType::rtAuto), 3);
  EXPECT_EQ(Ordinal(THeadVersions::hv_I), 11);
  EXPECT_EQ(Ordinal(TZubehoerartikelType::zatNone), 12);
  EXPECT_EQ(Ordinal(TMemberStrengthClassType::SFK6_83), 159);
  EXPECT_EQ(Ordinal(TMemberStrengthClassType::C90_105), 14);
  EXPECT_EQ(Ordinal(TMemberStrengthClassType::LC80_88), 27);
  EXPECT_EQ(Ordinal(TMemberStrengthClassType::SFK60), 43);
  EXPECT_EQ(Ordinal(TMemberStrengthClassType::SFK2_7), 62);
  EXPECT_EQ(Ordinal(TMemberStrengthClassType::PSI8500), 81);
  EXPECT_EQ(Ordinal(TMemberStrengthClassType::M80), 96);
  EXPECT_EQ(Ordinal(TDuebelPlausibilityType::ptAnchorhefBst), 120);
}

// The count is one more than the last ordinal: SFK6_83 is 159, so TMemberStrengthClassType has 160
// values. A value appended at the end leaves the pinned ordinals intact and is noticed only by a
// count.
TEST(DuebelTypes, CountsTheValuesOfEachEnumeration) {
  struct Case {
    std::size_t actual;
    std::size_t expected;
    const char* name;
  };
  const Case cases[] = {
      {cEnumCount<TMemberStrengthClassType>, 160, "TMemberStrengthClassType"},
      {cEnumCount<TDuebelPlausibilityType>, 121, "TDuebelPlausibilityType"},
      {cEnumCount<TMemberMaterialType>, 15, "TMemberMaterialType"},
      {cEnumCount<TZubehoerartikelType>, 30, "TZubehoerartikelType"},
      {cEnumCount<TMaterialType>, 25, "TMaterialType"},
      {cEnumCount<TFestigkeitsklasseType>, 33, "TFestigkeitsklasseType"},
      {cEnumCount<TVerfahrenSelect>, 24, "TVerfahrenSelect"},
      {cEnumCount<TLoadKind>, 26, "TLoadKind"},
      {cEnumCount<TProfilType>, 28, "TProfilType"},
      {cEnumCount<TDokumentType>, 21, "TDokumentType"},
      {cEnumCount<TEinheitenType>, 4, "TEinheitenType"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

TEST(DuebelTypes, NamesEachValueExactlyAsDeclared) {
  EXPECT_EQ(EnumName(TVerfahrenSelect::veACI318), "veACI318");
  EXPECT_EQ(EnumName(TMemberStrengthClassType::msc_Custom), "msc_Custom");
  EXPECT_EQ(EnumName(TMemberStrengthClassType::SFK6_83), "SFK6_83");
  EXPECT_EQ(EnumName(TKrafteinleitungType::None), "None");
  EXPECT_EQ(EnumName(TBemessungsmethodeType::Default), "Default");
  EXPECT_EQ(EnumName(TDokumentType::dtBewertungHBV), "dtBewertungHBV");
  EXPECT_EQ(EnumTypeName<TACI_SeismicCategory>(), "TACI_SeismicCategory");
}

TEST(DuebelTypes, FindsValuesByNameAndOrdinalAndRejectsUnknownOnes) {
  EXPECT_EQ(EnumFromName<TReinigungsType>("rtAuto"), TReinigungsType::rtAuto);
  EXPECT_EQ(EnumFromName<TReinigungsType>("rtauto"), std::nullopt);  // case-sensitive
  EXPECT_EQ(EnumFromName<TReinigungsType>(""), std::nullopt);
  EXPECT_EQ(EnumFromOrdinal<TReinigungsType>(3), TReinigungsType::rtAuto);
  // rtAuto, ordinal 3, is the last value, so 4 is the first number to be refused. Negative numbers
  // are refused as well and do not wrap to a large index.
  EXPECT_EQ(EnumFromOrdinal<TReinigungsType>(4), std::nullopt);
  EXPECT_EQ(EnumFromOrdinal<TReinigungsType>(-1), std::nullopt);
  EXPECT_EQ(EnumFromOrdinal<TMemberStrengthClassType>(159), TMemberStrengthClassType::SFK6_83);
  EXPECT_EQ(EnumFromOrdinal<TMemberStrengthClassType>(160), std::nullopt);
}

// The cast makes a value no enumerator has. EnumName cannot return a name for it and raises,
// unlike the lookups above.
TEST(DuebelTypes, RaisesForAValueOutsideItsEnumeration) {
  EXPECT_THROW((void)EnumName(static_cast<TBetonType>(2)), ECatalogueError);
}

// Equal spelling and equal ordinal do not make two values interchangeable. The types differ, which
// is checked at compile time, and a lookup by name needs the enumeration as its template argument.
TEST(DuebelTypes, KeepsSameNamedValuesOfDifferentEnumerationsApart) {
  static_assert(!std::is_same_v<decltype(TVerankerungsgrundMaterialType::Normalbeton),
                                decltype(TACI_ConcreteType::Normalbeton)>);
  EXPECT_EQ(Ordinal(TVerankerungsgrundMaterialType::Normalbeton), 0);
  EXPECT_EQ(Ordinal(TACI_ConcreteType::Normalbeton), 0);
  EXPECT_EQ(EnumFromName<TACI_ConcreteType>("Normalbeton"), TACI_ConcreteType::Normalbeton);
}

TEST(DuebelTypes, NamesAreUniqueWithinEachEnumerationAndRoundTrip) {
  std::set<std::string_view> seen;
  for (std::size_t i = 0; i < cEnumCount<TMemberStrengthClassType>; ++i) {
    // The dereference relies on i staying below the count, where every ordinal has a value.
    const auto value = *EnumFromOrdinal<TMemberStrengthClassType>(static_cast<std::int64_t>(i));
    // A repeated name would make insert report false, and a lookup by that name could return only
    // one of the values that share it.
    EXPECT_TRUE(seen.insert(EnumName(value)).second) << EnumName(value);
    EXPECT_EQ(EnumFromName<TMemberStrengthClassType>(EnumName(value)), value);
  }
}

// The operators are * for intersection, + for union, - for difference and <= for subset. The two
// sets share veACI318, so the union has 2 + 2 - 1 = 3 values.
TEST(TEnumSet, CombinesSetsOfValues) {
  const TVerfahrenSet america{TVerfahrenSelect::veACI318, TVerfahrenSelect::veA23_3};
  const TVerfahrenSet european{TVerfahrenSelect::veTR029, TVerfahrenSelect::veACI318};
  EXPECT_TRUE(america.Contains(TVerfahrenSelect::veA23_3));
  EXPECT_FALSE(america.Contains(TVerfahrenSelect::veTR029));
  EXPECT_EQ((america * european), TVerfahrenSet{TVerfahrenSelect::veACI318});
  EXPECT_EQ((america + european).Count(), 3U);
  EXPECT_EQ((america - european), TVerfahrenSet{TVerfahrenSelect::veA23_3});
  EXPECT_TRUE(TVerfahrenSet{} <= america);
  EXPECT_FALSE(america <= european);
  EXPECT_EQ(TFestigkeitsklasseTypeSet::All().Count(), 33U);
  TBildTypeSet bilder;
  EXPECT_TRUE(bilder.IsEmpty());
  bilder.Include(TBildType::btMontageAac);
  // Excluding a value the set does not hold has no effect.
  bilder.Exclude(TBildType::btDuebel);
  EXPECT_EQ(bilder.Values(), std::vector<TBildType>{TBildType::btMontageAac});
}

// Changing a set with an invalid value raises, while merely asking for it answers false.
TEST(TEnumSet, RejectsAValueOutsideItsEnumeration) {
  TBetonTypeSet set;
  EXPECT_THROW(set.Include(static_cast<TBetonType>(7)), ECatalogueError);
  EXPECT_FALSE(set.Contains(static_cast<TBetonType>(7)));
}

}  // namespace
}  // namespace catalogue
