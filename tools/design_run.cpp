#include "tools/design_run.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <regex>

#include "catalogue/sprache.h"
#include "core/app/checks/local_plausibility.h"
#include "core/app/checks/plausibility_texts.h"
#include "core/app/model/anchor_project.h"
#include "core/app/session/calc_library_binding.h"
#include "core/app/session/calc_local_checks.h"
#include "core/app/session/calc_thread.h"
#include "core/app/texts/language_resources.h"
#include "core/calc/calc_document.h"
#include "core/calc/calc_document_domain.h"
#include "core/calc/calc_duebel_aci318.h"
#include "core/calc/calc_duebel_forces.h"
#include "core/calc/calc_parameter_aci318.h"
#include "core/calc/calc_parameter_forces.h"
#include "core/calc/calc_result.h"
#include "foundation/input_file.h"
#include "persistence/xpers_backend_json.h"
#include "persistence/xpersistence_container.h"
#include "platform/dynamic_library.h"
#include "report/anchor/anchor_report_output.h"
#include "report/content/report_string_utils.h"

namespace tools {

namespace {

using core::TAnchorOutcome;
using core::TCalcLibraries;
using core::TDesignRun;
using core::TDesignRunOptions;
using core::TPositionOutcome;

// A calculation document is read as a project file is: only a regular file, within the same bound.
std::string ReadDocument(const std::filesystem::path& aFile, const std::string& aWhat) {
  try {
    return foundation::ReadInputFile(aFile, persistence::xPersistence::kMaxInflatedJsonBytes, aWhat);
  } catch (const foundation::EInputFileError& e) {
    throw EDesignRunError(e.what());
  }
}

// A library's message names the document ("the anchor document"); the files it names, or every file when
// it names none, follow it, so the engineer knows which file to open.
std::string WithFileNames(const std::string& aMessage, const std::vector<std::string>& aFiles) {
  static const char* const cDocuments[] = {"parameter document", "anchor document", "result document"};
  std::string named, all;
  for (std::size_t i = 0; i < aFiles.size() && i < std::size(cDocuments); ++i) {
    const std::string file = std::string(cDocuments[i]) + " \"" + aFiles[i] + "\"";
    all += (all.empty() ? "" : ", ") + file;
    if (aMessage.find(cDocuments[i]) != std::string::npos) named += (named.empty() ? "" : ", ") + file;
  }
  return aMessage + " (" + (named.empty() ? all : named) + ")";
}

// A utilisation beyond a million percent says no more than that: its digits would fill the line.
constexpr double cLargestPercent = 1e6;

}  // namespace

std::string UtilisationText(double aPercent) {
  if (aPercent > cLargestPercent) return "> 10^6";
  if (aPercent < -cLargestPercent) return "< -10^6";
  char text[32];
  const auto [end, error] =
      std::to_chars(text, text + sizeof text, std::round(aPercent * 10) / 10, std::chars_format::fixed, 1);
  // Within the bound the text always fits; the check keeps a future change from printing the buffer.
  if (error != std::errc()) return "?";
  return std::string(text, end);
}

// ---- Documents ----------------------------------------------------------------------------------

namespace {

using TForcesEntry = int (*)(const char*, const char*, const char*, char**, char**);
using TACI318Entry = int (*)(const char*, const char*, const char*, char**, int*, char**);
using TFreeText = void (*)(char*);

// A library of the folder, or EDesignRunError naming it.
platform::TDynamicLibrary OpenLibrary(const std::filesystem::path& aFolder, const char* aName) {
  const std::filesystem::path file = aFolder / aName;
  if (!std::filesystem::exists(file))
    throw EDesignRunError(std::string(aName) + " not found in " + aFolder.string());
  try {
    return platform::TDynamicLibrary(file);
  } catch (const platform::EDynamicLibraryError& e) {
    throw EDesignRunError(e.what());
  }
}

template <class Function>
Function EntryOf(const platform::TDynamicLibrary& aLibrary, const std::string& aName) {
  const auto entry = aLibrary.Entry<Function>(aName);
  if (entry == nullptr) throw EDesignRunError(aLibrary.Path().filename().string() + " has no entry " + aName);
  return entry;
}

// What an entry handed out, given back to the library when it goes.
class TLibraryText {
 public:
  explicit TLibraryText(TFreeText aFree) : FFree(aFree) {}
  ~TLibraryText() { FFree(FText); }
  TLibraryText(const TLibraryText&) = delete;
  TLibraryText& operator=(const TLibraryText&) = delete;
  char** Out() { return &FText; }
  bool Empty() const { return FText == nullptr; }
  std::string Text() const { return FText ? std::string(FText) : std::string(); }

 private:
  TFreeText FFree;
  char* FText = nullptr;
};

// The anchor document describes an adhesive anchor when it says it is bonded; a document that is no
// object is left to the libraries to refuse.
bool IsBondedAnchor(const std::string& aAnchorDocument) {
  const auto value = persistence::xPersistence::ParseJsonValue(aAnchorDocument);
  const auto* object = dynamic_cast<const persistence::xPersistence::TJSONObject*>(value.get());
  if (!object) return false;
  const auto* bonded = object->GetValue("FIsBonded");
  return bonded && bonded->Kind() == persistence::xPersistence::TJSONKind::True;
}

std::string ACI318EntryName(TDocumentEdition aEdition, bool aBonded) {
  const char* edition = aEdition == TDocumentEdition::de08   ? "08"
                        : aEdition == TDocumentEdition::de11 ? "11"
                                                             : "14";
  return std::string("CalcACI318_") + edition + (aBonded ? "_Chem" : "_Mech");
}

// The document a call gave back, or the library's reason why it gave none (its code stays with it: the
// message says what went wrong).
std::string Answer(const char* aLibrary, const TLibraryText& aResult, const TLibraryText& aError) {
  if (!aResult.Empty()) return aResult.Text();
  throw EDesignRunError(core::WordedLibraryMessage(
      std::string(aLibrary) + ": " +
      (aError.Empty() ? std::string("the calculation gave no result document") : aError.Text())));
}

// A forces answer other than 0 stops the run as it stops the program's; the result lists why, worded as
// the program words it after the forces.
std::string ForcesProblems(const std::string& aResultDocument) {
  core::TDuebelResult result;
  std::string problems;
  if (result.FromJson(aResultDocument)) {
    core::TCustomLocalPlausibilities::DoCheckAfterCalcForces(result.PlausibilityList(),
                                                             core::TPlausibilityTexts::Capture());
    for (const auto& item : result.PlausibilityList())
      problems += (problems.empty() ? "" : "; ") + core::PlausibilityEntryText(*item);
  }
  return "The forces on the anchors could not be determined: " +
         (problems.empty() ? std::string("the anchor result lists no reason") : problems);
}

// A torsion moment M_ux on a single anchor has no lever arm to be taken by: the project's own check names
// the moment before any calculation, and the documents get the same words instead of the forces library's
// shear it cannot take. Empty when the documents do not describe that.
std::string TorsionOnSingleAnchor(const std::string& aParameterDocument, const std::string& aResultDocument) {
  core::TCalcParameterForces parameters;
  core::TDuebelResult result;
  try {
    parameters.FromJson(aParameterDocument);
    if (!result.FromJson(aResultDocument)) return {};
  } catch (const std::exception&) {
    return {};  // the libraries say why they cannot read them
  }
  if (parameters.FGeometry.FAnchorGroup.FPoints.Count() != 1) return {};
  for (const auto& combination : result.LastKombinationen()) {
    if (std::abs(combination->CalcLoad(core::TLastfallItemType::litMx)) > 1e-12) {
      const std::string args[] = {"M_ux"};
      return core::TPlausibilityTexts::Capture().MessageText(core::TPlausibilityMessage::pmLoadNotCarried,
                                                             args);
    }
  }
  return {};
}

// Reads aText as the class Document, noting the keys it lacks (they keep the class's defaults).
template <class Document>
void NoteAbsentKeys(const char* aName, const std::string& aText, std::vector<std::string>& aWarnings) {
  Document document;
  std::vector<std::string> absent;
  try {
    core::CalcDocumentFromJson(aText, document, &absent);
  } catch (const std::exception&) {
    return;  // the libraries have said why they could not read it
  }
  for (const std::string& key : absent) {
    std::string warning = std::string("The ") + aName + " document lacks the key \"" + key +
                          "\"; it was calculated with the default value.";
    if (std::find(aWarnings.begin(), aWarnings.end(), warning) == aWarnings.end())
      aWarnings.push_back(std::move(warning));
  }
}

// The keys each library reads from the documents and did not find there.
std::vector<std::string> AbsentKeyWarnings(const std::string& aParameterDocument,
                                           const std::string& aAnchorDocument,
                                           const std::string& aResultDocument, TDocumentEdition aEdition,
                                           bool aBonded) {
  std::vector<std::string> warnings;
  NoteAbsentKeys<core::TCalcParameterForces>("parameter", aParameterDocument, warnings);
  if (aEdition == TDocumentEdition::de08)
    NoteAbsentKeys<core::TCalcParameterACI318_08>("parameter", aParameterDocument, warnings);
  else if (aEdition == TDocumentEdition::de11)
    NoteAbsentKeys<core::TCalcParameterACI318_11>("parameter", aParameterDocument, warnings);
  else
    NoteAbsentKeys<core::TCalcParameterACI318_14>("parameter", aParameterDocument, warnings);
  NoteAbsentKeys<core::TCalcDuebelForces>("anchor", aAnchorDocument, warnings);
  if (aBonded)
    NoteAbsentKeys<core::TCalcDuebelACI318_Adhesive>("anchor", aAnchorDocument, warnings);
  else
    NoteAbsentKeys<core::TCalcDuebelACI318_Mechanic>("anchor", aAnchorDocument, warnings);
  if (!aResultDocument.empty()) NoteAbsentKeys<core::TDuebelResult>("result", aResultDocument, warnings);
  return warnings;
}

std::string RegexEscaped(std::string_view aText) {
  std::string escaped;
  for (const char c : aText) {
    if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) escaped += '\\';
    escaped += c;
  }
  return escaped;
}

// The text in the program's language of a library's entry written in a message's built-in words (the
// places read back from it), or nullopt when aText is no such text.
std::optional<std::string> InProgramWords(const std::string& aText, const core::TPlausibilityTexts& aTexts) {
  for (const core::TPlausibilityMessageInfo& info : core::PlausibilityMessages()) {
    if (info.FTextId == 0 || info.FText.empty()) continue;
    const std::string format = std::string(info.FText) + std::string(info.FSuffix);
    std::string pattern;
    std::size_t from = 0;
    for (std::size_t at; (at = format.find("%s", from)) != std::string::npos; from = at + 2)
      pattern += RegexEscaped(std::string_view(format).substr(from, at - from)) + "(.*?)";
    pattern += RegexEscaped(std::string_view(format).substr(from));
    std::smatch match;
    if (!std::regex_match(aText, match, std::regex(pattern))) continue;
    std::vector<std::string> args;
    for (std::size_t i = 1; i < match.size(); ++i) args.push_back(match[i].str());
    return aTexts.MessageText(info.FMessage, args);
  }
  return std::nullopt;
}

// Words the library's built-in texts of the result in the program's language and collects what the
// engineer must read: its Error entries and the warnings that say a proof fails.
void ReadResultEntries(TDocumentsOutcome& aOutcome) {
  core::TDuebelResult result;
  if (!result.FromJson(aOutcome.ResultDocument)) return;
  const core::TPlausibilityTexts texts = core::TPlausibilityTexts::Capture();
  bool worded = false;
  for (const auto& item : result.PlausibilityList()) {
    if (const std::optional<std::string> text = InProgramWords(item->FText, texts);
        text && *text != item->FText) {
      item->FText = *text;
      worded = true;
    }
    if (item->FSeverity == core::TSeverityType::Error)
      aOutcome.Errors.push_back(item->FText);
    else if (item->FSeverity == core::TSeverityType::Warning &&
             item->FText.find("the proof fails") != std::string::npos)
      aOutcome.Warnings.push_back(item->FText);
  }
  if (worded) aOutcome.ResultDocument = result.ToJson();
}

core::TDesignMethodACI318Type DesignMethodOf(TDocumentEdition aEdition) {
  switch (aEdition) {
    case TDocumentEdition::de08:
      return core::TDesignMethodACI318Type::dmACI318_08;
    case TDocumentEdition::de11:
      return core::TDesignMethodACI318Type::dmACI318_11;
    case TDocumentEdition::de14:
      break;
  }
  return core::TDesignMethodACI318Type::dmACI318_14;
}

// The parameters of the edition's class, read as the ACI 318 library reads them.
std::unique_ptr<core::TCustomCalcParameterACI318> NewParameters(TDocumentEdition aEdition) {
  if (aEdition == TDocumentEdition::de08) return std::make_unique<core::TCalcParameterACI318_08>();
  if (aEdition == TDocumentEdition::de11) return std::make_unique<core::TCalcParameterACI318_11>();
  return std::make_unique<core::TCalcParameterACI318_14>();
}

// The checks the calculation thread makes for an anchor before it calls the libraries, made here with
// the anchor of the document in place of the catalogue's: the result with their entries, or none when a
// document cannot be read (the libraries then say why).
std::unique_ptr<core::TDuebelResult> CheckBeforeCalculation(const std::string& aParameterDocument,
                                                            const std::string& aAnchorDocument,
                                                            const std::string& aResultDocument,
                                                            TDocumentEdition aEdition, bool aBonded) {
  auto result = std::make_unique<core::TDuebelResult>();
  try {
    const std::unique_ptr<core::TCustomCalcParameterACI318> parameters = NewParameters(aEdition);
    parameters->FromJson(aParameterDocument);
    std::unique_ptr<core::TCustomCalcDuebelACI318> anchor;
    if (aBonded)
      anchor = std::make_unique<core::TCalcDuebelACI318_Adhesive>();
    else
      anchor = std::make_unique<core::TCalcDuebelACI318_Mechanic>();
    if (!core::CalcAnchorDocumentFromJson(aAnchorDocument, *anchor)) return nullptr;
    if (!result->FromJson(aResultDocument)) return nullptr;
    // The checks take the documents' values as the libraries do, so they run on what the libraries'
    // domain admits: a value outside it (an h_min text that does not read, a depth of 2^31 in) is left to
    // the libraries, which refuse it naming its key, not worded by a check as an infinite h_min.
    core::CheckCalcParameterDomain(*parameters);
    core::CheckCalcAnchorDomain(*anchor, parameters->FUnitSystem);
    core::CheckCalcResultDomain(*result);
    result->SetCalcAnchor(anchor.get());
    // The lengths of the checks in the document's units, as the window gives them for its position.
    core::TPlausibilityTexts texts = core::TPlausibilityTexts::Capture();
    texts.SetLengthUnit(parameters->FUnitSystem == catalogue::TUnitSystem::usMetric ? foundation::lu_mm
                                                                                    : foundation::lu_in);
    core::MakeCalcLocalChecks(DesignMethodOf(aEdition), texts)->CheckBeforCalc(*parameters, *result);
    result->SetCalcAnchor(nullptr);
  } catch (const std::exception&) {
    return nullptr;
  }
  return result;
}

// The checks the calculation thread makes after the libraries, with the document's anchor in place of the
// catalogue's (what a seismic design assumes and where ductile steel does not govern): their entries join
// the result document, and its warnings are said beside it. Nothing when a document cannot be read.
void CheckAfterCalculation(TDocumentsOutcome& aOutcome, const std::string& aParameterDocument,
                           const std::string& aAnchorDocument, TDocumentEdition aEdition, bool aBonded) {
  core::TDuebelResult result;
  std::unique_ptr<core::TCustomCalcDuebelACI318> anchor;
  if (aBonded)
    anchor = std::make_unique<core::TCalcDuebelACI318_Adhesive>();
  else
    anchor = std::make_unique<core::TCalcDuebelACI318_Mechanic>();
  try {
    const std::unique_ptr<core::TCustomCalcParameterACI318> parameters = NewParameters(aEdition);
    parameters->FromJson(aParameterDocument);
    if (!core::CalcAnchorDocumentFromJson(aAnchorDocument, *anchor)) return;
    if (!result.FromJson(aOutcome.ResultDocument)) return;
    const std::size_t before = result.PlausibilityList().Count();
    result.SetCalcAnchor(anchor.get());
    core::MakeCalcLocalChecks(DesignMethodOf(aEdition), core::TPlausibilityTexts::Capture())
        ->CheckAfterCalc(*parameters, result);
    result.SetCalcAnchor(nullptr);
    if (result.PlausibilityList().Count() == before) return;
    for (std::size_t i = before; i < result.PlausibilityList().Count(); ++i) {
      const auto& item = result.PlausibilityList()[i];
      if (item->FSeverity == core::TSeverityType::Warning) aOutcome.Warnings.push_back(item->FText);
    }
    aOutcome.ResultDocument = result.ToJson();
  } catch (const std::exception&) {
    result.SetCalcAnchor(nullptr);
  }
}

// A result document fed back (one an earlier run wrote) carries that run's notes: they are no part of
// this run, which finds its own again (and says them) or finds them gone. The document goes on with an
// empty list, as the calculation thread starts each run; one that does not read goes on as it is, for
// the libraries to say why.
std::string WithoutPlausibilityList(const std::string& aResultDocument) {
  core::TDuebelResult result;
  try {
    if (!result.FromJson(aResultDocument) || result.PlausibilityList().IsEmpty()) return aResultDocument;
  } catch (const std::exception&) {
    return aResultDocument;
  }
  result.PlausibilityList().Clear();
  return result.ToJson();
}

}  // namespace

TDocumentsOutcome DesignDocuments(const std::filesystem::path& aLibraryFolder,
                                  const std::string& aParameterDocument, const std::string& aAnchorDocument,
                                  const std::string* aResultDocument, TDocumentEdition aEdition) {
  const bool bonded = IsBondedAnchor(aAnchorDocument);
  const platform::TDynamicLibrary forces = OpenLibrary(aLibraryFolder, TCalcLibraries::cForcesLibrary);
  const platform::TDynamicLibrary aci318 = OpenLibrary(aLibraryFolder, TCalcLibraries::cACI318Library);
  const auto calcForces = EntryOf<TForcesEntry>(forces, "CalcJson");
  const auto freeForces = EntryOf<TFreeText>(forces, "CalcFreeText");
  const auto calcACI318 = EntryOf<TACI318Entry>(aci318, ACI318EntryName(aEdition, bonded));
  const auto freeACI318 = EntryOf<TFreeText>(aci318, "CalcACI318_FreeText");
  const std::string result =
      aResultDocument == nullptr ? core::TDuebelResult().ToJson() : WithoutPlausibilityList(*aResultDocument);
  const auto absentKeyWarnings = [&] {
    return AbsentKeyWarnings(aParameterDocument, aAnchorDocument,
                             aResultDocument ? *aResultDocument : std::string(), aEdition, bonded);
  };
  // As the calculation thread does: an anchor whose checks found an error is not calculated.
  if (const std::unique_ptr<core::TDuebelResult> checked =
          CheckBeforeCalculation(aParameterDocument, aAnchorDocument, result, aEdition, bonded);
      checked && checked->PlausibilityList().HasErrorOrHigher()) {
    TDocumentsOutcome outcome{checked->ToJson(), absentKeyWarnings(), {}};
    ReadResultEntries(outcome);
    return outcome;
  }

  if (const std::string torsion = TorsionOnSingleAnchor(aParameterDocument, result); !torsion.empty())
    throw EDesignRunError("The forces on the anchors could not be determined: " + torsion);
  const std::lock_guard lock(core::CalcLibraryLock());
  TLibraryText forcesResult(freeForces), forcesError(freeForces);
  const int forcesCode = calcForces(aParameterDocument.c_str(), aAnchorDocument.c_str(), result.c_str(),
                                    forcesResult.Out(), forcesError.Out());
  const std::string withForces = Answer(TCalcLibraries::cForcesLibrary, forcesResult, forcesError);
  if (forcesCode != 0) throw EDesignRunError(ForcesProblems(withForces));
  TLibraryText aciResult(freeACI318), aciError(freeACI318);
  int hasError = 0;
  const int aciCode = calcACI318(aParameterDocument.c_str(), aAnchorDocument.c_str(), withForces.c_str(),
                                 aciResult.Out(), &hasError, aciError.Out());
  TDocumentsOutcome outcome{Answer(TCalcLibraries::cACI318Library, aciResult, aciError), {}, {}};
  if (aciCode == 1) outcome.Warnings.push_back(core::cNoLoadCombinationMessage);
  if (hasError != 0) outcome.Warnings.push_back(core::cACI318FlaggedMessage);
  for (std::string& warning : absentKeyWarnings()) outcome.Warnings.push_back(std::move(warning));
  CheckAfterCalculation(outcome, aParameterDocument, aAnchorDocument, aEdition, bonded);
  ReadResultEntries(outcome);
  return outcome;
}

// ---- Command line -------------------------------------------------------------------------------

namespace {

const char* const cUsage =
    "usage: dovetta-calc PROJECT [--position N] [--anchor NAME] [--json]\n"
    "       dovetta-calc PROJECT --report OUT.pdf [--position N] [--anchor NAME] [--language LANGUAGE]\n"
    "       dovetta-calc PROJECT [--position N] --list-anchors\n"
    "       dovetta-calc --documents PARAMS.json ANCHOR.json [RESULT.json] [--edition 08|11|14]\n"
    "       dovetta-calc --help\n";

const char* const cHelp =
    "Designs the anchors of a project file to ACI 318 with the program's calculation libraries.\n"
    "\n"
    "  PROJECT              a project file (compressed or plain JSON)\n"
    "  --position N         only position N (from 1); default every position\n"
    "  --anchor NAME        only the anchor of that catalogue name (see --list-anchors)\n"
    "  --list-anchors       list the names and ids of the anchors each position offers; design nothing\n"
    "  --json               print each anchor's result document with its anchor id and name\n"
    "  --report OUT.pdf     write the design report of the governing anchor (or the one --anchor\n"
    "                       names) of position N (default 1) as a PDF; no display is needed\n"
    "  --language LANGUAGE  the report's language: English or Spanish; default the language the\n"
    "                       program was last used in\n"
    "  --documents          hand hand-written calculation documents to the libraries and print the\n"
    "                       result document; --edition chooses the ACI 318 edition (default 14)\n"
    "  --help               this text\n"
    "\n"
    "One line per anchor: name | embedment depth h_ef | calculated | passed or failed (a seismic design\n"
    "that holds only under a condition: the condition) | utilisation of the governing proof | its name |\n"
    "its demand and design strength (for an interaction those of the governing tension and shear\n"
    "proofs) | what stopped the calculation. A warning that every calculated anchor of a position\n"
    "carries is printed once, above the anchors.\n"
    "\n"
    "Exit status: 0 every position was designed (its anchors may still fail); 1 a position was not\n"
    "designed (the line says why), the result of --documents holds an error (on stderr, with the\n"
    "warnings that a proof fails) or the run failed; 2 a bad command line.\n";

struct TCommand {
  bool Help = false;
  bool Documents = false;
  bool Json = false;
  std::optional<std::filesystem::path> Report;
  std::optional<std::string> LanguageLibrary;  // of --language
  std::vector<std::string> Files;
  TDesignRunOptions Options;
  std::optional<TDocumentEdition> Edition;
};

class EUsage : public EDesignRunError {
 public:
  using EDesignRunError::EDesignRunError;
};

int PositionNumber(const std::string& aText) {
  int value = 0;
  const auto [end, error] = std::from_chars(aText.data(), aText.data() + aText.size(), value);
  if (error != std::errc() || end != aText.data() + aText.size()) throw EUsage("--position takes a number");
  return value;
}

TDocumentEdition EditionOf(const std::string& aText) {
  if (aText == "08") return TDocumentEdition::de08;
  if (aText == "11") return TDocumentEdition::de11;
  if (aText == "14") return TDocumentEdition::de14;
  throw EUsage("--edition takes 08, 11 or 14");
}

// The language library of a --language value, in any case.
std::string LanguageLibraryOf(std::string aText) {
  std::transform(aText.begin(), aText.end(), aText.begin(),
                 [](unsigned char aChar) { return static_cast<char>(std::tolower(aChar)); });
  if (aText == "english") return "Language.en_US.so";
  if (aText == "spanish") return "Language.es_ES.so";
  throw EUsage("--language takes English or Spanish");
}

// Sets the switch an argument names; false when it names none.
bool SetSwitch(const std::string& aArgument, TCommand& aCommand) {
  if (aArgument == "--help" || aArgument == "-h") return aCommand.Help = true;
  if (aArgument == "--documents") return aCommand.Documents = true;
  if (aArgument == "--json") return aCommand.Json = true;
  if (aArgument == "--list-anchors") return aCommand.Options.ListAnchors = true;
  return false;
}

void CheckCombination(TCommand& aCommand) {
  const std::size_t files = aCommand.Files.size();
  if (aCommand.Documents ? files < 2 || files > 3 : files != 1) throw EUsage("wrong number of files");
  if (aCommand.Documents &&
      (aCommand.Json || aCommand.Options.ListAnchors || aCommand.Options.Position || aCommand.Options.Anchor))
    throw EUsage("--documents takes no --json, --list-anchors, --position or --anchor");
  if (!aCommand.Documents && aCommand.Edition) throw EUsage("--edition goes with --documents");
  if (aCommand.Options.ListAnchors && (aCommand.Json || aCommand.Options.Anchor))
    throw EUsage("--list-anchors takes no --json or --anchor");
  if (aCommand.Report && (aCommand.Documents || aCommand.Json || aCommand.Options.ListAnchors))
    throw EUsage("--report takes no --documents, --json or --list-anchors");
  if (aCommand.LanguageLibrary && !aCommand.Report) throw EUsage("--language goes with --report");
  if (!aCommand.Documents) aCommand.Options.ProjectFile = aCommand.Files[0];
  aCommand.Options.ResultDocuments = aCommand.Json;
}

TCommand ParseCommand(std::span<const std::string> aArguments) {
  TCommand command;
  for (std::size_t i = 0; i < aArguments.size(); ++i) {
    const std::string& arg = aArguments[i];
    const bool hasValue = i + 1 < aArguments.size();
    if (SetSwitch(arg, command)) {
      continue;
    } else if ((arg == "--position" || arg == "--anchor" || arg == "--edition" || arg == "--report" ||
                arg == "--language") &&
               !hasValue) {
      throw EUsage(arg + " needs a value");
    } else if (arg == "--position") {
      command.Options.Position = PositionNumber(aArguments[++i]);
    } else if (arg == "--anchor") {
      command.Options.Anchor = aArguments[++i];
    } else if (arg == "--report") {
      command.Report = aArguments[++i];
    } else if (arg == "--language") {
      command.LanguageLibrary = LanguageLibraryOf(aArguments[++i]);
    } else if (arg == "--edition") {
      command.Edition = EditionOf(aArguments[++i]);
    } else if (arg.starts_with("--")) {
      throw EUsage("unknown option " + arg);
    } else {
      command.Files.push_back(arg);
    }
  }
  if (!command.Help) CheckCombination(command);
  return command;
}

std::string PositionHeading(const TPositionOutcome& aPosition) {
  std::string text = "Position " + std::to_string(aPosition.Number);
  if (!aPosition.Edition.empty()) text += " (" + aPosition.Edition + ")";
  if (!aPosition.Designed()) text += ": not designed: " + core::JoinedMessages(aPosition.GlobalErrors);
  return text;
}

void PrintAnchorLine(const TAnchorOutcome& aAnchor, const std::vector<std::string>& aSaidOnce,
                     std::ostream& aOut) {
  // An anchor that was not calculated has no utilisation: a dash, never 0 %.
  const std::string dash = "\u2013";
  const std::string verdict = !aAnchor.Passed             ? "failed"
                              : aAnchor.Condition.empty() ? "passed"
                                                          : "passed under a condition: " + aAnchor.Condition;
  aOut << "  " << aAnchor.Name << " | h_ef " << aAnchor.Hef << " | "
       << (aAnchor.Calculated ? "calculated" : "not calculated") << " | " << verdict << " | "
       << (aAnchor.Calculated ? UtilisationText(aAnchor.MaxEta) + " %" : dash) << " | "
       << (aAnchor.GoverningName.empty() ? dash : aAnchor.GoverningName);
  if (!aAnchor.GoverningValues.empty()) aOut << " | " << aAnchor.GoverningValues;
  if (!aAnchor.Errors.empty()) aOut << " | " << core::JoinedMessages(aAnchor.Errors);
  aOut << "\n";
  for (const std::string& warning : aAnchor.Warnings)
    if (std::find(aSaidOnce.begin(), aSaidOnce.end(), warning) == aSaidOnce.end())
      aOut << "    " << warning << "\n";
}

// The warnings that every calculated anchor of a position carries, when it has more than one (what a
// seismic design assumes): said once for the position rather than under each anchor.
std::vector<std::string> WarningsOfEveryAnchor(const TPositionOutcome& aPosition) {
  std::vector<const TAnchorOutcome*> calculated;
  for (const TAnchorOutcome& anchor : aPosition.Anchors)
    if (anchor.Calculated) calculated.push_back(&anchor);
  if (calculated.size() < 2) return {};
  std::vector<std::string> common;
  for (const std::string& warning : calculated.front()->Warnings) {
    const auto carries = [&](const TAnchorOutcome* aAnchor) {
      return std::find(aAnchor->Warnings.begin(), aAnchor->Warnings.end(), warning) !=
             aAnchor->Warnings.end();
    };
    if (std::all_of(calculated.begin(), calculated.end(), carries) &&
        std::find(common.begin(), common.end(), warning) == common.end())
      common.push_back(warning);
  }
  return common;
}

void PrintLines(const std::vector<TPositionOutcome>& aOutcomes, std::ostream& aOut) {
  for (const TPositionOutcome& position : aOutcomes) {
    aOut << PositionHeading(position) << "\n";
    for (const std::string& warning : position.GlobalWarnings) aOut << "  warning: " << warning << "\n";
    const std::vector<std::string> saidOnce = WarningsOfEveryAnchor(position);
    for (const std::string& warning : saidOnce) aOut << "  for every calculated anchor, " << warning << "\n";
    for (const TAnchorOutcome& anchor : position.Anchors) PrintAnchorLine(anchor, saidOnce, aOut);
  }
}

void PrintAnchorList(const std::vector<TPositionOutcome>& aOutcomes, std::ostream& aOut) {
  for (const TPositionOutcome& position : aOutcomes) {
    aOut << PositionHeading(position) << "\n";
    for (const TAnchorOutcome& anchor : position.Anchors)
      aOut << "  " << anchor.Name << " (id " << anchor.AnchorID << ")\n";
  }
}

std::string JsonText(const std::string& aText) {
  return "\"" + persistence::xPers::_TPersist_Json_Abstract::EscapeString(aText) + "\"";
}

// One JSON document: per position its number, its project-wide errors and, per anchor, its id and name
// beside its result document.
void PrintJson(const std::vector<TPositionOutcome>& aOutcomes, std::ostream& aOut) {
  aOut << "[";
  for (std::size_t p = 0; p < aOutcomes.size(); ++p) {
    const TPositionOutcome& position = aOutcomes[p];
    aOut << (p ? ",\n" : "\n") << "{\"Position\":" << position.Number
         << ",\"GlobalErrors\":" << position.GlobalErrors.size() << ",\"Results\":[";
    for (std::size_t a = 0; a < position.Anchors.size(); ++a) {
      const TAnchorOutcome& anchor = position.Anchors[a];
      aOut << (a ? ",\n" : "\n") << "{\"AnchorID\":" << anchor.AnchorID
           << ",\"Name\":" << JsonText(anchor.Name) << ",\"Result\":" << anchor.ResultDocument << "}";
    }
    aOut << "]}";
  }
  aOut << "\n]\n";
}

// 0 when every position was designed; otherwise 1, each undesigned position named on aErr (the lines
// say it too, the JSON document only counts its errors).
int Status(const std::vector<TPositionOutcome>& aOutcomes, std::ostream& aErr) {
  int status = 0;
  for (const TPositionOutcome& position : aOutcomes) {
    if (position.Designed()) continue;
    aErr << "dovetta-calc: position " << position.Number
         << " not designed: " << core::JoinedMessages(position.GlobalErrors) << "\n";
    status = 1;
  }
  return status;
}

// 1 when a calculation library or entry is missing and not one anchor of the run could be calculated
// (the lines say "not calculated" for each, aErr says why); otherwise 0.
int LibraryStatus(const core::TDesignSession& aSession, const std::vector<TPositionOutcome>& aOutcomes,
                  std::ostream& aErr) {
  if (aSession.LibraryMessages().empty()) return 0;
  for (const TPositionOutcome& position : aOutcomes)
    for (const TAnchorOutcome& anchor : position.Anchors)
      if (anchor.Calculated) return 0;
  aErr << "dovetta-calc: no anchor could be calculated: " << core::JoinedMessages(aSession.LibraryMessages())
       << "\n";
  return 1;
}

// The language a report is written in, for as long as it is made: the one --language names, else the
// one the window starts in (the stored language); the report's dates as the window's report writes them
// in that language.
class TReportLanguage {
 public:
  TReportLanguage(core::TDesignSession& aSession, const std::optional<std::string>& aLibrary) {
    catalogue::TSprache* language =
        aLibrary ? aSession.LanguageOfLibrary(*aLibrary) : aSession.StoredLanguage();
    if (aLibrary && language == nullptr)
      throw EDesignRunError("The catalogue offers no language of the library " + *aLibrary);
    if (language == nullptr) return;
    aSession.SetLanguage(*language);
    const std::optional<std::string> library = core::LanguageLibraryFileName(language->SprachDllName());
    report::SetShortDateFormatter(report::LanguageShortDateFormatter(library.value_or("")));
  }
  ~TReportLanguage() { report::SetShortDateFormatter({}); }
  TReportLanguage(const TReportLanguage&) = delete;
  TReportLanguage& operator=(const TReportLanguage&) = delete;
};

// Designs the one position, keeps its result and writes the report of the governing (or named) anchor.
int WriteReport(const TCommand& aCommand, core::TDesignSession& aSession, std::ostream& aOut,
                std::ostream& aErr, const report::TReportPictureDrawer& aPictureDrawer) {
  // Before the design: the texts the libraries leave in the result are worded in the report's language.
  const TReportLanguage language(aSession, aCommand.LanguageLibrary);
  TDesignRun run(aSession);
  run.SetKeepResults(true);
  run.Open(aCommand.Options.ProjectFile);
  const int number = aCommand.Options.Position.value_or(1);
  if (number < 1 || number > run.PositionCount())
    throw EDesignRunError("The project has no position " + std::to_string(number));
  const TPositionOutcome outcome = run.DesignPosition(number, aCommand.Options.Anchor);
  if (!outcome.Designed()) return Status({outcome}, aErr);
  if (LibraryStatus(aSession, {outcome}, aErr) != 0) return 1;
  // The report options are no part of the project file: the program's defaults, today's date.
  aSession.Project().Report().Init();
  report::TAnchorReportRequest request;
  request.FLibraryFolder = aSession.Paths().LibraryFolder();
  request.FDataFolder = aSession.Paths().DataFolder();
  request.FPictureDrawer = aPictureDrawer;
  const report::TAnchorReportOutput made = report::MakeAnchorReport(aSession, request);
  if (!made.Built() || made.FPdf.empty()) {
    aErr << "dovetta-calc: no report written: "
         << (made.FMessages.empty() ? std::string("the report library gave no report")
                                    : core::JoinedMessages(made.FMessages))
         << "\n";
    return 1;
  }
  report::SaveReportPdf(*aCommand.Report, made.FPdf);
  for (const std::string& notice : made.FNotices) aErr << "dovetta-calc: note: " << notice << "\n";
  const core::TDuebelResult* result = aSession.DataModule().CurrentAnchorResult();
  const std::string anchor = result && result->CustomDuebel() ? result->CustomDuebel()->Bezeichnung() : "";
  aOut << "Position " << number << " | " << anchor << " | " << made.FPageCount << " pages | "
       << aCommand.Report->string() << "\n";
  return 0;
}

// A language library that is missing or damaged changes every text the lines print: the engineer is told.
void WarnOfLanguage(std::ostream& aErr) {
  const core::TLanguageResources* language = core::TLanguageResources::Instance();
  if (language != nullptr && !language->LoadProblem().empty())
    aErr << "dovetta-calc: warning: " << language->LoadProblem() << "\n";
}

int Run(const TCommand& aCommand, const platform::TProgramPaths& aPaths, std::ostream& aOut,
        std::ostream& aErr, const report::TReportPictureDrawer& aPictureDrawer) {
  if (aCommand.Help) {
    aOut << cUsage << "\n" << cHelp;
    return 0;
  }
  if (aCommand.Documents) {
    // The problems a library lists are worded in the program's language, as after a run.
    std::optional<core::TLanguageResources> language;
    if (core::TLanguageResources::Instance() == nullptr)
      language.emplace(aPaths.LibraryFolder(), core::cDefaultLanguageLibrary);
    WarnOfLanguage(aErr);
    if (!aCommand.Edition)
      aErr << "dovetta-calc: warning: no --edition given: the documents are designed to ACI 318-14\n";
    const std::string parameters = ReadDocument(aCommand.Files[0], "The parameter document");
    const std::string anchor = ReadDocument(aCommand.Files[1], "The anchor document");
    const std::optional<std::string> result =
        aCommand.Files.size() > 2 ? std::optional(ReadDocument(aCommand.Files[2], "The result document"))
                                  : std::nullopt;
    TDocumentsOutcome outcome;
    try {
      outcome = DesignDocuments(aPaths.LibraryFolder(), parameters, anchor, result ? &*result : nullptr,
                                aCommand.Edition.value_or(TDocumentEdition::de14));
    } catch (const EDesignRunError& e) {
      throw EDesignRunError(WithFileNames(e.what(), aCommand.Files));
    }
    for (const std::string& warning : outcome.Warnings) aErr << "dovetta-calc: warning: " << warning << "\n";
    for (const std::string& error : outcome.Errors) aErr << "dovetta-calc: error: " << error << "\n";
    aOut << outcome.ResultDocument << "\n";
    return outcome.Errors.empty() ? 0 : 1;
  }
  core::TDesignSession session(aPaths);
  for (const std::string& message : session.LibraryMessages()) aErr << "dovetta-calc: " << message << "\n";
  WarnOfLanguage(aErr);
  if (aCommand.Report) return WriteReport(aCommand, session, aOut, aErr, aPictureDrawer);
  TDesignRun run(session);
  const auto outcomes = run.DesignProject(aCommand.Options);
  // Keys the program does not know were passed over: the engineer should know the file held more.
  for (const std::string& warning : run.DataModule().Project()->LastLoadWarnings())
    aErr << "dovetta-calc: warning: " << warning << "\n";
  if (aCommand.Options.ListAnchors)
    PrintAnchorList(outcomes, aOut);
  else
    aCommand.Json ? PrintJson(outcomes, aOut) : PrintLines(outcomes, aOut);
  const int status = Status(outcomes, aErr);
  return aCommand.Options.ListAnchors ? status : std::max(status, LibraryStatus(session, outcomes, aErr));
}

}  // namespace

int RunDesignCommand(std::span<const std::string> aArguments, const platform::TProgramPaths& aPaths,
                     std::ostream& aOut, std::ostream& aErr, report::TReportPictureDrawer aPictureDrawer) {
  try {
    return Run(ParseCommand(aArguments), aPaths, aOut, aErr, aPictureDrawer);
  } catch (const EUsage& e) {
    aErr << "dovetta-calc: " << e.what() << "\n" << cUsage;
    return 2;
  } catch (const std::exception& e) {
    aErr << "dovetta-calc: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace tools
