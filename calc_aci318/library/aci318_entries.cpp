// The six entries of Dovetta.ACI318.so and the library's free function. One wrapper reads the three
// documents, runs the calculator the entry names and turns every failure into answer 2 with a message.
#include "calc_aci318/library/aci318_entries.h"

#include <array>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "calc_aci318/calc_aci318.h"
#include "calc_aci318/calc_aci318_adhesive.h"
#include "calc_aci318/calc_aci318_li.h"
#include "calc_aci318/calc_aci318_li_adhesive.h"
#include "core/calc/calc_document.h"
#include "core/calc/calc_document_domain.h"
#include "core/calc/calc_duebel_aci318.h"
#include "core/calc/calc_library_entry.h"
#include "core/calc/calc_parameter_aci318.h"
#include "core/calc/calc_result.h"
#include "foundation/c_entry.h"
#include "persistence/xpers_errors.h"

namespace calc_aci318 {
namespace {

enum class TEdition { e08, e11, e14 };
enum class TAnchorKind { Mechanical, Adhesive };

struct TEntryOutput {
  char** NewResultDocument;
  int* HasError;
  char** ErrorMessage;
};

std::string_view Document(const char* aText, const char* aName) {
  if (aText == nullptr) throw EACI318CalcError(std::string("The ") + aName + " document is missing");
  return aText;
}

std::unique_ptr<core::TCustomCalcParameterACI318> NewParameter(TEdition aEdition) {
  switch (aEdition) {
    case TEdition::e08:
      return std::make_unique<core::TCalcParameterACI318_08>();
    case TEdition::e11:
      return std::make_unique<core::TCalcParameterACI318_11>();
    case TEdition::e14:
      break;
  }
  return std::make_unique<core::TCalcParameterACI318_14>();
}

// The parameters last read for each edition, kept with their text.
std::shared_ptr<const core::TCustomCalcParameterACI318> ReadParameter(TEdition aEdition,
                                                                      std::string_view aDocument) {
  static std::array<core::TKeptCalcParameter<core::TCustomCalcParameterACI318>, 3> kept;
  return kept[static_cast<std::size_t>(aEdition)].Get(aDocument, [aEdition](std::string_view aText) {
    std::shared_ptr<core::TCustomCalcParameterACI318> parameter = NewParameter(aEdition);
    parameter->FromJson(aText);
    core::CheckCalcParameterDomain(*parameter);
    return std::shared_ptr<const core::TCustomCalcParameterACI318>(std::move(parameter));
  });
}

template <class Read>
void ReadDocument(const char* aName, std::string_view aText, Read aRead) {
  core::ReadCalcDocument<EACI318CalcError>(aName, aText, aRead);
}

std::unique_ptr<core::TCustomCalcDuebelACI318> NewAnchor(TAnchorKind aKind) {
  if (aKind == TAnchorKind::Mechanical) return std::make_unique<core::TCalcDuebelACI318_Mechanic>();
  return std::make_unique<core::TCalcDuebelACI318_Adhesive>();
}

bool UsesAlternativeEdgeMethod(TEdition aEdition, const core::TCustomCalcParameter& aParameter) {
  return aEdition != TEdition::e08 &&
         aParameter.FBemessungsmethode != catalogue::TBemessungsmethodeType::Default;
}

std::unique_ptr<TCalcACI318_Mechanical> NewMechanicalCalc(TEdition aEdition, bool aAlternativeEdgeMethod) {
  switch (aEdition) {
    case TEdition::e08:
      return std::make_unique<TCalcACI318_Mechanical_08>();
    case TEdition::e11:
      if (aAlternativeEdgeMethod) return std::make_unique<TCalcACI318_Li_Mechanical_11>();
      return std::make_unique<TCalcACI318_Mechanical_11>();
    case TEdition::e14:
      break;
  }
  if (aAlternativeEdgeMethod) return std::make_unique<TCalcACI318_Li_Mechanical_14>();
  return std::make_unique<TCalcACI318_Mechanical_14>();
}

// Runs the calculator of the entry; aHasError receives its error flag.
bool RunMechanical(TEdition aEdition, const core::TCustomCalcParameter& aParameter,
                   const core::TCustomCalcDuebelACI318& aAnchor, core::TDuebelResult& aResult,
                   bool& aHasError) {
  const std::unique_ptr<TCalcACI318_Mechanical> calc =
      NewMechanicalCalc(aEdition, UsesAlternativeEdgeMethod(aEdition, aParameter));
  const bool calculated = calc->Calc(aParameter, aAnchor, aResult);
  aHasError = calc->FHasError;
  return calculated;
}

std::unique_ptr<TCalcACI318_Adhesive> NewAdhesiveCalc(TEdition aEdition, bool aAlternativeEdgeMethod) {
  switch (aEdition) {
    case TEdition::e08:
      return std::make_unique<TCalcACI318_Adhesive_08>();
    case TEdition::e11:
      if (aAlternativeEdgeMethod) return std::make_unique<TCalcACI318_Li_Adhesive_11>();
      return std::make_unique<TCalcACI318_Adhesive_11>();
    case TEdition::e14:
      break;
  }
  if (aAlternativeEdgeMethod) return std::make_unique<TCalcACI318_Li_Adhesive_14>();
  return std::make_unique<TCalcACI318_Adhesive_14>();
}

bool RunAdhesive(TEdition aEdition, const core::TCustomCalcParameter& aParameter,
                 const core::TCustomCalcDuebelACI318& aAnchor, core::TDuebelResult& aResult,
                 bool& aHasError) {
  const std::unique_ptr<TCalcACI318_Adhesive> calc =
      NewAdhesiveCalc(aEdition, UsesAlternativeEdgeMethod(aEdition, aParameter));
  const bool calculated = calc->Calc(aParameter, aAnchor, aResult);
  aHasError = calc->FHasError;
  return calculated;
}

// Reads the documents, calculates and writes the new result document; raises on any failure.
int Calculate(TEdition aEdition, TAnchorKind aKind, const char* aParameterDocument,
              const char* aAnchorDocument, const char* aResultDocument, const TEntryOutput& aOutput) {
  if (aOutput.NewResultDocument == nullptr)
    throw EACI318CalcError("No place for the result document was given");
  const std::string_view parameterText = Document(aParameterDocument, "parameter");
  std::shared_ptr<const core::TCustomCalcParameterACI318> parameter;
  ReadDocument("parameter", parameterText, [&] {
    parameter = ReadParameter(aEdition, parameterText);
    return true;
  });
  const std::unique_ptr<core::TCustomCalcDuebelACI318> anchor = NewAnchor(aKind);
  const std::string_view anchorText = Document(aAnchorDocument, "anchor");
  ReadDocument("anchor", anchorText, [&] {
    if (!core::CalcAnchorDocumentFromJson(anchorText, *anchor)) return false;
    // The anchor's lengths, forces and stresses are those of the parameters' unit system.
    core::CheckCalcAnchorDomain(*anchor, parameter->FUnitSystem);
    anchor->HoldFormulas(parameter->FUnitSystem);
    return true;
  });
  core::TDuebelResult result;
  const std::string_view resultText = Document(aResultDocument, "result");
  ReadDocument("result", resultText, [&] {
    if (!result.FromJson(resultText)) return false;
    core::CheckCalcResultDomain(result);
    return true;
  });
  bool hasError = false;
  bool calculated = false;
  // A formula text of the anchor is held at every depth the calculation evaluates it at (a step of the
  // depth search, a reduced depth): one that fails there is refused as the reading refuses it.
  try {
    calculated = aKind == TAnchorKind::Mechanical
                     ? RunMechanical(aEdition, *parameter, *anchor, result, hasError)
                     : RunAdhesive(aEdition, *parameter, *anchor, result, hasError);
  } catch (const persistence::xPers::EDocumentContentError& error) {
    throw EACI318CalcError(core::CalcDocumentMessage("anchor", anchorText, error.what()));
  }
  *aOutput.NewResultDocument = foundation::CheckedMallocCopy(result.ToJson());
  if (aOutput.HasError != nullptr) *aOutput.HasError = hasError ? 1 : 0;
  return calculated ? 0 : 1;
}

// The one wrapper every entry goes through: no exception leaves it.
int RunEntry(TEdition aEdition, TAnchorKind aKind, const char* aParameterDocument,
             const char* aAnchorDocument, const char* aResultDocument, const TEntryOutput& aOutput) noexcept {
  if (aOutput.NewResultDocument != nullptr) *aOutput.NewResultDocument = nullptr;
  if (aOutput.ErrorMessage != nullptr) *aOutput.ErrorMessage = nullptr;
  if (aOutput.HasError != nullptr) *aOutput.HasError = 0;
  return core::GuardCalcEntry(
      [&] {
        return Calculate(aEdition, aKind, aParameterDocument, aAnchorDocument, aResultDocument, aOutput);
      },
      [&aOutput](std::string_view aMessage) {
        if (aOutput.ErrorMessage != nullptr)
          *aOutput.ErrorMessage =
              foundation::MallocCopy("ACI 318 calculation failed: " + std::string(aMessage));
      },
      "unknown error");
}

}  // namespace
}  // namespace calc_aci318

using calc_aci318::RunEntry;
using calc_aci318::TAnchorKind;
using calc_aci318::TEdition;
using calc_aci318::TEntryOutput;

DOVETTA_C_ENTRY int CalcACI318_08_Mech(const char* aParameterDocument, const char* aAnchorDocument,
                                       const char* aResultDocument, char** aNewResultDocument, int* aHasError,
                                       char** aErrorMessage) {
  return RunEntry(TEdition::e08, TAnchorKind::Mechanical, aParameterDocument, aAnchorDocument,
                  aResultDocument, TEntryOutput{aNewResultDocument, aHasError, aErrorMessage});
}

DOVETTA_C_ENTRY int CalcACI318_08_Chem(const char* aParameterDocument, const char* aAnchorDocument,
                                       const char* aResultDocument, char** aNewResultDocument, int* aHasError,
                                       char** aErrorMessage) {
  return RunEntry(TEdition::e08, TAnchorKind::Adhesive, aParameterDocument, aAnchorDocument, aResultDocument,
                  TEntryOutput{aNewResultDocument, aHasError, aErrorMessage});
}

DOVETTA_C_ENTRY int CalcACI318_11_Mech(const char* aParameterDocument, const char* aAnchorDocument,
                                       const char* aResultDocument, char** aNewResultDocument, int* aHasError,
                                       char** aErrorMessage) {
  return RunEntry(TEdition::e11, TAnchorKind::Mechanical, aParameterDocument, aAnchorDocument,
                  aResultDocument, TEntryOutput{aNewResultDocument, aHasError, aErrorMessage});
}

DOVETTA_C_ENTRY int CalcACI318_11_Chem(const char* aParameterDocument, const char* aAnchorDocument,
                                       const char* aResultDocument, char** aNewResultDocument, int* aHasError,
                                       char** aErrorMessage) {
  return RunEntry(TEdition::e11, TAnchorKind::Adhesive, aParameterDocument, aAnchorDocument, aResultDocument,
                  TEntryOutput{aNewResultDocument, aHasError, aErrorMessage});
}

DOVETTA_C_ENTRY int CalcACI318_14_Mech(const char* aParameterDocument, const char* aAnchorDocument,
                                       const char* aResultDocument, char** aNewResultDocument, int* aHasError,
                                       char** aErrorMessage) {
  return RunEntry(TEdition::e14, TAnchorKind::Mechanical, aParameterDocument, aAnchorDocument,
                  aResultDocument, TEntryOutput{aNewResultDocument, aHasError, aErrorMessage});
}

DOVETTA_C_ENTRY int CalcACI318_14_Chem(const char* aParameterDocument, const char* aAnchorDocument,
                                       const char* aResultDocument, char** aNewResultDocument, int* aHasError,
                                       char** aErrorMessage) {
  return RunEntry(TEdition::e14, TAnchorKind::Adhesive, aParameterDocument, aAnchorDocument, aResultDocument,
                  TEntryOutput{aNewResultDocument, aHasError, aErrorMessage});
}

DOVETTA_C_ENTRY void CalcACI318_FreeText(char* aText) {
  std::free(aText);
}
