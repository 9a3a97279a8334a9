/*
 * Checks the language table and the shortcut texts from the outside. The first two tests read
 * records by position and compare their texts, including which ones end in a no-break space. The
 * third drives the three lookups, by culture, by language code and by language id, down to their
 * fallbacks. The last composes shortcut texts from records found by id. No fixture is needed, as
 * the tests only read the records.
 */
#include "gui/logic/vcl_language_helper.h"

#include <gtest/gtest.h>

#include <set>

namespace gui {
namespace {

TEST(TVclLanguageHelper, HoldsTwentyNineCulturesInTableOrderEachWithAllItsTexts) {
  // The order matters: lookups by language take the first matching row, so "en-gb" has to stand
  // before "en-ca" and "en-us".
  const char* const keys[] = {"en-gb", "zh-cn", "hr",    "cs",    "da", "nl-nl", "bg",    "en-ca",
                              "en-us", "fi",    "fr-fr", "de-de", "el", "hu",    "it-it", "lv",
                              "lt",    "no-no", "pl",    "pt-pt", "ro", "ru",    "sr-sp", "sk",
                              "sl",    "es-es", "sv-se", "th",    "tr"};
  // An ASSERT, not an EXPECT: the loop below indexes keys up to cRecordCount and would read past
  // the array if the two counts differed.
  ASSERT_EQ(std::size(keys), static_cast<std::size_t>(TVclLanguageHelper::cRecordCount));
  const std::string nbsp = "\u00a0";
  const std::set<std::string> plain = {"en-gb", "en-ca", "en-us", "de-de", "th"};
  for (int i = 0; i < TVclLanguageHelper::cRecordCount; ++i) {
    const TVclResourceStrings& record = TVclLanguageHelper::Record(i);
    EXPECT_EQ(record.Text(vtCulture), keys[i]);
    for (int c = vtWarning; c < cVclTextCount; ++c) {
      const std::string& text = record.Text(static_cast<TVclText>(c));
      EXPECT_FALSE(text.empty()) << keys[i] << " column " << c;
      // The no-break space takes more than one byte in UTF-8, so the tail is compared as a string;
      // the size check keeps the subtraction from wrapping round.
      const bool ends =
          text.size() >= nbsp.size() && text.compare(text.size() - nbsp.size(), nbsp.size(), nbsp) == 0;
      // Tested in both directions: "es-es" must end in the space up to vtYesToAll and must not
      // from vtClose on, while the cultures in plain never may.
      EXPECT_EQ(ends, c <= vtYesToAll && !plain.count(keys[i])) << keys[i] << " column " << c;
    }
  }
}

TEST(TVclLanguageHelper, GivesTheSpanishAndTheDefaultRowsAsTheyAreWritten) {
  const TVclResourceStrings& es = TVclLanguageHelper::ByLCID(3082);
  EXPECT_EQ(es.Text(vtCulture), "es-es");
  EXPECT_EQ(es.Text(vtYes), "&S\u00ed\u00a0");
  EXPECT_EQ(es.Text(vtInformation), "Informaci\u00f3n\u00a0");
  EXPECT_EQ(es.Text(vtClose), "&Cerrar");
  EXPECT_EQ(es.Text(vtKeyPageUp), "Re P\u00e1g");
  EXPECT_EQ(es.Text(vtPrefixShift), "May\u00fas+");
  const TVclResourceStrings& gb = TVclLanguageHelper::Default();
  EXPECT_EQ(gb.Text(vtCulture), "en-gb");
  EXPECT_EQ(gb.Text(vtNoToAll), "N&o to All");
  EXPECT_EQ(gb.Text(vtKeyBackspace), "BkSp");
  EXPECT_EQ(TVclLanguageHelper::ByCulture("de-DE").Text(vtPrefixCtrl), "Strg+");
}

TEST(TVclLanguageHelper, ChoosesTheRecordByCultureLanguageCodeAndLanguageId) {
  // "pt-BR" has no row of its own and falls back to the first "pt" row; "sr-Latn-CS" is cut to
  // "sr-la" and then found by "sr"; "ja-JP" and the empty name end at the default.
  const struct {
    const char* FCulture;
    const char* FKey;
  } cultures[] = {{"es-ES", "es-es"}, {"pt-BR", "pt-pt"}, {"de-AT", "de-de"},     {"ja-JP", "en-gb"},
                  {"EN-us", "en-us"}, {"", "en-gb"},      {"sr-Latn-CS", "sr-sp"}};
  for (const auto& c : cultures)
    EXPECT_EQ(TVclLanguageHelper::ByCulture(c.FCulture).Text(vtCulture), c.FKey) << c.FCulture;
  EXPECT_EQ(TVclLanguageHelper::ByLanguageCode("es").Text(vtCulture), "es-es");
  EXPECT_EQ(TVclLanguageHelper::ByLanguageCode("EN").Text(vtCulture), "en-gb");
  EXPECT_EQ(TVclLanguageHelper::ByLanguageCode("xx").Text(vtCulture), "en-gb");
  // 2058 goes through "es-MX" to the Spanish row. 1041 has a culture but no row, 0 and -7 have no
  // culture, and all three give the default.
  const struct {
    std::int32_t FLCID;
    const char* FKey;
  } ids[] = {{1033, "en-us"}, {2057, "en-gb"}, {4105, "en-ca"}, {3082, "es-es"},
             {2058, "es-es"}, {1041, "en-gb"}, {0, "en-gb"},    {-7, "en-gb"}};
  for (const auto& c : ids) EXPECT_EQ(TVclLanguageHelper::ByLCID(c.FLCID).Text(vtCulture), c.FKey) << c.FLCID;
}

TEST(ShortCutText, PutsShiftCtrlAltBeforeTheKeyInTheRecordsNames) {
  const TVclResourceStrings& es = TVclLanguageHelper::ByLCID(3082);
  const TVclResourceStrings& us = TVclLanguageHelper::ByLCID(1033);
  // The low byte is the key, the bits above it are shift (0x2000), ctrl (0x4000) and alt (0x8000).
  const struct {
    std::uint16_t FShortCut;
    const TVclResourceStrings* FRecord;
    const char* FText;
  } cases[] = {
      {0x6000 | 'S', &es, "May\u00fas+Ctrl+S"},  // Ctrl+Shift+S: shift first
      {0x4000 | 'S', &us, "Ctrl+S"},
      {120, &us, "F9"},
      {97, &us, "1"},  // numeric keypad 1
      {0x8000 | 46, &es, "Alt+Supr"},
      {33, &es, "Re P\u00e1g"},
      {13, &es, "Entrar"},
      {0x2000 | 135, &us, "Shift+F24"},
      {0x4000 | 200, &us, ""},  // no text for the key: no prefixes either
      {0, &us, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ShortCutText(c.FShortCut, *c.FRecord), c.FText) << c.FShortCut;
}

}  // namespace
}  // namespace gui
