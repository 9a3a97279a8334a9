#include "core/app/session/calc_library_binding.h"

#include <array>
#include <exception>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "catalogue/duebel_aci318.h"
#include "core/calc/calc_document.h"
#include "core/calc/calc_duebel_aci318.h"
#include "core/calc/calc_duebel_converter.h"
#include "core/calc/calc_duebel_forces.h"
#include "core/calc/calc_parameter_aci318.h"
#include "core/calc/calc_parameter_forces.h"
#include "core/calc/calc_result.h"
#include "core/calc/core_error.h"
#include "platform/program_paths.h"

namespace core {

namespace {

using TFreeText = void (*)(char*);
using TForcesEntry = int (*)(const char*, const char*, const char*, char**, char**);
using TACI318Entry = int (*)(const char*, const char*, const char*, char**, int*, char**);

// The six entries by edition (08, 11, 14) and kind (mechanical, adhesive).
constexpr std::array<std::array<const char*, 2>, 3> cACI318EntryNames{{
    {"CalcACI318_08_Mech", "CalcACI318_08_Chem"},
    {"CalcACI318_11_Mech", "CalcACI318_11_Chem"},
    {"CalcACI318_14_Mech", "CalcACI318_14_Chem"},
}};

// The texts one call hands out, given back to the library that made them whatever happens after.
struct TLibraryTexts {
  TFreeText FFree;
  char* FResult = nullptr;
  char* FError = nullptr;
  explicit TLibraryTexts(TFreeText aFree) : FFree(aFree) {}
  TLibraryTexts(const TLibraryTexts&) = delete;
  TLibraryTexts& operator=(const TLibraryTexts&) = delete;
  ~TLibraryTexts() {
    FFree(FResult);
    FFree(FError);
  }
};

// The library's own text where it gave one; else what its code means.
std::string FailureMessage(std::string_view aLibrary, int aCode, const char* aError) {
  if (aError != nullptr && *aError != '\0')
    return WordedLibraryMessage(std::string(aLibrary) + ": " + aError);
  if (aCode == 1)
    return aLibrary == TCalcLibraries::cForcesLibrary ? cForcesFailedMessage : cNoLoadCombinationMessage;
  return std::string(aLibrary) + ": the calculation failed without a reason";
}

// Reads the document that went in back into aResult after a failed exchange; a note when even that fails.
std::string Restore(TDuebelResult& aResult, const std::string& aGoing) {
  if (aGoing.empty()) return {};
  try {
    aResult.FromJson(aGoing);
    return {};
  } catch (...) {
    return " (the result could not be restored)";
  }
}

// The one exchange with a library: the result document goes in, the answer is read back into aResult,
// and aCall (which writes the other documents and calls the entry) runs under the library lock. An
// exception, from the library or from reading its answer, restores aResult to the document that went in.
// aGoing, when not empty, is aResult's document as it stands and goes in as it is. aAnswer, when given,
// must be empty; it receives a successful answer that was read whole, so that it is aResult's document
// from then on (every member of aResult came from it). Nothing can fail once it is set.
template <class Call>
TCalcCall Exchange(std::string_view aLibrary, TFreeText aFree, TDuebelResult& aResult, std::string aGoing,
                   std::string* aAnswer, Call aCall) {
  const std::lock_guard<std::mutex> lock(CalcLibraryLock());
  std::string going = std::move(aGoing);
  try {
    if (going.empty()) going = aResult.ToJson();
    TLibraryTexts texts(aFree);
    const int code = aCall(going.c_str(), &texts.FResult, &texts.FError);
    if (texts.FResult != nullptr) {
      std::vector<std::string> absent;
      if (!CalcDocumentFromJson(std::string_view(texts.FResult), aResult, aAnswer ? &absent : nullptr))
        throw ECoreError("the answer is not a result document");
      if (aAnswer != nullptr && code == 0 && absent.empty()) aAnswer->assign(texts.FResult);
    }
    if (code == 0) return {};
    return {code, FailureMessage(aLibrary, code, texts.FError)};
  } catch (const std::exception& e) {
    return {-2, WordedLibraryMessage(std::string(aLibrary) + ": " + e.what()) + Restore(aResult, going)};
  } catch (...) {
    return {-2, std::string(aLibrary) + ": unknown exception" + Restore(aResult, going)};
  }
}

}  // namespace

std::string WordedLibraryMessage(std::string aMessage) {
  static const std::pair<std::string_view, std::string_view> cWordings[] = {
      {"Clipper: Invalid Paths",
       "the concrete areas of the proofs cannot be computed: a coordinate of the member, the anchor plate or "
       "the anchors lies beyond the range the calculation can handle"},
      {"Terminate parsing due to Handler error",
       "the document nests too deeply or holds a number that cannot be read"},
  };
  for (const auto& [raw, worded] : cWordings)
    for (std::size_t at = aMessage.find(raw); at != std::string::npos;
         at = aMessage.find(raw, at + worded.size()))
      aMessage.replace(at, raw.size(), worded);
  return aMessage;
}

std::mutex& CalcLibraryLock() {
  static std::mutex lock;
  return lock;
}

struct TCalcLibraries::TBound {
  std::optional<platform::TDynamicLibrary> FForcesLibrary;
  std::optional<platform::TDynamicLibrary> FACI318Library;
  TForcesEntry FCalcJson = nullptr;
  TFreeText FForcesFree = nullptr;
  std::array<std::array<TACI318Entry, 2>, 3> FACI318{};
  TFreeText FACI318Free = nullptr;
};

namespace {

// Opens one library of the folder, noting why not; nullopt when it is missing or does not load.
std::optional<platform::TDynamicLibrary> OpenLibrary(const std::filesystem::path& aFolder, const char* aName,
                                                     std::vector<std::string>& aMessages) {
  const std::filesystem::path path = aFolder / aName;
  std::error_code error;
  if (!std::filesystem::exists(path, error)) {
    aMessages.push_back(std::string(aName) + " not found!");
    return std::nullopt;
  }
  auto library = platform::TDynamicLibrary::TryOpen(path);
  if (!library) aMessages.push_back(std::string(aName) + " does not load");
  return library;
}

template <class Function>
Function BindEntry(const platform::TDynamicLibrary& aLibrary, const char* aName,
                   std::vector<std::string>& aMessages) {
  auto entry = aLibrary.Entry<Function>(aName);
  if (entry == nullptr) aMessages.push_back(aLibrary.Path().filename().string() + " has no entry " + aName);
  return entry;
}

// 0 for a mechanical, 1 for an adhesive ACI 318 anchor, -1 for anything else (or none).
int AnchorKind(const catalogue::TCustomDuebel* aDuebel) {
  if (dynamic_cast<const catalogue::TDuebel_ACI318_Mechanical*>(aDuebel) != nullptr) return 0;
  if (dynamic_cast<const catalogue::TDuebel_ACI318_Adhesive*>(aDuebel) != nullptr) return 1;
  return -1;
}

// The calculation-anchor document of a mechanical or adhesive ACI 318 anchor, filled for the parameters'
// conditions; empty for any other anchor.
std::string CalcAnchorDocument(const catalogue::TCustomDuebel* aDuebel,
                               const TCustomCalcParameterACI318& aParameter) {
  if (const auto* mechanical = dynamic_cast<const catalogue::TDuebel_ACI318_Mechanical*>(aDuebel)) {
    TCalcDuebelACI318_Mechanic anchor;
    FillCalcAnchorACI318Mechanic(anchor, mechanical);
    return anchor.ToJson();
  }
  if (const auto* adhesive = dynamic_cast<const catalogue::TDuebel_ACI318_Adhesive*>(aDuebel)) {
    TCalcDuebelACI318_Adhesive anchor;
    const TCalcParameterMaterial& material = aParameter.FMaterial;
    FillCalcAnchorACI318Adhesive(anchor, adhesive, aParameter.FUnitSystem, material.FCracked,
                                 aParameter.FLongTimeTemperature, aParameter.FShortTimeTemperature,
                                 material.FConcreteCondition, material.FInspection);
    return anchor.ToJson();
  }
  return {};
}

}  // namespace

TCalcLibraries::TCalcLibraries(const std::filesystem::path& aLibraryFolder)
    : FBound(std::make_unique<TBound>()) {
  FBound->FForcesLibrary = OpenLibrary(aLibraryFolder, cForcesLibrary, FMessages);
  if (FBound->FForcesLibrary) {
    FBound->FCalcJson = BindEntry<TForcesEntry>(*FBound->FForcesLibrary, "CalcJson", FMessages);
    FBound->FForcesFree = BindEntry<TFreeText>(*FBound->FForcesLibrary, "CalcFreeText", FMessages);
  }
  FBound->FACI318Library = OpenLibrary(aLibraryFolder, cACI318Library, FMessages);
  if (FBound->FACI318Library) {
    for (std::size_t edition = 0; edition < 3; ++edition)
      for (std::size_t kind = 0; kind < 2; ++kind)
        FBound->FACI318[edition][kind] =
            BindEntry<TACI318Entry>(*FBound->FACI318Library, cACI318EntryNames[edition][kind], FMessages);
    FBound->FACI318Free = BindEntry<TFreeText>(*FBound->FACI318Library, "CalcACI318_FreeText", FMessages);
  }
  // Without its free function a library's texts could not be given back: such an entry is not used.
  if (FBound->FForcesFree == nullptr) FBound->FCalcJson = nullptr;
  if (FBound->FACI318Free == nullptr) FBound->FACI318 = {};
}

TCalcLibraries::~TCalcLibraries() = default;

std::shared_ptr<const TCalcLibraries> TCalcLibraries::BindProgramLibraries() {
  return std::make_shared<const TCalcLibraries>(platform::TProgramPaths::Current().LibraryFolder());
}

bool TCalcLibraries::EssentialEntriesBound() const {
  const auto& aci = FBound->FACI318;
  return FBound->FCalcJson != nullptr && aci[0][0] != nullptr && aci[0][1] != nullptr &&
         aci[1][0] != nullptr && aci[1][1] != nullptr;
}

TCalcCall TCalcLibraries::CalcForces(const TCalcParameterForces& aParameter, TDuebelResult& aResult) const {
  return CalcForces(TParameterDocument<TCalcParameterForces>(aParameter), aResult);
}

TCalcCall TCalcLibraries::CalcForces(const TParameterDocument<TCalcParameterForces>& aParameter,
                                     TDuebelResult& aResult, std::string* aAnswer) const {
  if (aAnswer != nullptr) aAnswer->clear();
  const TForcesEntry entry = FBound->FCalcJson;
  if (entry == nullptr) return {-1, std::string(cForcesLibrary) + ": not bound"};
  if (!aParameter.Written()) return {-2, std::string(cForcesLibrary) + ": " + aParameter.Error()};
  return Exchange(cForcesLibrary, FBound->FForcesFree, aResult, {}, aAnswer,
                  [&](const char* aResultDocument, char** aAnswer, char** aError) {
                    TCalcDuebelForces anchor;
                    FillCalcAnchorForces(anchor, aResult.CustomDuebel());
                    const std::string anchorDocument = anchor.ToJson();
                    return entry(aParameter.Text().c_str(), anchorDocument.c_str(), aResultDocument, aAnswer,
                                 aError);
                  });
}

TCalcCall TCalcLibraries::CalcACI318(const TCustomCalcParameterACI318& aParameter,
                                     TDuebelResult& aResult) const {
  return CalcACI318(TParameterDocument<TCustomCalcParameterACI318>(aParameter), aResult);
}

TCalcCall TCalcLibraries::CalcACI318(const TParameterDocument<TCustomCalcParameterACI318>& aParameter,
                                     TDuebelResult& aResult, std::string aResultDocument) const {
  const TCustomCalcParameterACI318& parameter = aParameter.Parameter();
  const int edition = EditionIndex(parameter);
  const int kind = AnchorKind(aResult.CustomDuebel());
  if (edition < 0 || kind < 0) return {-1, std::string(cACI318Library) + ": no entry for this anchor"};
  const TACI318Entry entry = FBound->FACI318[edition][kind];
  if (entry == nullptr)
    return {-1, std::string(cACI318Library) + ": " + cACI318EntryNames[edition][kind] + " not bound"};
  if (!aParameter.Written()) return {-2, std::string(cACI318Library) + ": " + aParameter.Error()};
  bool flagged = false;
  const TCalcCall call = Exchange(cACI318Library, FBound->FACI318Free, aResult, std::move(aResultDocument),
                                  nullptr, [&](const char* aResultDocument, char** aAnswer, char** aError) {
                                    const std::string anchorDocument =
                                        CalcAnchorDocument(aResult.CustomDuebel(), parameter);
                                    int hasError = 0;
                                    const int code = entry(aParameter.Text().c_str(), anchorDocument.c_str(),
                                                           aResultDocument, aAnswer, &hasError, aError);
                                    flagged = hasError != 0;
                                    return code;
                                  });
  if (flagged) aResult.PlausibilityList().AddWarning(cACI318FlaggedMessage);
  return call;
}

TCalcCall TCalcLibraries::CalcTR029(const TCalcParameterTR029& /*aParameter*/,
                                    TDuebelResult& /*aResult*/) const {
  return {-1, "No European (TR029) calculation library is available: the anchor is not designed"};
}

}  // namespace core
