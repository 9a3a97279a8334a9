// The proof blocks of the design report (target report_proofs, headless): FillReport writes one block per
// performed proof (a heading, the proof's formulas in the report's formula language and small tables of the
// values entering them) into the container the anchor report has opened for that proof. The block is
// chosen by the proof's kind alone, through one table of kind → block writer (ProofBlockTable).
//
// The blocks only read the proof and the report; they keep nothing between calls. Values are taken in the
// unit of the proof's unit system (kN, mm, mm², N/mm², kNm or lbf, in, in², psi, lbf·in) and shown in the
// current display unit of their quantity (proof_value_texts.h). Texts come from the language library.
// Nothing is thrown by the blocks themselves; what the host's accessors throw (GetCurrentAnchorACI for a
// current anchor that is no ACI 318 anchor) passes to the caller. Threads: the interface thread.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "core/calc/custom_calc_nachweise.h"
#include "core/calc/nachweis_types.h"

namespace uniobject {
class TUniversalObject;
}  // namespace uniobject

namespace catalogue {
class TCustomDuebel_ACI318;
}  // namespace catalogue

namespace core {
class TAnchorPosition;
class TMaterial;
}  // namespace core

namespace report {

// Names of the picture components a block fills, as the report layout knows them.
inline constexpr const char* cNachweisTabelleHead[6] = {
    "NachweisTabelle_HeadFormelzeichen1", "NachweisTabelle_HeadFormelzeichen2",
    "NachweisTabelle_HeadFormelzeichen3", "NachweisTabelle_HeadFormelzeichen4",
    "NachweisTabelle_HeadFormelzeichen5", "NachweisTabelle_HeadFormelzeichen6"};

// What a proof block uses of the report being built; the anchor report (TCustomAnchorReport) implements it
// over its standard sub-reports and pipeline data, the tests over a recorder.
class IProofReportHost {
 public:
  virtual ~IProofReportHost() = default;

  // Standard sub-reports (TCustomTovoReport): each starts a module holding one new sub-report, made
  // current, and returns it (the blocks do not use the result).
  virtual uniobject::TUniversalObject* Add_H2(const std::string& aText) = 0;
  // One formula line; aFormel is typeset into the sub-report's picture "Formel_Bild".
  virtual uniobject::TUniversalObject* Add_Formel(const std::string& aFormel) = 0;
  // A table of six text columns "NachweisTabelle_Wert1" … "NachweisTabelle_Wert6".
  virtual uniobject::TUniversalObject* Add_NachweisTabelle() = 0;

  // Pipeline data of the current sub-report (TPipeDataContainer).
  // A formula as the static picture aComponentName (the column headings cNachweisTabelleHead).
  virtual void SetFormel(const std::string& aComponentName, const std::string& aFormel) = 0;
  // One record: value i to column i.
  virtual void AddValues(const std::vector<std::string>& aValues) = 0;
  // Moves the current module into the open container: 0 moved, -1 refused, -2 no container open.
  virtual int AddToContainer() = 0;

  // The position the report is built for (its FDesignMethodACI318 and FMaterial).
  virtual const core::TAnchorPosition& GetCurrentposition() const = 0;
  // The current position's material (its FIsCracked chooses the bond stress symbol).
  virtual const core::TMaterial& GetCurrentMaterial() const = 0;
  // The catalogue anchor of the current anchor result. Throws when that anchor is no ACI 318 anchor.
  virtual const catalogue::TCustomDuebel_ACI318& GetCurrentAnchorACI() const = 0;
  // The embedment depth h_ef the library designed the current anchor with, in the length unit of aUnits
  // (mm for usMetric, in for usImperial); 0 when the report has no calculated result. A proof's depth
  // below it is the reduced depth h'_ef of a narrow member.
  virtual double GetCurrentEmbedmentDepth(catalogue::TUnitSystem aUnits) const {
    (void)aUnits;
    return 0;
  }
};

// True when aDepth (a proof's embedment depth, in the length unit of aUnits) is the reduced depth h'_ef:
// shallower than the depth the anchor was designed with by more than the rounding of a length.
bool IsReducedEmbedmentDepth(const IProofReportHost& aReport, catalogue::TUnitSystem aUnits, double aDepth);

// Writes the block of aProof's kind. False when it wrote nothing: the kind has no block (the TR029 and
// A23.3 kinds, nkNone, …), or the proof is not of the class its kind's block reads (a damaged result
// document): a block never reads the fields of another class.
using TProofBlockWriter = bool (*)(const core::TCustomNachweis& aProof, IProofReportHost& aReport);

struct TProofBlockRow {
  core::TNachweisKind Kind;
  TProofBlockWriter Writer;
};

// The dispatch table: one row per proof kind that has a block, in no significant order (rows are appended).
std::span<const TProofBlockRow> ProofBlockTable();
// The writer of aKind's row, or null.
TProofBlockWriter FindProofBlockWriter(core::TNachweisKind aKind);

// DoFillReport (nothing), then the block of aProof's kind. True when a block was written; false leaves the
// open container as it was.
bool FillReport(const core::TCustomNachweis& aProof, IProofReportHost& aReport);
// The hook the proof classes' report extension offers before the block; it does nothing.
void DoFillReport(const core::TCustomNachweis& aProof, IProofReportHost& aReport);

}  // namespace report
