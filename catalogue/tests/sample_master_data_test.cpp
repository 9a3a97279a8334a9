// The master-data mappers against the built sample catalogue (counts from data/catalogue_sample.sql).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "catalogue/catalogue_key.h"
#include "catalogue/tests/master_mapper_chain.h"

using namespace catalogue;
using catalogue_test::TMapperChain;

TEST(TMasterDataMappers, LoadTheTablesOfTheSampleCatalogue) {
  TDuebelDB db(catalogue_test::SampleCatalogue(),
               ReadCatalogueKeyFile(catalogue_test::SampleCatalogueKeyFile()));
  db.StartTransaction();
  TMapperChain chain(db);
  chain.Load();
  db.Rollback();
  EXPECT_TRUE(db.ErrorLog().empty());

  // Row counts of the sample's tables: every article lies in a range of the programme.
  EXPECT_EQ(chain.profile.ItemList()->Count(), 3u);
  EXPECT_EQ(chain.dokumentNummern.ItemList()->Count(), 4u);
  EXPECT_EQ(chain.dokumentDateien.ItemList()->Count(), 8u);
  EXPECT_EQ(chain.kopfformen.ItemList()->Count(), 4u);
  EXPECT_EQ(chain.artikel.ItemList()->Count(), 132u);
  EXPECT_EQ(chain.duebelArtikel.ItemList()->Count(), 108u);
  EXPECT_EQ(chain.zubehoer.ItemList()->Count(), 20u);
  EXPECT_EQ(chain.moertelArtikel.ItemList()->Count(), 4u);
  EXPECT_EQ(chain.moertelFamilien.ItemList()->Count(), 1u);
  EXPECT_EQ(chain.familien.ItemList()->Count(), 4u);
  EXPECT_EQ(chain.gruppen.ItemList()->Count(), 16u);
  EXPECT_EQ(chain.stangen.ItemList()->Count(), 6u);
  EXPECT_EQ(chain.stangenDurchmesser.ItemList()->Count(), 34u);
  EXPECT_EQ(chain.strengths.ItemList()->Count(), 40u);
  EXPECT_EQ(chain.baseMaterials.ItemList()->Count(), 2u);
  ASSERT_NE(chain.bohrverfahren, nullptr);
  EXPECT_EQ(chain.bohrverfahren->ItemList()->Count(), 136u);

  // Every group belongs to a loaded family and every family lists its groups: 16 in all.
  std::size_t grouped = 0;
  for (const TFamilie* familie : *chain.familien.ItemList()) grouped += familie->Gruppen()->Count();
  EXPECT_EQ(grouped, 16u);
  // Every rod diameter belongs to one of the rods.
  std::size_t diameters = 0;
  for (const TAnkerstange* stange : *chain.stangen.ItemList()) diameters += stange->Durchmesser()->Count();
  EXPECT_EQ(diameters, 34u);
  // The mortar family lists its four cartridges; each base material its strengths (40 in all).
  EXPECT_EQ(chain.moertelFamilien.ItemList()->GetItem(0)->MoertelArtikel()->Count(), 4u);
  std::size_t strengths = 0;
  for (const TDBBaseMaterial* material : *chain.baseMaterials.ItemList())
    strengths += material->Strengths()->Count();
  EXPECT_EQ(strengths, 40u);
  // 142 article-anchor rows, 122 head-form rows, 34 rod rows and 136 drilling combinations per anchor.
  std::size_t anchorArticles = 0;
  for (const auto& [id, lists] : chain.duebelArtikel.DuebelID_ArtikelMap())
    anchorArticles += lists.DuebelArtikel->Count() + lists.SpezialZubehoerArtikel->Count();
  EXPECT_EQ(anchorArticles, 142u);
  std::size_t kopfformRows = 0;
  for (const auto& [id, list] : chain.kopfformen.DuebelID_ItemMap().Lists()) kopfformRows += list->Count();
  EXPECT_EQ(kopfformRows, 122u);
  std::size_t stangenRows = 0;
  for (const auto& [id, list] : chain.stangen.DuebelID_ItemMap().Lists()) stangenRows += list->Count();
  EXPECT_EQ(stangenRows, 34u);
  std::size_t bohrRows = 0;
  for (const auto& [id, list] : chain.bohrverfahren->DuebelID_ItemMap().Lists()) bohrRows += list->Count();
  EXPECT_EQ(bohrRows, 136u);
}
