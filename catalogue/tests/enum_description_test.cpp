/*
 * Compares the descriptions that the persistence layer holds of enumerations and sets with the
 * catalogue's own name lists. A template does the comparison for one enumeration, and the first
 * test calls it for each type it covers. The last test reads and writes a set through its
 * description, using ordinals in place of typed values.
 */
#include <gtest/gtest.h>

#include <string>

#include "catalogue/db_base_types.h"
#include "catalogue/duebel_types.h"
#include "persistence/type_info.h"

namespace catalogue {
namespace {

// The persisted description of an enumeration is built from the same name list as EnumName.
template <class Enum>
void ExpectDescriptionMatches() {
  const persistence::TEnumInfo& info = persistence::EnumInfoOf<Enum>();
  EXPECT_EQ(info.Name(), EnumTypeName<Enum>());
  // ASSERT leaves the function when the counts differ, so the loop below cannot index past the end
  // of cEnumNames.
  ASSERT_EQ(info.Count(), static_cast<int>(cEnumCount<Enum>)) << info.Name();
  for (int i = 0; i < info.Count(); ++i)
    EXPECT_EQ(info.NameOf(i), cEnumNames<Enum>[static_cast<std::size_t>(i)]) << info.Name() << " " << i;
}

TEST(DuebelTypes, DescribesTheEnumerationsTheDatabaseChecksForPersistence) {
  ExpectDescriptionMatches<TProfilType>();
  ExpectDescriptionMatches<TZubehoerartikelType>();
  ExpectDescriptionMatches<TMoertelartikelType>();
  ExpectDescriptionMatches<TMemberStrengthClassType>();
  ExpectDescriptionMatches<TMemberMaterialType>();
  ExpectDescriptionMatches<TFestigkeitsklasseType>();
  ExpectDescriptionMatches<TMaterialType>();
  ExpectDescriptionMatches<TMontageArt>();
  ExpectDescriptionMatches<TAnchorDiameterType>();
  ExpectDescriptionMatches<TUnitSystem>();
  ExpectDescriptionMatches<TSteelDuctility>();
  ExpectDescriptionMatches<TACI_AnchorCategory>();
  ExpectDescriptionMatches<TACI_SeismicCategory>();
  ExpectDescriptionMatches<TInstallationType>();
  ExpectDescriptionMatches<TDuebelPlausibilityType>();
  ExpectDescriptionMatches<TDokumentType>();
}

TEST(DuebelTypes, DescribesSetsOverTheirEnumeration) {
  // The cast is unchecked and holds only because the type described is a set.
  const auto& info =
      static_cast<const persistence::TSetInfo&>(persistence::TypeInfoOf<TACI_SeismicCategories>());
  EXPECT_EQ(info.ElementType().Name(), "TACI_SeismicCategory");
  TACI_SeismicCategories set{TACI_SeismicCategory::scF, TACI_SeismicCategory::scB};
  // The ordinals come back ascending, scB as 1 and scF as 5, although scF was named first.
  EXPECT_EQ(info.Get(&set), (std::vector<int>{1, 5}));
  info.Set(&set, {0, 2, 6});  // 6 lies outside the enumeration and is ignored
  // Set replaces the contents: 1 and 5 are gone, and only 0 and 2 remain.
  EXPECT_EQ(set, (TACI_SeismicCategories{TACI_SeismicCategory::scA, TACI_SeismicCategory::scC}));
}

}  // namespace
}  // namespace catalogue
