// The loadable library as the program uses it: loaded with dlopen, its six entries and free function
// found by name, documents passed as UTF-8 text. Failures come back as answer 2 with a message while
// the caller keeps its own result document.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <tuple>

#include "calc_aci318/calc_aci318_outcome.h"
#include "calc_aci318/library/aci318_entries.h"
#include "calc_aci318/tests/grouping_test_fixture.h"
#include "core/calc/calc_document.h"
#include "core/calc/calc_duebel_aci318.h"
#include "core/calc/calc_result.h"

namespace calc_aci318 {
namespace {

using TFreeText = void (*)(char*);

// The library, loaded once for all tests of this file, as the program loads it.
class TLoadedLibrary {
 public:
  TLoadedLibrary() : FHandle(dlopen(DOVETTA_ACI318_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL)) {}
  ~TLoadedLibrary() {
    if (FHandle != nullptr) dlclose(FHandle);
  }
  TLoadedLibrary(const TLoadedLibrary&) = delete;
  TLoadedLibrary& operator=(const TLoadedLibrary&) = delete;
  void* Handle() const { return FHandle; }
  template <class Function>
  Function Find(const char* aName) const {
    return FHandle == nullptr ? nullptr : reinterpret_cast<Function>(dlsym(FHandle, aName));
  }

 private:
  void* FHandle;
};

const TLoadedLibrary& Library() {
  static const TLoadedLibrary library;
  return library;
}

// One entry call with its handed-out texts kept and freed by the library.
struct TEntryCall {
  int Answer = -1;
  int HasError = -1;
  std::string NewResult;
  bool HasNewResult = false;
  std::string Message;
  bool HasMessage = false;
};

TEntryCall Call(const char* aEntry, const char* aParameters, const char* aAnchor, const char* aResult) {
  const auto entry = Library().Find<TCalcACI318Entry>(aEntry);
  const auto freeText = Library().Find<TFreeText>("CalcACI318_FreeText");
  TEntryCall call;
  if (entry == nullptr || freeText == nullptr) return call;
  char* newResult = reinterpret_cast<char*>(1);  // the entry must clear both out pointers itself
  char* message = reinterpret_cast<char*>(1);
  call.Answer = entry(aParameters, aAnchor, aResult, &newResult, &call.HasError, &message);
  call.HasNewResult = newResult != nullptr;
  call.HasMessage = message != nullptr;
  if (newResult != nullptr) call.NewResult = newResult;
  if (message != nullptr) call.Message = message;
  freeText(newResult);
  freeText(message);
  return call;
}

// Documents of a single anchor in a member without edges, one combination per load type given.
struct TDocuments {
  std::string Parameters;
  std::string Anchor;
  std::string Result;
};

TDocuments EmptyDocuments() {
  TDocuments documents;
  documents.Parameters = test::MakeParameter(test::TMemberSides{})->ToJson();
  core::TCalcDuebelACI318_Mechanic anchor;
  // A diameter, a drill bit and the two formula texts: the library refuses an anchor without them.
  anchor.Fd = 12;
  anchor.Fd_bit = 14;
  anchor.Fk_cp = "if(hef<63,5;1;2)";  // the catalogue's metric k_cp
  anchor.Fh_min = "2*hef";
  anchor.Fh_ef = 100;
  // The adhesive entries read the same document: its range of embedment depths beside the mechanical keys.
  documents.Anchor = "{\"Fh_ef_min\":100,\"Fh_ef_max\":200," + core::CalcDocumentToJson(anchor).substr(1);
  core::TDuebelResult result;
  documents.Result = result.ToJson();
  return documents;
}

const char* const cEntries[] = {"CalcACI318_08_Mech", "CalcACI318_08_Chem", "CalcACI318_11_Mech",
                                "CalcACI318_11_Chem", "CalcACI318_14_Mech", "CalcACI318_14_Chem"};

TEST(TACI318Library, LoadsAndExportsItsSixEntriesAndItsFreeFunctionOnly) {
  ASSERT_NE(Library().Handle(), nullptr) << dlerror();
  for (const char* name : cEntries) EXPECT_NE(Library().Find<TCalcACI318Entry>(name), nullptr) << name;
  EXPECT_NE(Library().Find<TFreeText>("CalcACI318_FreeText"), nullptr);
  // The calculation model stays inside: no C++ symbol of it is visible.
  EXPECT_EQ(dlsym(Library().Handle(), "_ZN11calc_aci3189PathScaleE"), nullptr);
}

TEST(TACI318Library, AResultWithoutCombinationsAnswersOneWithTheDocumentWrittenBack) {
  const TDocuments documents = EmptyDocuments();
  for (const char* entry : cEntries) {
    const TEntryCall call =
        Call(entry, documents.Parameters.c_str(), documents.Anchor.c_str(), documents.Result.c_str());
    EXPECT_EQ(call.Answer, 1) << entry << ": " << call.Message;
    EXPECT_TRUE(call.HasNewResult) << entry;
    EXPECT_FALSE(call.HasMessage) << entry;
    EXPECT_EQ(call.HasError, 0) << entry;
    core::TDuebelResult back;
    EXPECT_TRUE(back.FromJson(call.NewResult)) << entry;
  }
}

struct TBadCase {
  const char* Name;
  const char* Parameters;
  const char* Anchor;
  const char* Result;
};

TEST(TACI318Library, BadDocumentsAnswerTwoWithAMessageAndLeaveTheCallersResultAlone) {
  const TDocuments good = EmptyDocuments();
  const std::string callersResult = good.Result;
  const TBadCase cases[] = {
      {"parameters not JSON", "{not json", good.Anchor.c_str(), callersResult.c_str()},
      {"anchor not JSON", good.Parameters.c_str(), "]]", callersResult.c_str()},
      {"result not JSON", good.Parameters.c_str(), good.Anchor.c_str(), "{\"FLastkombinationen\":"},
      {"result not an object", good.Parameters.c_str(), good.Anchor.c_str(), "[1,2]"},
      {"missing parameters", nullptr, good.Anchor.c_str(), callersResult.c_str()},
      {"missing anchor", good.Parameters.c_str(), nullptr, callersResult.c_str()},
      {"missing result", good.Parameters.c_str(), good.Anchor.c_str(), nullptr},
  };
  for (const char* entry : cEntries) {
    for (const TBadCase& c : cases) {
      const TEntryCall call = Call(entry, c.Parameters, c.Anchor, c.Result);
      EXPECT_EQ(call.Answer, 2) << entry << ": " << c.Name;
      EXPECT_FALSE(call.HasNewResult) << entry << ": " << c.Name;
      EXPECT_TRUE(call.HasMessage) << entry << ": " << c.Name;
      EXPECT_NE(call.Message.find("ACI 318 calculation failed"), std::string::npos) << call.Message;
    }
  }
  EXPECT_EQ(callersResult, good.Result);
}

TEST(TACI318Library, ANullPlaceForTheResultIsAFailureNotACrash) {
  const TDocuments documents = EmptyDocuments();
  const auto entry = Library().Find<TCalcACI318Entry>("CalcACI318_11_Mech");
  const auto freeText = Library().Find<TFreeText>("CalcACI318_FreeText");
  ASSERT_NE(entry, nullptr);
  char* message = nullptr;
  EXPECT_EQ(entry(documents.Parameters.c_str(), documents.Anchor.c_str(), documents.Result.c_str(), nullptr,
                  nullptr, &message),
            2);
  ASSERT_NE(message, nullptr);
  freeText(message);
  // Without any out pointer at all the entry still answers.
  EXPECT_EQ(entry(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 2);
  freeText(nullptr);
}

}  // namespace
}  // namespace calc_aci318

namespace calc_aci318 {
namespace {

// One post-installed anchor far from every edge in cracked normal-weight concrete, 318-14, imperial:
// f'c = 4000 psi, h_ef = 4 in, k_cr = 17, N_sa = 10000 lbf, V_sa = 6000 lbf, N_p,cr = 3000 lbf with
// n = 0.5, Category 1, ductile steel, k_cp = 2, the strength-design load factors (φ of 17.3.3, Condition B).
// Demand N = 2000 lbf, V = 1000 lbf.
TDocuments SingleAnchorDocuments(catalogue::TLoadType aLoadType = catalogue::TLoadType::ltNormal,
                                 double aN_sa = 10000) {
  TDocuments documents;
  auto parameters = test::MakeParameter(test::TMemberSides{}, 12, catalogue::TUnitSystem::usImperial);
  parameters->FMaterial.FCracked = true;
  parameters->FMaterial.FCompressiveStrength = {4000.0, foundation::TStressUnit::su_psi};
  parameters->FMaterial.FConcreteType = catalogue::TACI_ConcreteType::Normalbeton;
  if (aLoadType == catalogue::TLoadType::ltSeismic) {
    parameters->FLoads.FACI_SeismicCategory = catalogue::TACI_SeismicCategory::scD;
  }
  parameters->FLoads.FSeismicTensionType = catalogue::TACI_SeismicTensionType::stb;
  parameters->FLoads.FSeismicShearType = catalogue::TACI_SeismicShearType::ssb;
  documents.Parameters = parameters->ToJson();
  core::TCalcDuebelACI318_Mechanic anchor;
  anchor.Fh_ef = 4;
  anchor.Fk_cr = 17;
  anchor.Fk_ucr = 24;
  anchor.Fd = 0.5;
  anchor.Fd_bit = 0.5;
  anchor.FN_sa = aN_sa;
  anchor.FV_sa = 6000;
  anchor.FN_p_cr = 3000;
  anchor.FN_p_uncr = 4000;
  anchor.FN_eq = 2500;
  anchor.FV_eq = 5000;
  anchor.Fn_cr = 0.5;
  anchor.Fn_uncr = 0.5;
  anchor.Fccr = 8;
  anchor.Fk_cp = "if(hef<2,5;1;2)";  // the catalogue's imperial k_cp
  anchor.Fh_min = "1,5*hef";
  anchor.FIsPostInstalledAnchor = true;
  anchor.FfAnchorCategory = catalogue::TACI_AnchorCategory::acPostInstalled_Cat1;
  anchor.FSteelDuctility = catalogue::TSteelDuctility::sdDuctile;
  documents.Anchor = core::CalcDocumentToJson(anchor);
  core::TDuebelResult result;
  core::TLastKombination* combination = result.LastKombinationen().NewLastkombination();
  combination->SetLoadType(aLoadType);
  auto forces = test::MakeSet({{0, 0, 2000}});
  (*forces)[0]->FVyiVy = 1000;
  forces->SKType().SetEdgeIndex(-1);
  combination->LastfallResultList()[0]->SchnittkraftList().Add(std::move(forces));
  documents.Result = result.ToJson();
  return documents;
}

const core::TCustomNachweis* ProofOf(const core::TNachweisList& aList, const char* aClass) {
  const persistence::TClassInfo* info = core::FindNachweisClass(std::string("CalcNachweiseACI318.") + aClass);
  return info == nullptr ? nullptr : aList.GetNachweisByClass(*info);
}

TEST(TACI318Library, ChecksASingleMechanicalAnchorThroughTheEntry) {
  const TDocuments documents = SingleAnchorDocuments();
  const TEntryCall call = Call("CalcACI318_14_Mech", documents.Parameters.c_str(), documents.Anchor.c_str(),
                               documents.Result.c_str());
  ASSERT_EQ(call.Answer, 0) << call.Message;
  EXPECT_EQ(call.HasError, 0);
  core::TDuebelResult result;
  ASSERT_TRUE(result.FromJson(call.NewResult));
  EXPECT_EQ(result.HefOptimiert().FValue, 4);
  const core::TNachweisList& proofs = result.LastKombinationen()[0]->LastfallResultList()[0]->Nachweise();
  struct TExpected {
    const char* Class;
    double Capacity;
    double Eta;
  };
  // N_b = 17·1·√4000·4^1.5 = 17·63.2456·8 = 8601.40 lbf; A_Nc/A_Nc0 and every ψ are 1 (cracked).
  const double N_b = 17 * std::sqrt(4000.0) * 8;
  // Pull-out: (4000/2500)^0.5·3000 = 3794.73 lbf.
  const double N_p = std::sqrt(4000.0 / 2500.0) * 3000;
  const TExpected expected[] = {
      {"TSteelFailureTension_ACI318_14", 0.75 * 10000, 100 * 2000 / 7500.0},          // 26.67 %
      {"TConcreteBreakoutTension_ACI318_14", 0.65 * N_b, 100 * 2000 / (0.65 * N_b)},  // 35.77 %
      {"TPulloutFailureTension_ACI318_14", 0.65 * N_p, 100 * 2000 / (0.65 * N_p)},    // 81.08 %
      {"TSteelFailureShear_ACI318_14", 0.65 * 6000, 100 * 1000 / 3900.0},             // 25.64 %
      // V_cpg = k_cp·N_cbg = 2·8601.40, φ = 0.70: 12041.96 lbf, 8.30 %
      {"TPryoutFailure_Group_Mechanical_ACI318_14", 0.70 * 2 * N_b, 100 * 1000 / (0.70 * 2 * N_b)},
  };
  for (const TExpected& e : expected) {
    const core::TCustomNachweis* proof = ProofOf(proofs, e.Class);
    ASSERT_NE(proof, nullptr) << e.Class;
    EXPECT_TRUE(proof->NachweisGefuehrt()) << e.Class;
    EXPECT_NEAR(proof->Capacity(), e.Capacity, 1e-6 * e.Capacity) << e.Class;
    EXPECT_NEAR(proof->eta(), e.Eta, 1e-6 * e.Eta) << e.Class;
  }
  // The single-anchor pry-out equals the group's and is removed.
  EXPECT_EQ(ProofOf(proofs, "TPryoutFailure_Anchor_Mechanical_ACI318_14"), nullptr);
  // Interaction: β_N = 81.08 (pull-out), β_V = 25.64 (steel shear): (81.08 + 25.64)/1.2 = 88.93 %.
  const core::TCustomNachweis* interaction = ProofOf(proofs, "TInteraktionACI318");
  ASSERT_NE(interaction, nullptr);
  EXPECT_NEAR(interaction->eta(), (100 * 2000 / (0.65 * N_p) + 100 * 1000 / 3900.0) / 1.2, 1e-6);
}

TEST(TACI318Library, EachCallReadsItsOwnParametersWhenTheyChangeBetweenCalls) {
  // The anchor above at f'c = 4000 and 2500 psi, called in turn: pull-out (f'c/2500)^0.5·3000 lbf, so
  // η = 2000/(0.65·3794.73) = 81.08 % and 2000/(0.65·3000) = 102.56 %; a parameter text that does not
  // read in between answers 2 whatever was read before.
  TDocuments documents = SingleAnchorDocuments();
  auto parameters = test::MakeParameter(test::TMemberSides{}, 12, catalogue::TUnitSystem::usImperial);
  core::CalcDocumentFromJson(documents.Parameters, *parameters);
  const std::string strong = documents.Parameters;
  parameters->FMaterial.FCompressiveStrength = {2500.0, foundation::TStressUnit::su_psi};
  const std::string weak = parameters->ToJson();
  const double strongEta = 100 * 2000 / (0.65 * std::sqrt(4000.0 / 2500.0) * 3000);
  const double weakEta = 100 * 2000 / (0.65 * 3000);
  const struct {
    const std::string* Parameters;
    double PulloutEta;  // 0: the call fails
  } calls[] = {{&strong, strongEta}, {&weak, weakEta}, {&strong, strongEta}, {nullptr, 0},
               {&strong, strongEta}, {&weak, weakEta}, {&weak, weakEta}};
  for (const auto& c : calls) {
    const std::string text = c.Parameters != nullptr ? *c.Parameters : strong.substr(0, strong.size() / 2);
    const TEntryCall call =
        Call("CalcACI318_14_Mech", text.c_str(), documents.Anchor.c_str(), documents.Result.c_str());
    if (c.Parameters == nullptr) {
      EXPECT_EQ(call.Answer, 2);
      continue;
    }
    ASSERT_EQ(call.Answer, 0) << call.Message;
    core::TDuebelResult result;
    ASSERT_TRUE(result.FromJson(call.NewResult));
    const core::TCustomNachweis* pullout =
        ProofOf(result.LastKombinationen()[0]->LastfallResultList()[0]->Nachweise(),
                "TPulloutFailureTension_ACI318_14");
    ASSERT_NE(pullout, nullptr);
    EXPECT_NEAR(pullout->eta(), c.PulloutEta, 1e-6 * c.PulloutEta);
  }
}

// A document the entry cannot read is named in the message, with the byte offset where its text stops
// being JSON: "{not json" after its brace (1), "]]" at once (0), and the result cut off after its first
// member name, at its end (22 bytes).
TEST(TACI318Library, NamesTheDocumentItCannotReadAndWhereItsTextFails) {
  const TDocuments good = EmptyDocuments();
  const struct {
    const char* Name;
    const char* Parameters;
    const char* Anchor;
    const char* Result;
    const char* Message;
  } cases[] = {
      {"parameters", "{not json", good.Anchor.c_str(), good.Result.c_str(),
       "The parameter document is not JSON: Missing a name for object member. at offset 1"},
      {"anchor", good.Parameters.c_str(), "]]", good.Result.c_str(), "The anchor document is not JSON: "},
      {"result", good.Parameters.c_str(), good.Anchor.c_str(),
       "{\"FLastkombinationen\":", "The result document is not JSON: "},
      {"result not an object", good.Parameters.c_str(), good.Anchor.c_str(), "[1,2]",
       "The result document is not a JSON object"},
      {"anchor not an object", good.Parameters.c_str(), "[1,2]", good.Result.c_str(),
       "The anchor document is not a JSON object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const TEntryCall call = Call("CalcACI318_14_Mech", c.Parameters, c.Anchor, c.Result);
    EXPECT_EQ(call.Answer, 2);
    EXPECT_NE(call.Message.find(c.Message), std::string::npos) << call.Message;
  }
  EXPECT_NE(Call("CalcACI318_11_Chem", good.Parameters.c_str(), "]]", good.Result.c_str())
                .Message.find("at offset 0"),
            std::string::npos);
  // Content that is JSON but cannot be read as it stands is named by its key path, never read as 0.
  std::string misspelt = good.Parameters;
  const std::string omega = "\"FOmega\":";
  misspelt.replace(misspelt.find(omega), omega.size(), "\"FOmegaa\":");
  std::string anchorAsText = good.Anchor;
  const std::string depth = "\"Fh_ef\":100,";
  anchorAsText.replace(anchorAsText.find(depth), depth.size(), "\"Fh_ef\":\"100\",");
  const struct {
    const char* Name;
    std::string Parameters, Anchor;
    const char* Message;
  } contents[] = {
      {"misspelt key", misspelt, good.Anchor,
       "The parameter document cannot be read: the document holds the key \"FLoads.FOmegaa\""},
      {"number as text", good.Parameters, anchorAsText,
       "The anchor document cannot be read: the key \"Fh_ef\" holds \"100\""},
  };
  for (const auto& c : contents) {
    SCOPED_TRACE(c.Name);
    const TEntryCall call =
        Call("CalcACI318_14_Mech", c.Parameters.c_str(), c.Anchor.c_str(), good.Result.c_str());
    EXPECT_EQ(call.Answer, 2);
    EXPECT_NE(call.Message.find(c.Message), std::string::npos) << call.Message;
  }
  EXPECT_NE(
      Call("CalcACI318_08_Mech", good.Parameters.c_str(), good.Anchor.c_str(), "{\"FLastkombinationen\":")
          .Message.find("at offset 22"),
      std::string::npos);
}

TEST(TACI318Library, AProofWithoutDesignStrengthIsSaidOnceInTheResultDocument) {
  // The anchor above without N_sa: φ·N_sa = 0 against N = 2000 lbf fails the steel proof with eta
  // +infinity (written as null, read back as not a number), and the plausibility list says why, once.
  const TDocuments documents = SingleAnchorDocuments(catalogue::TLoadType::ltNormal, 0);
  const TEntryCall call = Call("CalcACI318_14_Mech", documents.Parameters.c_str(), documents.Anchor.c_str(),
                               documents.Result.c_str());
  ASSERT_EQ(call.Answer, 0) << call.Message;
  core::TDuebelResult result;
  ASSERT_TRUE(result.FromJson(call.NewResult));
  const core::TNachweisList& proofs = result.LastKombinationen()[0]->LastfallResultList()[0]->Nachweise();
  const core::TCustomNachweis* steel = ProofOf(proofs, "TSteelFailureTension_ACI318_14");
  ASSERT_NE(steel, nullptr);
  EXPECT_TRUE(std::isnan(steel->eta()) || std::isinf(steel->eta()));
  std::size_t said = 0;
  for (std::size_t i = 0; i < result.PlausibilityList().Count(); ++i) {
    if (result.PlausibilityList()[i]->Text() == MissingCapacityMessage(steel->ShortName())) ++said;
  }
  EXPECT_EQ(said, 1u);
}

TEST(TACI318Library, TheCalculationsErrorFlagReachesTheCaller) {
  // A bent anchor (steel plate without grout, t = 0.5 in) whose steel has no tension strength: the
  // lever-arm proof has no tension capacity to reduce M_s with and flags the calculation.
  TDocuments documents = SingleAnchorDocuments();
  auto parameters = test::MakeParameter(test::TMemberSides{}, 12, catalogue::TUnitSystem::usImperial);
  core::CalcDocumentFromJson(documents.Parameters, *parameters);
  parameters->FGeometry.FAnchorGroup.FDuebelBiegung = catalogue::TDuebelBiegungType::dbtOhneUnterfuetterung;
  parameters->FGeometry.FAnchorPlate.FThickness = 0.5;
  documents.Parameters = parameters->ToJson();
  core::TCalcDuebelACI318_Mechanic anchor;
  ASSERT_TRUE(core::CalcAnchorDocumentFromJson(documents.Anchor, anchor));
  anchor.FN_sa = 0;
  documents.Anchor = core::CalcDocumentToJson(anchor);
  const TEntryCall call = Call("CalcACI318_14_Mech", documents.Parameters.c_str(), documents.Anchor.c_str(),
                               documents.Result.c_str());
  EXPECT_EQ(call.Answer, 0) << call.Message;
  EXPECT_EQ(call.HasError, 1);
  EXPECT_TRUE(call.HasNewResult);
}

TEST(TACI318Library, TheAlternativeEdgeMethodsAreCalculatorsOfTheirOwnNotFailures) {
  TDocuments documents = SingleAnchorDocuments();
  auto parameters = test::MakeParameter(test::TMemberSides{}, 12, catalogue::TUnitSystem::usImperial);
  core::CalcDocumentFromJson(documents.Parameters, *parameters);
  for (const auto method :
       {catalogue::TBemessungsmethodeType::Li, catalogue::TBemessungsmethodeType::Buhler}) {
    parameters->FBemessungsmethode = method;
    const std::string text = parameters->ToJson();
    for (const char* entry : cEntries) {
      // The mechanical entries calculate the anchor; the adhesive ones find no adhesive data in it and
      // refuse it for its embedment depth, never for the method itself.
      const TEntryCall call = Call(entry, text.c_str(), documents.Anchor.c_str(), documents.Result.c_str());
      const bool mechanical = std::string(entry).ends_with("_Mech");
      if (mechanical) {
        EXPECT_EQ(call.Answer, 0) << entry << ": " << call.Message;
      } else {
        EXPECT_EQ(call.Answer, 2) << entry;
        EXPECT_NE(call.Message.find("the key \"Fh_ef_min\" holds 0"), std::string::npos) << call.Message;
      }
    }
  }
}

// aDocument with the first text aFrom replaced by aTo.
std::string Replaced(std::string aDocument, const std::string& aFrom, const std::string& aTo) {
  const std::size_t at = aDocument.find(aFrom);
  EXPECT_NE(at, std::string::npos) << aFrom;
  if (at != std::string::npos) aDocument.replace(at, aFrom.size(), aTo);
  return aDocument;
}

// A document that reads but holds a value no anchor and no concrete can have is refused, naming its key
// path, instead of designed: the anchor above (imperial, passing) with one value changed at a time.
TEST(TACI318Library, RefusesAValueOutsideWhatTheCodeAndTheAnchorCanBeNamingItsKey) {
  const TDocuments good = SingleAnchorDocuments();
  ASSERT_EQ(
      Call("CalcACI318_14_Mech", good.Parameters.c_str(), good.Anchor.c_str(), good.Result.c_str()).Answer,
      0);
  const struct {
    bool InAnchor;  // else in the parameters
    const char* From;
    const char* To;
    const char* Message;
  } cases[] = {
      // 2^31 in and 10^5 in lie beyond the 1000000 mm (39370 in) the window takes.
      {true, "\"Fh_ef\":4,", "\"Fh_ef\":2147483648,",
       "the key \"Fh_ef\" holds 2147483648, which lies outside (0"},
      {true, "\"Fd\":0.5,", "\"Fd\":100000,", "the key \"Fd\" holds 100000"},
      {true, "\"Fd\":0.5,", "\"Fd\":0,", "the key \"Fd\" holds 0"},
      {true, "\"Fh_ef\":4,", "\"Fh_ef\":-4,", "the key \"Fh_ef\" holds -4"},
      // k_c at most 24 (17.4.2.2); 2^53 + 1 reads as 2^53.
      {true, "\"Fk_cr\":17,", "\"Fk_cr\":9007199254740993,", "the key \"Fk_cr\" holds 9007199254740992"},
      {true, "\"Fk_cr\":17,", "\"Fk_cr\":25,", "the key \"Fk_cr\" holds 25, which lies outside [0, 24]"},
      {true, "\"Fk_ucr\":24,", "\"Fk_ucr\":31,", "the key \"Fk_ucr\" holds 31, which lies outside [0, 30]"},
      // 2^63 lbf is beyond the 1000000 kN (224808943 lbf) of the window.
      {true, "\"FN_sa\":10000,", "\"FN_sa\":9223372036854775808,",
       "the key \"FN_sa\" holds 9223372036854775808"},
      {true, "\"FV_sa\":6000,", "\"FV_sa\":-6000,", "the key \"FV_sa\" holds -6000"},
      {true, "\"FN_p_cr\":3000,", "\"FN_p_cr\":-1,", "the key \"FN_p_cr\" holds -1"},
      // A strength is 0 (none: its proof fails) or an approval's, never round-off the proofs take for none.
      {true, "\"FN_eq\":2500,", "\"FN_eq\":1e-13,",
       "the key \"FN_eq\" holds 0.0000000000001, which is not 0 and lies outside [0.224809, 2.24809e+08] "
       "lbf"},
      {true, "\"FN_eq\":2500,", "\"FN_eq\":1e-12,", "the key \"FN_eq\" holds 0.000000000001"},
      {true, "\"FN_p_cr\":3000,", "\"FN_p_cr\":1e-9,", "the key \"FN_p_cr\" holds 0.000000001"},
      {true, "\"FV_sa\":6000,", "\"FV_sa\":0.1,", "the key \"FV_sa\" holds 0.1"},
      {true, "\"Fn_cr\":0.5,", "\"Fn_cr\":3,", "the key \"Fn_cr\" holds 3"},
      {true, "\"Fccr\":8,", "\"Fccr\":-8,", "the key \"Fccr\" holds -8"},
      {true, "\"FLambda_Concrete\":0,", "\"FLambda_Concrete\":2,", "the key \"FLambda_Concrete\" holds 2"},
      // The formula texts read whole with a decimal comma: "1.5" is no k_cp, nor an empty text.
      {true, "\"Fk_cp\":\"if(hef<2,5;1;2)\"", "\"Fk_cp\":\"1.5\"", "the key \"Fk_cp\" holds \"1.5\""},
      {true, "\"Fk_cp\":\"if(hef<2,5;1;2)\"", "\"Fk_cp\":\"2 garbage\"",
       "the key \"Fk_cp\" holds \"2 garbage\", which does not read"},
      {true, "\"Fk_cp\":\"if(hef<2,5;1;2)\"", "\"Fk_cp\":\"\"",
       "the key \"Fk_cp\" holds \"\", which does not read"},
      {true, "\"Fk_cp\":\"if(hef<2,5;1;2)\"", "\"Fk_cp\":\"3\"",
       "the key \"Fk_cp\" holds \"3\", which gives 3 at hef = 4"},
      {true, "\"Fh_min\":\"1,5*hef\"", "\"Fh_min\":\"\"",
       "the key \"Fh_min\" holds \"\", which does not read"},
      {true, "\"Fh_min\":\"1,5*hef\"", "\"Fh_min\":\"-hef\"",
       "the key \"Fh_min\" holds \"-hef\", which gives -4"},
      // λ at most 1 (19.2.4), Ω0 from 1 to 3, f'c of structural concrete, no utilisation above 100 %.
      {false, "\"FLambda\":0,", "\"FLambda\":2,",
       "the key \"FMaterial.FLambda\" holds 2, which lies outside [0, 1]"},
      {false, "\"FOmega\":2.5", "\"FOmega\":30", "the key \"FLoads.FOmega\" holds 30"},
      {false, "\"FOmega\":2.5", "\"FOmega\":0.5", "the key \"FLoads.FOmega\" holds 0.5"},
      {false, "{\"FValue\":4000,", "{\"FValue\":4000000,",
       "the key \"FMaterial.FCompressiveStrength.FValue\" holds 4000000"},
      {false, "{\"FValue\":4000,", "{\"FValue\":-4000,",
       "the key \"FMaterial.FCompressiveStrength.FValue\" holds -4000"},
      {false, "\"FUtilisationMax\":100", "\"FUtilisationMax\":150", "the key \"FUtilisationMax\" holds 150"},
      {false, "\"FAlphaM\":1,", "\"FAlphaM\":5,", "the key \"FGeometry.FAnchorGroup.FAlphaM\" holds 5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.To);
    const std::string parameters = c.InAnchor ? good.Parameters : Replaced(good.Parameters, c.From, c.To);
    const std::string anchor = c.InAnchor ? Replaced(good.Anchor, c.From, c.To) : good.Anchor;
    const TEntryCall call =
        Call("CalcACI318_14_Mech", parameters.c_str(), anchor.c_str(), good.Result.c_str());
    EXPECT_EQ(call.Answer, 2);
    EXPECT_FALSE(call.HasNewResult);
    const std::string document =
        c.InAnchor ? "The anchor document cannot be read: " : "The parameter document cannot be read: ";
    EXPECT_NE(call.Message.find(document + c.Message), std::string::npos) << call.Message;
  }
  // The load-case factors of the result document, as the forces library holds them: γ from 0 to 3, ψ
  // from 0 to 1 (a γ of −1 would turn the tension into a compression).
  core::TDuebelResult withCase;
  ASSERT_TRUE(withCase.FromJson(good.Result));
  withCase.LastKombinationen()[0]->Init(2000, 1000, 0, 0, 0, 0, catalogue::TLoadKind::lkNone,
                                        catalogue::TLoadType::ltNormal, 1, 1.0, false, 1.0, false, 1.0, false,
                                        1.0, false);
  const std::string result = withCase.ToJson();
  EXPECT_EQ(Call("CalcACI318_14_Mech", good.Parameters.c_str(), good.Anchor.c_str(), result.c_str()).Answer,
            0);
  for (const auto& [from, to, message] :
       {std::tuple{"\"FGamma\":1,", "\"FGamma\":-1,",
                   "FLastkombinationen[0].FLastfallItemList[0].FGamma\" holds -1"},
        {"\"FPsi0\":1,", "\"FPsi0\":2,", "FLastkombinationen[0].FLastfallItemList[0].FPsi0\" holds 2"}}) {
    SCOPED_TRACE(to);
    const std::string changed = Replaced(result, from, to);
    const TEntryCall call =
        Call("CalcACI318_14_Mech", good.Parameters.c_str(), good.Anchor.c_str(), changed.c_str());
    EXPECT_EQ(call.Answer, 2);
    EXPECT_NE(call.Message.find(std::string("The result document cannot be read: the key \"") + message),
              std::string::npos)
        << call.Message;
  }
  // The same bounds in the metric documents' units: k_c = 24 in inch-pound units is 24 × 4.44822 N /
  // (25.4^1.5 mm^1.5 × √0.00689476 N/mm²) = 10.04 in N, mm and N/mm²; 1000000 mm is the length limit, of
  // h_ef as of the h_min = 2 h_ef its formula gives.
  const TDocuments metric = EmptyDocuments();
  const struct {
    const char* From;
    const char* To;
    int Answer;  // 1: read, and nothing to calculate
  } metricCases[] = {
      {"\"Fk_cr\":0,", "\"Fk_cr\":10,", 1},
      {"\"Fk_cr\":0,", "\"Fk_cr\":11,", 2},
      {"\"Fh_ef\":100,", "\"Fh_ef\":400000,", 1},  // h_min = 2 h_ef = 800000 mm
      {"\"Fh_ef\":100,", "\"Fh_ef\":1000001,", 2},
  };
  for (const auto& c : metricCases) {
    SCOPED_TRACE(c.To);
    const std::string anchor = Replaced(metric.Anchor, c.From, c.To);
    const TEntryCall call =
        Call("CalcACI318_14_Mech", metric.Parameters.c_str(), anchor.c_str(), metric.Result.c_str());
    EXPECT_EQ(call.Answer, c.Answer) << call.Message;
  }
}

// k_cp is 1.0 for h_ef < 2.5 in (63.5 mm) and 2.0 from there (ACI 318-14 17.5.3.1, 318-11 and 318-08
// D.6.3.1), nothing between and nothing beyond. The metric documents above, the mechanical anchor at h_ef =
// 100 mm, the adhesive one designed from 100 to 200 mm: a formula is held to the rule at each of those
// depths and the reduced ones below them (1 read, nothing to calculate; 2 refused, naming key and depth).
TEST(TACI318Library, TakesTheCodesKcpOnlyAtEveryDepthOfTheAnchor) {
  const TDocuments documents = EmptyDocuments();
  const struct {
    const char* Formula;
    const char* Refusal;  // the mechanical and the adhesive entry's; null: both read it
    const char* AdhesiveRefusal;
  } cases[] = {
      {"if(hef<63,5;1;2)", nullptr, nullptr},  // the catalogue's metric k_cp: 2 at 100 and 200 mm
      // 100 mm is deeper than 2.5 in = 63.5 mm: the code's k_cp there is 2.
      {"1", "gives 1 at hef = 100, which is not the code's k_cp there, 2", nullptr},
      // A reduced depth h'_ef of a narrow member below 63.5 mm takes k_cp = 1.
      {"2", "gives 2 at hef = 63.49999999999999, which is not the code's k_cp there, 1", nullptr},
      {"1,5", "gives 1.5 at hef = 100, which is not the code's k_cp there, 2", nullptr},
      {"0,99", "gives 0.99 at hef = 100, which is not the code's k_cp there, 2", nullptr},
      {"2,01", "gives 2.01 at hef = 100, which is not the code's k_cp there, 2", nullptr},
      {"3", "gives 3 at hef = 100, which is not the code's k_cp there, 2", nullptr},
      // The code's k_cp up to 150 mm and 1.5 beyond: the mechanical anchor's 100 mm is sound, the
      // adhesive's 200 mm not.
      {"if(hef<150;if(hef<63,5;1;2);1,5)", nullptr, "gives 1.5 at hef = 200, which is not the code's k_cp"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Formula);
    const std::string anchor = Replaced(documents.Anchor, "\"Fk_cp\":\"if(hef<63,5;1;2)\"",
                                        std::string("\"Fk_cp\":\"") + c.Formula + "\"");
    for (const char* entry : {"CalcACI318_14_Mech", "CalcACI318_14_Chem", "CalcACI318_08_Chem"}) {
      SCOPED_TRACE(entry);
      const bool adhesive = std::string(entry).ends_with("_Chem");
      const char* refusal = c.Refusal != nullptr ? c.Refusal : (adhesive ? c.AdhesiveRefusal : nullptr);
      const TEntryCall call =
          Call(entry, documents.Parameters.c_str(), anchor.c_str(), documents.Result.c_str());
      if (refusal == nullptr) {
        EXPECT_EQ(call.Answer, 1) << call.Message;
        continue;
      }
      EXPECT_EQ(call.Answer, 2);
      EXPECT_NE(call.Message.find("The anchor document cannot be read: the key \"Fk_cp\" holds \"" +
                                  std::string(c.Formula) + "\", which " + refusal),
                std::string::npos)
          << call.Message;
    }
  }
}

// A formula that holds at the ends of the depth range may fail between them: k_cp = 4 from 3 to 11 in
// let the search stop at 3 in with a pry-out of 57.5 % where k_cp = 2 fails at 115.1 %, and an h_min of 1
// between the ends let an 8 in member take h_ef = 7 1/8 in. An adhesive anchor searched from 2 3/8 to
// 12 in (steps of 1/8 in, the depths between them at 1/32 in) is refused at the first depth where the text
// fails, both ends being sound (answer 1: read, nothing to calculate).
TEST(TACI318Library, HoldsTheFormulaTextsAtEveryDepthOfTheSearchNotOnlyAtItsEnds) {
  const std::string parameters =
      test::MakeParameter(test::TMemberSides{}, 24, catalogue::TUnitSystem::usImperial)->ToJson();
  const std::string result = core::TDuebelResult().ToJson();
  const auto anchorWith = [](const char* aKcp, const char* aHmin) {
    core::TCalcDuebelACI318_Adhesive anchor;
    anchor.Fd = 0.5;
    anchor.Fd_bit = 0.625;
    anchor.Fh_ef_min = 2.375;
    anchor.Fh_ef_max = 12;
    anchor.Fk_cp = aKcp;
    anchor.Fh_min = aHmin;
    return core::CalcDocumentToJson(anchor);
  };
  const struct {
    const char* Kcp;
    const char* Hmin;
    const char* Refusal;  // null: read
  } cases[] = {
      {"if(hef<2,5;1;2)", "hef+2*d0", nullptr},
      {"if(hef<2,5;1;if(hef<11;if(hef<3;2;4);2))", "hef+2*d0",
       "the key \"Fk_cp\" holds \"if(hef<2,5;1;if(hef<11;if(hef<3;2;4);2))\", which gives 4 at hef = 3, "
       "which "
       "is not the code's k_cp there, 2"},
      {"if(hef<2,5;1;2)", "if(hef<3;hef+2*d0;if(hef<11;1;hef+2*d0))",
       "the key \"Fh_min\" holds \"if(hef<3;hef+2*d0;if(hef<11;1;hef+2*d0))\", which gives 1 at hef = 3, "
       "which "
       "is not more than hef"},
      // A thinner member for a deeper anchor: 3.25 + 1.25 = 4.5 in at 3 1/4 in below 6.25 in at 3 7/32 in.
      {"if(hef<2,5;1;2)", "if(hef<3,25;hef+3;hef+1,25)",
       "the key \"Fh_min\" holds \"if(hef<3,25;hef+3;hef+1,25)\", which gives 4.5 at hef = 3.25, which is "
       "less "
       "than the 6.21875 it gives at hef = 3.21875"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Kcp) + " / " + c.Hmin);
    const std::string anchor = anchorWith(c.Kcp, c.Hmin);
    for (const char* entry : {"CalcACI318_14_Chem", "CalcACI318_11_Chem", "CalcACI318_08_Chem"}) {
      SCOPED_TRACE(entry);
      const TEntryCall call = Call(entry, parameters.c_str(), anchor.c_str(), result.c_str());
      if (c.Refusal == nullptr) {
        EXPECT_EQ(call.Answer, 1) << call.Message;
        continue;
      }
      EXPECT_EQ(call.Answer, 2);
      EXPECT_NE(call.Message.find(std::string("The anchor document cannot be read: ") + c.Refusal),
                std::string::npos)
          << call.Message;
    }
  }
}

// A slot is a line: its angle counts modulo 180°, so −90°, 270° and 450° run along y and −180° and 180°
// along x, as 90° and 0° do; the program writes only 0° and 90°. An oblique slot (45°) is refused naming
// the anchor, since no calculation designs it. The forces library reads the same angles alike.
TEST(TACI318Library, ReadsASlotAngleModulo180AndRefusesAnObliqueSlotNamingTheAnchor) {
  const TDocuments good = SingleAnchorDocuments();
  // The parameters with the anchor at the origin in a hole of the given kind and angle.
  const auto withHole = [&](bool aSlotted, double aAngle) {
    auto parameters = test::MakeParameter(test::TMemberSides{}, 12, catalogue::TUnitSystem::usImperial);
    core::CalcDocumentFromJson(good.Parameters, *parameters);
    parameters->FGeometry.FAnchorGroup.FPoints.NewPoint(0, 0, aSlotted, aAngle);
    return parameters->ToJson();
  };
  const auto call = [&](const std::string& aParameters) {
    return Call("CalcACI318_14_Mech", aParameters.c_str(), good.Anchor.c_str(), good.Result.c_str());
  };
  for (const double angle : {-90.0, 270.0, 450.0, -180.0, 180.0, 0.0, 90.0}) {
    SCOPED_TRACE(angle);
    const TEntryCall answer = call(withHole(true, angle));
    EXPECT_EQ(answer.Answer, 0) << answer.Message;
  }
  for (const auto& [angle, text] : {std::pair{45.0, "45"}, {-30.0, "-30"}, {135.5, "135.5"}}) {
    SCOPED_TRACE(angle);
    const TEntryCall answer = call(withHole(true, angle));
    EXPECT_EQ(answer.Answer, 2);
    EXPECT_NE(answer.Message.find("The parameter document cannot be read: the key "
                                  "\"FGeometry.FAnchorGroup.FPoints[0].FHoleAngle\" holds " +
                                  std::string(text) + ", which makes the slotted hole of anchor 1 oblique"),
              std::string::npos)
        << answer.Message;
  }
  // An oblique angle of a round hole means nothing and is no fault.
  EXPECT_EQ(call(withHole(false, 45)).Answer, 0);
}

TEST(TACI318Library, ChecksASingleMechanicalAnchorUnderSeismicLoadsThroughTheEntry) {
  // The same anchor in seismic design category D with tension option b and shear option b; N_eq = 2500
  // lbf, V_eq = 5000 lbf. 318-14 17.2.3.4.4 takes 0.75 of breakout and pull-out, not of steel.
  const TDocuments documents = SingleAnchorDocuments(catalogue::TLoadType::ltSeismic);
  const TEntryCall call = Call("CalcACI318_14_Mech", documents.Parameters.c_str(), documents.Anchor.c_str(),
                               documents.Result.c_str());
  ASSERT_EQ(call.Answer, 0) << call.Message;
  core::TDuebelResult result;
  ASSERT_TRUE(result.FromJson(call.NewResult));
  const core::TNachweisList& proofs = result.LastKombinationen()[0]->LastfallResultList()[0]->Nachweise();
  const double N_b = 17 * std::sqrt(4000.0) * 8;           // 8601.40 lbf
  const double N_eq = std::sqrt(4000.0 / 2500.0) * 2500;   // 3162.28 lbf
  const double betaN = 100 * 2000 / (0.65 * 0.75 * N_eq);  // 129.73 %
  const double betaV = 100 * 1000 / (0.65 * 5000);         // 30.77 %
  struct TExpected {
    const char* Class;
    double Eta;
  };
  const TExpected expected[] = {
      {"TSteelFailureSeismicTension_ACI318_14", 100 * 2000 / (0.75 * 10000)},           // 26.67 %
      {"TConcreteBreakoutSeismicTension_ACI318_14", 100 * 2000 / (0.65 * 0.75 * N_b)},  // 47.70 %
      {"TPulloutFailure_Seismic_ACI318_14", betaN},
      {"TSteelFailure_Mechanic_SeismicShear_ACI318_14", betaV},
      {"TInteraktionSeismicACI318", (betaN + betaV) / 1.2},  // 133.75 %
  };
  for (const TExpected& e : expected) {
    const core::TCustomNachweis* proof = ProofOf(proofs, e.Class);
    ASSERT_NE(proof, nullptr) << e.Class;
    EXPECT_NEAR(proof->eta(), e.Eta, 1e-6 * e.Eta) << e.Class;
  }
}

}  // namespace
}  // namespace calc_aci318
