// The two language libraries as the program uses them: loaded with dlopen, both entries bound by name.
// The expected texts are the ones the program's description quotes; the list of quoted ids is the table
// in data/language/README.md, so an id added there without a text in a library fails here.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "language/language_entries.h"
#include "test_support/temp_dir.h"

namespace {

class TLoadedLanguage {
 public:
  explicit TLoadedLanguage(const char* aPath) : FHandle(dlopen(aPath, RTLD_NOW | RTLD_LOCAL)) {
    if (FHandle == nullptr) return;
    FGetRes = reinterpret_cast<TLanguageTextEntry>(dlsym(FHandle, language::cGetResEntry));
    FGetAlias = reinterpret_cast<TLanguageTextEntry>(dlsym(FHandle, language::cGetAliasEntry));
  }
  ~TLoadedLanguage() {
    if (FHandle != nullptr) dlclose(FHandle);
  }
  TLoadedLanguage(const TLoadedLanguage&) = delete;
  TLoadedLanguage& operator=(const TLoadedLanguage&) = delete;

  bool IsBound() const { return FGetRes != nullptr && FGetAlias != nullptr; }
  std::string Res(std::int32_t aId) const { return FGetRes(aId); }
  std::string Alias(std::int32_t aId) const { return FGetAlias(aId); }

 private:
  void* FHandle;
  TLanguageTextEntry FGetRes = nullptr;
  TLanguageTextEntry FGetAlias = nullptr;
};

class LanguageLibrary : public ::testing::Test {
 protected:
  TLoadedLanguage FEnglish{DOVETTA_LANGUAGE_EN_US};
  TLoadedLanguage FSpanish{DOVETTA_LANGUAGE_ES_ES};

  void SetUp() override {
    ASSERT_TRUE(FEnglish.IsBound()) << dlerror();
    ASSERT_TRUE(FSpanish.IsBound()) << dlerror();
  }
};

std::vector<std::int32_t> QuotedIds() {
  std::ifstream readme(DOVETTA_LANGUAGE_README);
  const std::regex row(R"(^\| (\d{8}) \|)");
  std::vector<std::int32_t> ids;
  std::smatch match;
  for (std::string line; std::getline(readme, line);)
    if (std::regex_search(line, match, row)) ids.push_back(std::stoi(match[1]));
  return ids;
}

std::vector<std::string> Placeholders(const std::string& aText) {
  std::vector<std::string> found;
  for (std::size_t at = aText.find('%'); at != std::string::npos && at + 1 < aText.size();
       at = aText.find('%', at + 2))
    found.push_back(aText.substr(at, 2));
  return found;
}

TEST_F(LanguageLibrary, AnswersTheQuotedSpanishTextsUnchanged) {
  const struct {
    std::int32_t FId;
    const char* FText;
  } cases[] = {
      {20000003, "¿Deben guardarse los cambios en el fichero %s?"},  // "%s" stays for the caller
      {20000266, "Advertencia"},
      {20000282, "Todos sí"},
      {20000466, "Cerrar"},
      {20000129, "Sin "},
      {20000072, "Anclaje aislado"},
      {20000186, "Acero inoxidable"},
      {20012284,
       "La distancia del centro exterior de un agujero ranurado al borde de la placa de anclaje debe ser de "
       "al menos %s."},
  };
  for (const auto& c : cases) EXPECT_EQ(FSpanish.Res(c.FId), c.FText) << c.FId;
  // A text of several lines keeps its carriage return and line feed.
  EXPECT_TRUE(FSpanish.Res(20000777).starts_with("Notas relativas al cálculo:\r\n"));
  EXPECT_NE(FSpanish.Res(20000879).find("europeo.\r\nEl cálculo se lleva a cabo"), std::string::npos);
}

// The English texts written here use the words of American engineering practice (ACI 318, ASCE 7): a
// "check", the "member thickness", the "Seismic Design Category".
TEST_F(LanguageLibrary, SpeaksTheEnglishOfStructuralEngineers) {
  const struct {
    std::int32_t FId;
    const char* FText;
  } cases[] = {
      {20000205, "Check"},
      {20000038, "Member thickness"},
      {20000133, "Edge distances / Member thickness"},
      {20000216, "Edge distances / Member thickness"},
      {20000245, "Seismic Design Category C, D, E or F"},
      {20000599, "The selected Seismic Design Category is not approved for this anchor."},
  };
  for (const auto& c : cases) EXPECT_EQ(FEnglish.Res(c.FId), c.FText) << c.FId;
}

// The anchor's refusal for seismic performance category C1 and the one for C2 say which category the
// anchor lacks, in both languages (the quoted Spanish text is the same for both).
// The seismic notes and verdicts speak one Spanish, Spain's: "resistencias de cálculo" and "el elemento
// fijado (que) plastifica", never the American "resistencias de diseño" and "aditamento que fluye" beside
// them.
TEST_F(LanguageLibrary, SpeaksOneSpanishInTheSeismicNotesAndVerdicts) {
  std::vector<std::int32_t> ids;
  for (std::int32_t id = 20012341; id <= 20012349; ++id) ids.push_back(id);
  for (std::int32_t id = 20012441; id <= 20012447; ++id) ids.push_back(id);
  for (std::int32_t id = 20012560; id <= 20012567; ++id) ids.push_back(id);
  for (const std::int32_t id : ids) {
    const std::string text = FSpanish.Res(id);
    for (const char* other : {"de diseño", "aditamento", "fluye"})
      EXPECT_EQ(text.find(other), std::string::npos) << id << ": " << text;
  }
  EXPECT_NE(FSpanish.Res(20012344).find("elemento fijado que plastifica"), std::string::npos);
}

// The Spanish says what the English says: the verdict of an anchor that fails is "not suitable", "no es
// adecuado" as the refusals say it (not "not applicable"), and the anchors' column of the table of
// anchor forces is headed in Spanish ("N.º", not the German "Nr.").
TEST_F(LanguageLibrary, SaysInSpanishWhatTheEnglishSays) {
  const struct {
    std::int32_t FId;
    const char* FEnglish;
    const char* FSpanish;
  } cases[] = {{20000051, "The selected anchor is not suitable", "El anclaje seleccionado no es adecuado"},
               {20000052, "The selected anchor is suitable", "El anclaje seleccionado es adecuado"},
               {20012575, "Anchor Nr.", "N.º de anclaje"},
               {20012574, "Group of %s anchors", "Grupo de %s anclajes"}};
  for (const auto& c : cases) {
    EXPECT_EQ(FEnglish.Res(c.FId), c.FEnglish) << c.FId;
    EXPECT_EQ(FSpanish.Res(c.FId), c.FSpanish) << c.FId;
  }
  for (std::int32_t id = 20000003; id <= 20012576; ++id)
    EXPECT_EQ(FSpanish.Res(id).find("es aplicable"), std::string::npos) << id;
}

TEST_F(LanguageLibrary, TellsTheTwoSeismicPerformanceRefusalsApart) {
  for (const TLoadedLanguage* library : {&FEnglish, &FSpanish}) {
    const std::string c1 = library->Res(20000590), c2 = library->Res(20000591);
    EXPECT_NE(c1, c2);
    EXPECT_NE(c1.find("C1"), std::string::npos) << c1;
    EXPECT_NE(c2.find("C2"), std::string::npos) << c2;
  }
  EXPECT_TRUE(
      FSpanish.Res(20000590).starts_with("El anclaje no es adecuado para las acciones sísmicas "
                                         "seleccionadas"));
}

// The report prints the notes text (20000086) right under its heading (20000212, "Notes"): the text
// must not open with that word as a label of its own, in either language.
TEST_F(LanguageLibrary, StartsTheReportNotesWithoutRepeatingTheirHeading) {
  const struct {
    const TLoadedLanguage* FLibrary;
    const char* FLabel;
    const char* FStart;
  } cases[] = {{&FEnglish, "Notes", "Check the design"}, {&FSpanish, "Notas", "Compruebe el cálculo"}};
  for (const auto& c : cases) {
    const std::string notes = c.FLibrary->Res(20000086), heading = c.FLibrary->Res(20000212);
    EXPECT_FALSE(notes.starts_with(heading)) << notes;
    EXPECT_FALSE(notes.starts_with(c.FLabel)) << notes;
    EXPECT_TRUE(notes.starts_with(c.FStart)) << notes;
  }
}
// The translators' full text list: 835 ids, as the description of the language library numbers them.
std::set<std::int32_t> FullTextList() {
  const std::pair<std::int32_t, std::int32_t> ranges[] = {
      {20000003, 20000264}, {20000266, 20000466}, {20000468, 20000519}, {20000521, 20000561},
      {20000563, 20000568}, {20000571, 20000605}, {20000609, 20000610}, {20000612, 20000612},
      {20000614, 20000671}, {20000673, 20000684}, {20000686, 20000695}, {20000697, 20000703},
      {20000705, 20000723}, {20000725, 20000726}, {20000730, 20000739}, {20000741, 20000793},
      {20000795, 20000815}, {20000837, 20000857}, {20000859, 20000860}, {20000862, 20000880},
      {20012284, 20012284}};
  std::set<std::int32_t> ids;
  for (const auto& [first, last] : ranges)
    for (std::int32_t id = first; id <= last; ++id) ids.insert(id);
  return ids;
}

TEST_F(LanguageLibrary, AnswersEveryIdOfTheFullTextListInBothLanguages) {
  const auto ids = FullTextList();
  ASSERT_EQ(ids.size(), 835u);
  for (const std::int32_t id : ids) {
    const std::string english = FEnglish.Res(id), spanish = FSpanish.Res(id);
    EXPECT_NE(english, "?") << id;
    EXPECT_NE(spanish, "?") << id;
    EXPECT_EQ(Placeholders(english), Placeholders(spanish)) << id;
    EXPECT_EQ(FEnglish.Alias(id), english) << id;
    EXPECT_EQ(FSpanish.Alias(id), spanish) << id;
  }
  // An id nothing in the program shows says so instead of passing for a real text.
  EXPECT_EQ(FEnglish.Res(20000005), "Text 20000005 (not used by this program)");
  EXPECT_EQ(FSpanish.Res(20000005), "Texto 20000005 (sin uso en este programa)");
}

TEST_F(LanguageLibrary, AnswersAQuestionMarkForEveryIdWithoutText) {
  // One below the first id, one above the last of the block, the gaps between the list's ranges, and ids
  // far outside.
  for (const TLoadedLanguage* library : {&FEnglish, &FSpanish})
    for (std::int32_t id : {20000002, 20000881, 20000265, 20000467, 20000562, 20000816, 20000836, 20012283,
                            20012285, 0, -1, 2147483647}) {
      EXPECT_EQ(library->Res(id), "?") << id;
      EXPECT_EQ(library->Alias(id), "?") << id;
    }
}

TEST_F(LanguageLibrary, GivesEveryQuotedIdATextInBothLanguagesWithTheSamePlaceholders) {
  const auto ids = QuotedIds();
  ASSERT_GT(ids.size(), 400u) << "the README's id table was not found";
  for (const std::int32_t id : ids) {
    const std::string english = FEnglish.Res(id), spanish = FSpanish.Res(id);
    EXPECT_NE(english, "?") << id << " has no English text";
    EXPECT_NE(spanish, "?") << id << " has no Spanish text";
    EXPECT_EQ(Placeholders(english), Placeholders(spanish)) << id;
    EXPECT_EQ(FEnglish.Alias(id), english) << id;
    EXPECT_EQ(FSpanish.Alias(id), spanish) << id;
  }
}

// A slotted hole has one Spanish name, "agujero ranurado", in the arrangement names, the plausibility
// message and the report's note alike; the quoted tables mixed in "taladro rasgado".
TEST_F(LanguageLibrary, CallsASlottedHoleOneNameInSpanish) {
  for (const std::int32_t id : {20000161, 20000162, 20000163, 20000164, 20012284, 20012398, 20012504}) {
    const std::string spanish = FSpanish.Res(id);
    EXPECT_TRUE(spanish.find("agujero ranurado") != std::string::npos ||
                spanish.find("agujeros ranurados") != std::string::npos)
        << id << ": " << spanish;
  }
  // Every id of the Spanish table, as the table lists them.
  std::ifstream table(std::filesystem::path(DOVETTA_LANGUAGE_README).parent_path() / "es_ES.txt");
  ASSERT_TRUE(table);
  int checked = 0;
  for (std::string line; std::getline(table, line);) {
    std::int32_t id = 0;
    if (line.empty() || line[0] == '#' ||
        std::from_chars(line.data(), line.data() + line.size(), id).ec != std::errc())
      continue;
    ++checked;
    const std::string spanish = FSpanish.Res(id);
    EXPECT_EQ(spanish.find("rasgad"), std::string::npos) << id << ": " << spanish;
    EXPECT_EQ(spanish.find("slotted"), std::string::npos) << id << ": " << spanish;
  }
  EXPECT_GT(checked, 800);
}

TEST_F(LanguageLibrary, HandsOutTextFromItsOwnTableThatLivesAsLongAsTheLibrary) {
  // The same pointer for each call: nothing is allocated that the caller would have to free.
  TLanguageTextEntry getRes = nullptr;
  void* handle = dlopen(DOVETTA_LANGUAGE_EN_US, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr);
  getRes = reinterpret_cast<TLanguageTextEntry>(dlsym(handle, language::cGetResEntry));
  EXPECT_EQ(getRes(20000266), getRes(20000266));
  EXPECT_STREQ(getRes(20000266), "Warning");
  dlclose(handle);
}

TEST(LanguageTableGenerator, RefusesATableATranslatorBroke) {
  test_support::TempDir folder;
  const struct {
    const char* FName;
    const char* FTable;
  } broken[] = {
      {"no TAB", "20000003 text\n"},
      {"short id", "2000003\ttext\n"},
      {"repeated id", "20000003\ta\n20000003\tb\n"},
      {"unknown escape", "20000003\ta\\qb\n"},
      {"not UTF-8", "20000003\t\xE9t\xE9\n"},
      {"empty text", "20000003\t\n"},
  };
  for (const auto& b : broken) {
    test_support::WriteFile(folder.File("table.txt"), b.FTable);
    const std::string command = std::string(DOVETTA_LANGUAGE_GENERATOR) + " " +
                                folder.File("table.txt").string() + " " + folder.File("out.cpp").string() +
                                " 2>/dev/null";
    EXPECT_NE(std::system(command.c_str()), 0) << b.FName;
    EXPECT_FALSE(std::filesystem::exists(folder.File("out.cpp"))) << b.FName;
  }
}

}  // namespace

namespace {

// Runs the generator on aTable checked against aOther; true when it made the table.
bool GeneratesAgainst(const test_support::TempDir& aFolder, const std::string& aTable,
                      const std::string& aOther) {
  test_support::WriteFile(aFolder.File("table.txt"), aTable);
  test_support::WriteFile(aFolder.File("other.txt"), aOther);
  std::filesystem::remove(aFolder.File("out.cpp"));
  const std::string command = std::string(DOVETTA_LANGUAGE_GENERATOR) + " " +
                              aFolder.File("table.txt").string() + " " + aFolder.File("out.cpp").string() +
                              " " + aFolder.File("other.txt").string() + " 2>/dev/null";
  const bool made = std::system(command.c_str()) == 0;
  EXPECT_EQ(made, std::filesystem::exists(aFolder.File("out.cpp")));
  return made;
}

}  // namespace

// A text one translator added and the other did not, or filled with other arguments, would show "?" or
// print the wrong value in one language only: the build stops instead of the README's row having to
// catch it.
TEST(LanguageTableGenerator, RefusesTablesWhoseIdsOrPlaceholdersDiffer) {
  test_support::TempDir folder;
  const struct {
    const char* FName;
    const char* FTable;
    const char* FOther;
    bool FMade;
  } cases[] = {
      {"same ids and placeholders", "20000003\tSave %s? (%d)\n", "20000003\t¿Guardar %s? (%d)\n", true},
      {"a percent sign is text", "20000003\t20 % of %s, 100%%\n", "20000003\t20 % de %s, 100%%\n", true},
      {"an id only here", "20000003\ta\n20000004\tb\n", "20000003\ta\n", false},
      {"an id only there", "20000003\ta\n", "20000003\ta\n20000004\tb\n", false},
      {"another placeholder", "20000003\t%s anchors\n", "20000003\t%d anclajes\n", false},
      {"placeholders swapped", "20000003\t%s of %d\n", "20000003\t%d de %s\n", false},
      {"a placeholder lost", "20000003\t%s along %s\n", "20000003\ten la dirección %s\n", false},
  };
  for (const auto& c : cases) EXPECT_EQ(GeneratesAgainst(folder, c.FTable, c.FOther), c.FMade) << c.FName;
}
