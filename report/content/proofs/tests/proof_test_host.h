// Test host of the proof blocks: records every sub-report a block writes and gives it back as a readable
// dump, one line per part:
//   "H2 <text>"
//   "Formel <formula>"
//   "Tabelle" followed by one line per used column, "  <n> <heading> | <cell>" (an unset heading or an
//   empty cell is left blank).
// It holds the current position (edition, material) and the current anchor the blocks read, and counts
// the sub-reports not moved into the container. Fixed display units for texts worked out by hand.
#pragma once

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "catalogue/duebel_aci318.h"
#include "core/app/model/anchor_position.h"
#include "foundation/format_settings.h"
#include "foundation/quantity_values.h"
#include "report/content/proofs/proof_report.h"
#include "test_support/unit_state_guard.h"

namespace report::test {

class TProofTestHost : public IProofReportHost {
 public:
  struct TPart {
    std::string Kind;  // "H2", "Formel", "Tabelle"
    std::string Text;  // heading or formula text
    std::vector<std::string> Headings = std::vector<std::string>(6);
    std::vector<std::string> Cells;
    bool Moved = false;
  };

  core::TAnchorPosition FPosition;
  // The current anchor; null makes GetCurrentAnchorACI throw, as the report's accessor does without an
  // ACI 318 anchor.
  const catalogue::TCustomDuebel_ACI318* FAnchor = nullptr;
  std::vector<TPart> FParts;
  // The depth the anchor was designed with, in the length unit of the proofs' unit system (0: none).
  double FEmbedmentDepth = 0;

  uniobject::TUniversalObject* Add_H2(const std::string& aText) override { return Add("H2", aText); }
  uniobject::TUniversalObject* Add_Formel(const std::string& aFormel) override {
    return Add("Formel", aFormel);
  }
  uniobject::TUniversalObject* Add_NachweisTabelle() override { return Add("Tabelle", ""); }
  void SetFormel(const std::string& aComponentName, const std::string& aFormel) override {
    for (std::size_t i = 0; i < 6; ++i)
      if (aComponentName == cNachweisTabelleHead[i] && !FParts.empty()) FParts.back().Headings[i] = aFormel;
  }
  void AddValues(const std::vector<std::string>& aValues) override {
    if (!FParts.empty()) FParts.back().Cells = aValues;
  }
  int AddToContainer() override {
    if (FParts.empty() || FParts.back().Moved) return -1;
    FParts.back().Moved = true;
    return 0;
  }
  const core::TAnchorPosition& GetCurrentposition() const override { return FPosition; }
  const core::TMaterial& GetCurrentMaterial() const override { return FPosition.FMaterial; }
  const catalogue::TCustomDuebel_ACI318& GetCurrentAnchorACI() const override {
    if (FAnchor == nullptr) throw std::runtime_error("no ACI 318 anchor");
    return *FAnchor;
  }

  double GetCurrentEmbedmentDepth(catalogue::TUnitSystem) const override { return FEmbedmentDepth; }

  std::string Dump() const {
    std::string dump;
    for (const TPart& part : FParts) {
      dump += part.Kind;
      if (!part.Text.empty()) dump += " " + part.Text;
      dump += "\n";
      if (part.Kind != "Tabelle") continue;
      std::size_t columns = part.Cells.size();
      for (std::size_t i = 0; i < 6; ++i)
        if (!part.Headings[i].empty()) columns = std::max(columns, i + 1);
      for (std::size_t i = 0; i < columns; ++i) {
        const std::string cell = i < part.Cells.size() ? part.Cells[i] : "";
        dump += "  " + std::to_string(i + 1) + " " + part.Headings[i] + " | " + cell + "\n";
      }
    }
    return dump;
  }
  // Every heading, formula and column heading text, in order.
  std::vector<std::string> FormulaTexts() const {
    std::vector<std::string> texts;
    for (const TPart& part : FParts) {
      if (!part.Text.empty()) texts.push_back(part.Text);
      for (const std::string& heading : part.Headings)
        if (!heading.empty()) texts.push_back(heading);
    }
    return texts;
  }
  int UnmovedParts() const {
    int count = 0;
    for (const TPart& part : FParts) count += part.Moved ? 0 : 1;
    return count;
  }

 private:
  uniobject::TUniversalObject* Add(const char* aKind, const std::string& aText) {
    TPart part;
    part.Kind = aKind;
    part.Text = aText;
    FParts.push_back(std::move(part));
    return nullptr;  // the blocks never use the sub-report object
  }
};

// Display units kN (2 decimals), mm (1), mm² (0), N/mm² (2), kNm (2), or lbf (0), in (2), in² (2), psi
// (0), lbf·in (0), and the decimal separator; all restored when it goes.
class TFixedDisplayUnits {
 public:
  explicit TFixedDisplayUnits(bool aImperial, char32_t aDecimalSeparator = U'.')
      : FSeparator(foundation::FormatSettings().DecimalSeparator) {
    using namespace foundation;
    if (aImperial) {
      Set<TForceValue>(TForceUnit::fu_lbf, 0);
      Set<TLengthValue>(TLengthUnit::lu_in, 2);
      Set<TSurfaceValue>(TSurfaceUnit::su_in2, 2);
      Set<TStressValue>(TStressUnit::su_psi, 0);
      Set<TMomentValue>(TMomentUnit::mu_lbf_in, 0);
    } else {
      Set<TForceValue>(TForceUnit::fu_kN, 2);
      Set<TLengthValue>(TLengthUnit::lu_mm, 1);
      Set<TSurfaceValue>(TSurfaceUnit::su_mm2, 0);
      Set<TStressValue>(TStressUnit::su_N_mm2, 2);
      Set<TMomentValue>(TMomentUnit::mu_kNm, 2);
    }
    FormatSettings().DecimalSeparator = aDecimalSeparator;
  }
  ~TFixedDisplayUnits() { foundation::FormatSettings().DecimalSeparator = FSeparator; }
  TFixedDisplayUnits(const TFixedDisplayUnits&) = delete;
  TFixedDisplayUnits& operator=(const TFixedDisplayUnits&) = delete;

 private:
  template <class Quantity, class Unit>
  static void Set(Unit aUnit, int aDecimals) {
    Quantity::SetGlobalUnit(aUnit);
    Quantity::SetDecimalPlaces(aUnit, aDecimals);
  }

  test_support::UnitStateGuard FGuard;
  char32_t FSeparator;
};

}  // namespace report::test
