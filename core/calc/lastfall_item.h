// The load cases of one load combination: their components and factors (TLastfallItem), the list that
// makes up the combination (TLastfallItemList, owning), the design load of a component (CalcLoad) and
// the combination as a formula text "E_d = …" in plain or RTF form (the four As…String builders that a
// load combination calls with its own load type).
//
// Units as the calculation thread writes them: kN and kNm (metric) or lbf and lbf·in (imperial); gamma
// and the psi factors are plain numbers. Zero checks use the 1e-12 rule of foundation/tolerance.h.
// Formula texts are UTF-8; numbers in them follow foundation::FormatSettings() (read, not locked).
// Nothing here throws.
#pragma once

#include <cstdint>
#include <string>

#include "catalogue/duebel_types.h"
#include "persistence/generic_lists.h"
#include "persistence/type_info.h"

namespace core {

// Selects one load component.
DV_ENUM(TLastfallItemType, "CalcResult", litNone, litN, litN_sus, litVy, litVz, litMx, litMy, litMy_sus,
        litMz, litMz_sus)

// The nine load components of a load case.
class TCustomLastfalLoad {
 public:
  TCustomLastfalLoad() = default;
  TCustomLastfalLoad(const TCustomLastfalLoad&) = default;
  TCustomLastfalLoad& operator=(const TCustomLastfalLoad&) = default;
  virtual ~TCustomLastfalLoad() = default;

  double FN = 0;  // normal force, tension positive
  double FN_sus = 0;
  double FVz = 0;
  double FVy = 0;
  double FMx = 0;  // torsion
  double FMy = 0;
  double FMy_sus = 0;
  double FMz = 0;
  double FMz_sus = 0;

  // Copies the nine components.
  void Assign(const TCustomLastfalLoad& aSource);

  double N() const { return FN; }
  void SetN(double aValue) { FN = aValue; }
  double N_sus() const { return FN_sus; }
  void SetN_sus(double aValue) { FN_sus = aValue; }
  double Vz() const { return FVz; }
  void SetVz(double aValue) { FVz = aValue; }
  double Vy() const { return FVy; }
  void SetVy(double aValue) { FVy = aValue; }
  double Mx() const { return FMx; }
  void SetMx(double aValue) { FMx = aValue; }
  double My() const { return FMy; }
  void SetMy(double aValue) { FMy = aValue; }
  double My_sus() const { return FMy_sus; }
  void SetMy_sus(double aValue) { FMy_sus = aValue; }
  double Mz() const { return FMz; }
  void SetMz(double aValue) { FMz = aValue; }
  double Mz_sus() const { return FMz_sus; }
  void SetMz_sus(double aValue) { FMz_sus = aValue; }

  // Vy, Vz or Mx not zero.
  bool HasShear() const;
  // N, N_sus or a bending moment not zero (a normal force of either sign counts).
  bool HasTension() const;
  // N or N_sus below 0, or a bending moment not zero.
  bool HasCompression() const;

  DV_CLASS(TCustomLastfalLoad, void, "CalcResult")
  static void DvDescribe(persistence::TClassBuilder<TCustomLastfalLoad>& c);
};

// One load case: the components with their partial safety factor, combination factors, load kind,
// load situation and number. The Has flags only decide what the formula texts show.
class TLastfallItem : public TCustomLastfalLoad {
 public:
  double FGamma = 1.0;
  catalogue::TLoadKind FLoadKind = catalogue::TLoadKind::lkNone;
  catalogue::TLoadType FLoadType = catalogue::TLoadType::ltNormal;
  double FPsi0 = 1.0;
  double FPsi2 = 1.0;
  double FPsi1 = 1.0;
  bool FHasPsi0 = false;
  bool FHasPsi1 = false;
  bool FHasPsi2 = false;
  bool FHasGamma = false;
  std::int32_t FLF = 0;  // load-case number

  // Copies components, factors, flags, kind, situation and number.
  void Assign(const TLastfallItem& aSource);

  double Gamma() const { return FGamma; }
  void SetGamma(double aValue) { FGamma = aValue; }
  catalogue::TLoadKind LoadKind() const { return FLoadKind; }
  void SetLoadKind(catalogue::TLoadKind aValue) { FLoadKind = aValue; }
  catalogue::TLoadType LoadType() const { return FLoadType; }
  void SetLoadType(catalogue::TLoadType aValue) { FLoadType = aValue; }
  double Psi0() const { return FPsi0; }
  void SetPsi0(double aValue) { FPsi0 = aValue; }
  double Psi1() const { return FPsi1; }
  void SetPsi1(double aValue) { FPsi1 = aValue; }
  double Psi2() const { return FPsi2; }
  void SetPsi2(double aValue) { FPsi2 = aValue; }
  bool HasPsi0() const { return FHasPsi0; }
  void SetHasPsi0(bool aValue) { FHasPsi0 = aValue; }
  bool HasPsi1() const { return FHasPsi1; }
  void SetHasPsi1(bool aValue) { FHasPsi1 = aValue; }
  bool HasPsi2() const { return FHasPsi2; }
  void SetHasPsi2(bool aValue) { FHasPsi2 = aValue; }
  bool HasGamma() const { return FHasGamma; }
  void SetHasGamma(bool aValue) { FHasGamma = aValue; }
  std::int32_t LF() const { return FLF; }
  void SetLF(std::int32_t aValue) { FLF = aValue; }

  // The selected component times Gamma · Psi0 · Psi1 · Psi2, whatever the Has flags say; 0 for litNone.
  double CalcLoad(TLastfallItemType atype) const;

  // "γ_G" for ltStaendig, "γ_Q" for ltVeraenderlich, "" otherwise (RTF: subscript group).
  std::string GammaAsString(bool aAsRTFString) const;
  // The symbol of the load kind ("F_W", "F_Add", …; "" for lkSonstige).
  std::string LoadAliasAsFormulaStringDefault(bool aAsRTFString) const;
  // The symbol of the load situation ("S_d", "G", "Q", "A_d", "A_Ed"; "" for the others).
  std::string LoadAliasAsValueString(bool aAsRTFString) const;

  DV_CLASS(TLastfallItem, TCustomLastfalLoad, "CalcResult")
  static void DvDescribe(persistence::TClassBuilder<TLastfallItem>& c);
};

// The load cases of one combination, in load-case order (owned).
class TLastfallItemList : public persistence::TObjectList<TLastfallItem> {
 public:
  // Deep copy of every load case, through the description.
  void Assign(const TLastfallItemList& aSource);
  // Appends a new load case with the defaults and returns it (owned by the list).
  TLastfallItem* NewItem();
  bool HasShear() const;
  bool HasTension() const;
  bool HasCompression() const;
  // The sum of the load cases' CalcLoad, from 0.
  double CalcLoad(TLastfallItemType atype) const;

  // The combination as "E_d = term + term …" (RTF "E{\sub\dn5d} = …"), one term per load case;
  // aLoadType is the combination's load type (it decides whether a factor 1.0 stands in for a hidden
  // gamma). Formula variants show symbols, value variants numbers; the Default variants end a term with
  // the load-kind symbol, the others with the load-situation symbol and the load-case number.
  std::string AsFormulaString(catalogue::TLoadType aLoadType, bool aAsRTFString) const;
  std::string AsFormulaStringDefault(catalogue::TLoadType aLoadType, bool aAsRTFString) const;
  std::string AsValueString(catalogue::TLoadType aLoadType, bool aAsRTFString) const;
  std::string AsValueStringDefault(catalogue::TLoadType aLoadType, bool aAsRTFString) const;

  DV_CLASS(TLastfallItemList, persistence::TObjectList<TLastfallItem>, "CalcResult")
  static void DvDescribe(persistence::TClassBuilder<TLastfallItemList>& c) { (void)c; }
};

// Short symbols of the form letter, underscore, subscript ("S_d").
class TLoadShortCut {
 public:
  TLoadShortCut() = delete;
  // The first character (a UTF-8 code point), then the characters from the third on as an RTF
  // subscript group:
  // "F_Add" gives "F{\sub\dn5 Add}". A text of fewer than two characters comes back unchanged.
  static std::string SchortcutAsRTF(const std::string& s);
  // The text without its second character: "S_d" gives "Sd". Fewer than two characters: unchanged.
  static std::string SchortcutShort(const std::string& s);
};

}  // namespace core
