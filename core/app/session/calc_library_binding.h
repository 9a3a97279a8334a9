// The two calculation libraries the program loads from its lib/ folder (the resulting-forces library and
// the ACI 318 library) and the one way into them: every call passes the three documents as UTF-8 JSON,
// holds the process-wide library lock for the whole exchange (documents written, entry called, answer
// read back), and gives every text a library hands out back to that library's own free function. A run's
// parameters are the same for all its anchors: their document is written once (TParameterDocument) and
// the same text goes with every call.
// A library or entry that is missing, an entry that answers an error code and an exception thrown
// through an entry all come back as a code and a message; nothing thrown leaves these calls.
// Threads: a TCalcLibraries is bound once (interface thread) and then only read; its calls may come from
// any thread and are serialised by CalcLibraryLock(). Keep the binding alive (std::shared_ptr) as long as
// any calculation thread may call it.
#pragma once

#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/dynamic_library.h"

namespace core {

class TDuebelResult;
class TCalcParameterForces;
class TCustomCalcParameterACI318;
class TCalcParameterTR029;

// What a library's answer other than a document means, worded for the engineer (the codes stay here):
// the forces library answered 1 (its reasons are entries of the result), the ACI 318 library answered 1,
// and the ACI 318 library's error flag (a zero steel strength in the lever-arm proof, which fails).
inline constexpr const char* cForcesFailedMessage = "The forces on the anchors could not be determined";
inline constexpr const char* cNoLoadCombinationMessage =
    "The anchor result holds no load combination: no proof was calculated";
inline constexpr const char* cACI318FlaggedMessage =
    "The ACI 318 calculation found a steel strength of zero in the proof of steel failure with lever arm "
    "(shear): that proof fails";

// A library's message with the texts of the parts beneath it (the JSON reader, the polygon clipper),
// which say nothing to an engineer, put in the user's words.
std::string WordedLibraryMessage(std::string aMessage);

// The lock held during every call into a calculation library, across all threads of the process.
std::mutex& CalcLibraryLock();

// What one library call came to. FCode: the entry's answer (0 calculated; the libraries' own codes
// otherwise), -1 when the library or its entry is not bound or no entry fits the anchor, -2 when an
// exception came through the entry or its answer could not be read. FMessage: why, for every code but 0,
// in words (the library's own error text where it gave one), never the bare code; empty for 0. An ACI 318
// call whose error flag was set adds cACI318FlaggedMessage as a warning to the result it reads back.
struct TCalcCall {
  int FCode = 0;
  std::string FMessage;
  bool Succeeded() const { return FCode == 0; }
};

// Parameters and their document, written once when made; aParameter must outlive this. A parameter set
// that cannot be written keeps the reason, and every call with it fails as a call that threw does.
template <class CalcParameter>
class TParameterDocument {
 public:
  explicit TParameterDocument(const CalcParameter& aParameter) : FParameter(aParameter) {
    try {
      FText = aParameter.ToJson();
    } catch (const std::exception& e) {
      FError = e.what();
    } catch (...) {
      FError = "unknown exception";
    }
  }
  const CalcParameter& Parameter() const { return FParameter; }
  bool Written() const { return FError.empty(); }
  const std::string& Text() const { return FText; }
  // Why the parameters could not be written; empty when they were.
  const std::string& Error() const { return FError; }

 private:
  const CalcParameter& FParameter;
  std::string FText;
  std::string FError;
};

class TCalcLibraries {
 public:
  static constexpr const char* cForcesLibrary = "Dovetta.ResultingForces.so";
  static constexpr const char* cACI318Library = "Dovetta.ACI318.so";

  // Binds both libraries from aLibraryFolder (the program's lib/ folder). A missing file is noted in
  // Messages() ("<file> not found!"); a file that does not load or an entry that is missing leaves that
  // entry unbound and is noted too. Never throws for a library.
  explicit TCalcLibraries(const std::filesystem::path& aLibraryFolder);
  TCalcLibraries(const TCalcLibraries&) = delete;
  TCalcLibraries& operator=(const TCalcLibraries&) = delete;
  ~TCalcLibraries();

  // The binding of the running program's lib/ folder (platform/program_paths.h).
  static std::shared_ptr<const TCalcLibraries> BindProgramLibraries();

  // What went wrong while binding, one line each, in the order found.
  const std::vector<std::string>& Messages() const { return FMessages; }
  // The forces entry and the 08 and 11 entries of both kinds are bound (the 14 entries are optional).
  bool EssentialEntriesBound() const;

  // The forces of aResult's anchor: aResult is written as the result document going in and read back
  // from the library's answer when the library gave one; on a failure it stays as it went in.
  // aAnswer, when given, receives the answer of a call that succeeded if it held every member of
  // aResult: it is then aResult's document as it stands, and stays so until aResult changes. Empty
  // otherwise.
  TCalcCall CalcForces(const TCalcParameterForces& aParameter, TDuebelResult& aResult) const;
  TCalcCall CalcForces(const TParameterDocument<TCalcParameterForces>& aParameter, TDuebelResult& aResult,
                       std::string* aAnswer = nullptr) const;
  // The ACI 318 proofs, by the parameters' edition class (08, 11, 14) and the class of aResult's
  // catalogue anchor (mechanical or adhesive); -1 for any other class. The result as for CalcForces.
  // aResultDocument, when not empty, must be aResult's document as it stands (a forces answer aResult
  // has not changed since): it goes in as it is, and aResult is not written again.
  TCalcCall CalcACI318(const TCustomCalcParameterACI318& aParameter, TDuebelResult& aResult) const;
  TCalcCall CalcACI318(const TParameterDocument<TCustomCalcParameterACI318>& aParameter,
                       TDuebelResult& aResult, std::string aResultDocument = {}) const;
  // The European (TR029) proofs. The program ships no European calculation library, so this is always
  // -1 with its reason and aResult stays as it was.
  TCalcCall CalcTR029(const TCalcParameterTR029& aParameter, TDuebelResult& aResult) const;

 private:
  struct TBound;
  std::unique_ptr<TBound> FBound;
  std::vector<std::string> FMessages;
};

}  // namespace core
