/*
 * Checks the master data behind the catalogue: text comparison, units, languages, countries and
 * documents with their files. Setting a language's country or a file's document also updates the
 * list on the other side, and the tests read that list to see it. List queries return their
 * results in list order, and sorting gives a new list. The document tests share a fixture whose
 * files cover German and English but not French, which sets off the fallback to a document's
 * standard language.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "catalogue/dokument.h"
#include "catalogue/einheit.h"
#include "catalogue/land.h"
#include "catalogue/sprache.h"
#include "catalogue/text_compare.h"

namespace catalogue {
namespace {

// The result is exactly -1, 0 or 1. Compared byte by byte, "austria" would come after "Belgium",
// since "a" is 0x61 and "B" is 0x42; folding puts it first. A text that is the start of a longer
// one comes before it.
TEST(CompareText, FoldsOnlyAsciiLettersOntoUpperCase) {
  EXPECT_EQ(CompareText("Germany", "GERMANY"), 0);
  EXPECT_EQ(CompareText("austria", "Belgium"), -1);
  EXPECT_EQ(CompareText("ab", "abc"), -1);
  EXPECT_EQ(CompareText("", ""), 0);
  // "_" (0x5F) lies above "A".."Z" (0x41..0x5A) but below "a": folding onto upper case puts it after letters
  EXPECT_EQ(CompareText("_", "a"), 1);
  // non-ASCII letters are not folded
  EXPECT_NE(CompareText("\xC3\x84", "\xC3\xA4"), 0);  // Ä, ä
}

TEST(TEinheitList, FindsTheFirstRecordOfAKind) {
  TEinheit metric, imperial, secondImperial;
  metric.SetValue(TEinheitenType::et1);
  imperial.SetValue(TEinheitenType::et2);
  secondImperial.SetValue(TEinheitenType::et2);
  TEinheitList list(std::vector<TEinheit*>{&metric, &imperial, &secondImperial});
  EXPECT_EQ(list.GetByTyp(TEinheitenType::et2), &imperial);
  EXPECT_EQ(list.GetByTyp(TEinheitenType::et4), nullptr);
}

// SetLand removes the language from the old country's list before it counts as the new country's,
// so it is in one list at most. Null only detaches it.
TEST(TSprache, MovesBetweenTheLanguageListsOfItsCountries) {
  TLand germany, austria;
  TSprache german;
  german.SetLand(&germany);
  EXPECT_EQ(germany.Sprachen()->Items(), std::vector<TSprache*>{&german});
  german.SetLand(&germany);  // the same country again changes nothing
  EXPECT_EQ(germany.Sprachen()->Count(), 1U);
  german.SetLand(&austria);
  EXPECT_TRUE(germany.Sprachen()->IsEmpty());
  EXPECT_EQ(austria.Sprachen()->Items(), std::vector<TSprache*>{&german});
  german.SetLand(nullptr);
  EXPECT_TRUE(austria.Sprachen()->IsEmpty());
  EXPECT_EQ(german.Land(), nullptr);
}

TEST(TSprachList, AnswersItsQueriesInListOrder) {
  TSprachFamilie germanic, romance;
  TLand germany;
  TSprache de, en, fr;
  de.SetLCID(1031);
  de.SetSprachfamilie(&germanic);
  de.SetLand(&germany);
  de.SetSprachDllName("Language.de_DE.so");
  de.SetNameTranslated("deutsch");
  en.SetLCID(1033);
  en.SetSprachfamilie(&germanic);
  en.SetSprachDllName("Language.en_US.so");
  en.SetNameTranslated("English");
  fr.SetLCID(1036);
  fr.SetSprachfamilie(&romance);
  // This name differs from the English one only in its first letter. The lookup by library name is
  // case-sensitive, so the query below must not return it.
  fr.SetSprachDllName("language.en_US.so");
  fr.SetNameTranslated("Francais");
  // The list starts in the reverse of the sorted order, so a query that sorted, or a sort that did
  // nothing, would be noticed.
  TSprachList list(std::vector<TSprache*>{&fr, &en, &de});

  EXPECT_EQ(list.GetByLCID(1033), &en);
  EXPECT_EQ(list.GetByLCID(1049), nullptr);
  EXPECT_EQ(list.GetByLand(&germany)->Items(), std::vector<TSprache*>{&de});
  EXPECT_EQ(list.GetBySprachfamilie(&germanic)->Items(), (std::vector<TSprache*>{&en, &de}));
  EXPECT_EQ(list.GetBySprachDllName("Language.en_US.so")->Items(), std::vector<TSprache*>{&en});
  // The order holds only if case is ignored: byte by byte, the small "d" of "deutsch" would put it
  // last.
  EXPECT_EQ(list.SortByNameTranslated()->Items(), (std::vector<TSprache*>{&de, &en, &fr}));
  EXPECT_EQ(list.Items(), (std::vector<TSprache*>{&fr, &en, &de}));
}

// The fallback puts the first letter of the whole name in upper case and the rest in lower case,
// not word by word: "uNITED kINGDOM" becomes "United kingdom". A stored translation is returned
// unchanged, and an empty name stays empty.
TEST(TLand, DerivesTheTranslatedNameFromTheNameOnlyWhenNoneIsStored) {
  struct Case {
    const char* name;
    const char* translated;
    const char* expected;
  };
  const Case cases[] = {
      {"GERMANY", "", "Germany"},
      {"uNITED kINGDOM", "", "United kingdom"},
      {"", "", ""},
      {"FRANCE", "Frankreich", "Frankreich"},
      {"1st", "", "1st"},
  };
  for (const Case& c : cases) {
    TLand land;
    land.SetName(c.name);
    land.SetNameTranslated(c.translated);
    EXPECT_EQ(land.NameTranslated(), c.expected) << c.name;
  }
}

// The first read stores the derived text, and a later SetName does not refresh it. Set the final
// name before the translation is read for the first time.
TEST(TLand, KeepsTheDerivedTranslationOnceRead) {
  TLand land;
  land.SetName("SPAIN");
  EXPECT_EQ(land.NameTranslated(), "Spain");
  land.SetName("PORTUGAL");
  EXPECT_EQ(land.NameTranslated(), "Spain");
}

TEST(TLand, ClearKeepsTranslationAndUnitSystem) {
  TEinheit einheit;
  TSprache sprache;
  TSprachFamilie familie;
  TLand land;
  land.SetName("CANADA");
  land.SetNameTranslated("Kanada");
  land.SetISONumber(124);
  land.SetISO2Code("CA");
  land.SetISO3Code("CAN");
  land.SetEinheit(&einheit);
  land.AddSprache(&sprache);
  // A null language is ignored, which is why the count below is 1.
  land.AddSprache(nullptr);
  land.AddSprachFamilie(&familie);
  land.SetStandardSprache(&sprache);
  // The length 33 has to be given because the data contains zero bytes. Without it the string
  // would end at the first one, right after the eight bytes of the PNG signature.
  land.SetFlagge16(
      TCatalogueImage::PngFromBlob(std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x10\0\0\0\x10"
                                               "\x08\x06\0\0\0\0\0\0\0",
                                               33)));
  // Makes sure a flag was really set; otherwise finding null after Clear would prove nothing.
  ASSERT_NE(land.Flagge16(), nullptr);
  EXPECT_EQ(land.Sprachen()->Count(), 1U);
  land.Clear();
  EXPECT_EQ(land.Name(), "");
  EXPECT_EQ(land.ISONumber(), 0);
  EXPECT_EQ(land.ISO2Code(), "");
  EXPECT_EQ(land.ISO3Code(), "");
  EXPECT_EQ(land.Flagge16(), nullptr);
  EXPECT_TRUE(land.Sprachen()->IsEmpty());
  EXPECT_TRUE(land.SprachFamilien()->IsEmpty());
  EXPECT_EQ(land.StandardSprache(), nullptr);
  // A country object that is cleared and filled again still carries the old translation and unit
  // system, so these have to be set anew if they differ.
  EXPECT_EQ(land.NameTranslated(), "Kanada");
  EXPECT_EQ(land.Einheit(), &einheit);
}

// Codes match in either case, "de" finding "DE". The two-letter and three-letter codes are
// separate fields with separate lookups.
TEST(TLandList, FindsCountriesByCodeIgnoringCaseAndByNumber) {
  TLand germany, usa;
  germany.SetISO2Code("DE");
  germany.SetISO3Code("DEU");
  germany.SetISONumber(276);
  usa.SetISO2Code("US");
  usa.SetISO3Code("USA");
  usa.SetISONumber(840);
  auto list = std::make_shared<TLandList>(std::vector<TLand*>{&germany, &usa});
  EXPECT_EQ(list->GetByISO2Code("de"), &germany);
  EXPECT_EQ(list->GetByISO3Code("usa"), &usa);
  EXPECT_EQ(list->GetByISO2Code("fr"), nullptr);
  EXPECT_EQ(list->GetByISONumber(840), &usa);
  EXPECT_EQ(list->GetByISONumber(124), nullptr);
}

TEST(TLandList, SortsByNameAndByTranslatedName) {
  TLand a, b, c;
  a.SetName("SWEDEN");
  a.SetNameTranslated("Schweden");
  b.SetName("austria");
  c.SetName("Belgium");
  c.SetNameTranslated("Belgien");
  auto list = std::make_shared<TLandList>(std::vector<TLand*>{&a, &b, &c});
  EXPECT_EQ(list->SortByName()->Items(), (std::vector<TLand*>{&b, &c, &a}));
  // austria reads Austria through the fallback
  EXPECT_EQ(list->SortByNameTranslated()->Items(), (std::vector<TLand*>{&b, &c, &a}));
  EXPECT_EQ(list->Items(), (std::vector<TLand*>{&a, &b, &c}));
}

// Two families (German, English); documents whose standard language is German or none.
class DokumentFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    deutsch.SetSprachfamilie(&germanFamily);
    englisch.SetSprachfamilie(&englishFamily);
    // No file is in French, so this language and its family serve to ask for something that is
    // missing.
    franzoesisch.SetSprachfamilie(&frenchFamily);
    approval.SetStandardSprache(&deutsch);
    approval.SetDokumentTyp(TDokumentType::dtZulassung);
    help.SetDokumentTyp(TDokumentType::dtHilfe);
    approvalDe.SetSprache(&deutsch);
    approvalDe.SetDokumentNummer(&approval);
    approvalEn.SetSprache(&englisch);
    approvalEn.SetDokumentNummer(&approval);
    helpEn.SetSprache(&englisch);
    // helpEn is attached before helpDe, and the document keeps its files in that order.
    helpEn.SetDokumentNummer(&help);
    helpDe.SetSprache(&deutsch);
    helpDe.SetDokumentNummer(&help);
    files = std::make_shared<TDokumentDateiList>(
        std::vector<TDokumentDatei*>{&approvalDe, &approvalEn, &helpEn, &helpDe});
    numbers = std::make_shared<TDokumentNummerList>(std::vector<TDokumentNummer*>{&approval, &help});
  }

  TSprachFamilie germanFamily, englishFamily, frenchFamily;
  TSprache deutsch, englisch, franzoesisch;
  TDokumentNummer approval, help;
  TDokumentDatei approvalDe, approvalEn, helpEn, helpDe;
  // Both lists only point at the members above, whose addresses stay the same for the length of a
  // test.
  std::shared_ptr<TDokumentDateiList> files;
  std::shared_ptr<TDokumentNummerList> numbers;
};

TEST_F(DokumentFixture, FilesFollowTheirDocumentNumber) {
  EXPECT_EQ(approval.DokumentDateien()->Items(), (std::vector<TDokumentDatei*>{&approvalDe, &approvalEn}));
  // Moving the file takes it out of the approval's list and appends it to the end of the other
  // document's list.
  approvalEn.SetDokumentNummer(&help);
  EXPECT_EQ(approval.DokumentDateien()->Items(), std::vector<TDokumentDatei*>{&approvalDe});
  EXPECT_EQ(help.DokumentDateien()->Items(), (std::vector<TDokumentDatei*>{&helpEn, &helpDe, &approvalEn}));
}

// The fallback is decided once for the whole result, not for each document. English has files, so
// no standard language is consulted; French has none, so each file in its own document's standard
// language is returned.
TEST_F(DokumentFixture, FallsBackToTheStandardLanguageOnlyWhenAFamilyHasNoFiles) {
  EXPECT_EQ(files->GetBySprachFamilie(&englishFamily)->Items(),
            (std::vector<TDokumentDatei*>{&approvalEn, &helpEn}));
  EXPECT_EQ(files->GetBySprachFamilieOrDefaultSprachFamilie(&englishFamily)->Items(),
            (std::vector<TDokumentDatei*>{&approvalEn, &helpEn}));
  // no French file: the German file of the approval (standard language German); help has no standard language
  EXPECT_EQ(files->GetBySprachFamilieOrDefaultSprachFamilie(&frenchFamily)->Items(),
            std::vector<TDokumentDatei*>{&approvalDe});
  EXPECT_EQ(files->GetBySpracheOrDefaultSprache(&franzoesisch)->Items(),
            std::vector<TDokumentDatei*>{&approvalDe});
}

// A file is taken if it is in the language asked for or in its document's standard language.
// approvalDe comes in by the second rule. helpDe stays out, because help has no standard language
// and German was not asked for.
TEST_F(DokumentFixture, UnitesTheFamilyAndTheStandardLanguageInListOrder) {
  EXPECT_EQ(files->GetBySprachFamilieAndDefaultSprachFamilie(&englishFamily)->Items(),
            (std::vector<TDokumentDatei*>{&approvalDe, &approvalEn, &helpEn}));
  EXPECT_EQ(files->GetBySpracheAndDefaultSprache(&englisch)->Items(),
            (std::vector<TDokumentDatei*>{&approvalDe, &approvalEn, &helpEn}));
  // A null language matches no file, even though one of the documents has no standard language
  // either.
  EXPECT_TRUE(files->GetBySpracheAndDefaultSprache(nullptr)->IsEmpty());
  EXPECT_TRUE(files->GetBySprache(nullptr)->IsEmpty());
}

// The same fallback applies here within a single document: German files replace the missing French
// ones, but are not added to the English one.
TEST_F(DokumentFixture, DocumentAnswersFilesOfAFamilyOrOfItsStandardLanguage) {
  EXPECT_EQ(approval.GetFilesBySprachFamilie(&frenchFamily)->Items(),
            std::vector<TDokumentDatei*>{&approvalDe});
  EXPECT_EQ(approval.GetFilesBySprachFamilie(&englishFamily)->Items(),
            std::vector<TDokumentDatei*>{&approvalEn});
  EXPECT_TRUE(help.GetFilesBySprachFamilie(&frenchFamily)->IsEmpty());  // no standard language
}

// A document counts as having a language when one of its files is in it. There is no fallback
// here, so French finds nothing although the approval has a standard language.
TEST_F(DokumentFixture, NumberListFiltersByLanguageAndType) {
  EXPECT_TRUE(numbers->GetBySprache(nullptr)->IsEmpty());
  EXPECT_EQ(numbers->GetBySprache(&englisch)->Items(), (std::vector<TDokumentNummer*>{&approval, &help}));
  EXPECT_TRUE(numbers->GetBySprachFamilie(&frenchFamily)->IsEmpty());
  EXPECT_EQ(numbers->GetByTyp(TDokumentType::dtHilfe)->Items(), std::vector<TDokumentNummer*>{&help});
  // The result follows the list, not the order in which the types are written.
  EXPECT_EQ(numbers->GetByTyp(TDokumentTypeSet{TDokumentType::dtHilfe, TDokumentType::dtZulassung})->Items(),
            (std::vector<TDokumentNummer*>{&approval, &help}));
  EXPECT_TRUE(numbers->GetByTyp(TDokumentType::dtVideo)->IsEmpty());
}

// From an object of another class only the ID is taken over, here 9, and the name stays. From
// another TSprache the remaining fields follow too.
TEST(TSprache, AssignCopiesOnlyFromItsOwnClass) {
  TSprache source, target;
  source.SetID(7);
  source.SetLCID(1031);
  source.SetName("Deutsch");
  target.SetName("keep");
  TEinheit other;
  other.SetID(9);
  target.Assign(other);
  EXPECT_EQ(target.ID(), 9);
  EXPECT_EQ(target.Name(), "keep");
  target.Assign(source);
  EXPECT_EQ(target.ID(), 7);
  EXPECT_EQ(target.LCID(), 1031);
  EXPECT_EQ(target.Name(), "Deutsch");
}

}  // namespace
}  // namespace catalogue
