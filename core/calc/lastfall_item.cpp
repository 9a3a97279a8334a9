#include "core/calc/lastfall_item.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "core/calc/described_assign.h"
#include "foundation/format_text.h"
#include "foundation/tolerance.h"

namespace core {

using catalogue::TLoadKind;
using catalogue::TLoadType;
using foundation::IsZero;

namespace {

constexpr const char* cNoBreakSpace = "\u00A0";
constexpr const char* cMiddleDot = "\u00B7";
constexpr const char* cRtfSubscript = "{\\sub\\dn5 ";

bool IsLoadTypeNormal(TLoadType aLoadType) {
  return aLoadType == TLoadType::ltNormal || aLoadType == TLoadType::ltStaendig ||
         aLoadType == TLoadType::ltVeraenderlich;
}

// A symbol written "X_y" in plain form, in RTF with y as subscript.
std::string Symbol(const std::string& aPlain, bool aAsRTFString) {
  return aAsRTFString ? TLoadShortCut::SchortcutAsRTF(aPlain) : aPlain;
}

// Every blank becomes a non-breaking space and every "*" a middle dot, except the blank that ends an
// RTF control word ("\dn5 G"): it belongs to the markup, and a non-breaking space there would be shown.
std::string ToDisplayTerm(const std::string& aTerm) {
  std::string result;
  bool inControlWord = false;
  for (std::size_t i = 0; i < aTerm.size(); ++i) {
    const char c = aTerm[i];
    if (c == ' ' && inControlWord) {
      result += c;
    } else if (c == ' ') {
      result += cNoBreakSpace;
    } else if (c == '*') {
      result += cMiddleDot;
    } else {
      result += c;
    }
    const bool letterOrDigit = std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-';
    inControlWord = c == '\\'
                        ? (i + 1 < aTerm.size() && std::isalpha(static_cast<unsigned char>(aTerm[i + 1])))
                        : inControlWord && letterOrDigit;
  }
  return result;
}

enum class TTermKind { FormulaDefault, Formula, ValueDefault, Value };

bool IsFormula(TTermKind aKind) {
  return aKind == TTermKind::FormulaDefault || aKind == TTermKind::Formula;
}

std::string GammaPart(const TLastfallItem& aItem, TLoadType aCombinationLoadType, TTermKind aKind,
                      bool aAsRTFString) {
  if (!aItem.FHasGamma)
    return IsLoadTypeNormal(aCombinationLoadType) ? foundation::Format("%.1f", {1.0}) : "";
  if (IsFormula(aKind)) return aItem.GammaAsString(aAsRTFString);
  const bool shown =
      aItem.FLoadType == TLoadType::ltStaendig || aItem.FLoadType == TLoadType::ltVeraenderlich;
  return shown ? foundation::Format("%.2f", {aItem.FGamma}) : "";
}

std::string LoadPart(const TLastfallItem& aItem, TTermKind aKind, bool aAsRTFString) {
  if (aKind == TTermKind::FormulaDefault || aKind == TTermKind::ValueDefault)
    return aItem.LoadAliasAsFormulaStringDefault(aAsRTFString);
  const std::string number = std::to_string(aItem.FLF);
  return aItem.LoadAliasAsValueString(aAsRTFString) +
         (aAsRTFString ? cRtfSubscript + number + "}" : "_" + number);
}

// The factors of one term joined by " * ". A factor without text is left out with its sign, so a term
// never begins or ends with a multiplication (a shown gamma without symbol, a load kind without one).
std::string Term(const TLastfallItem& aItem, TLoadType aCombinationLoadType, TTermKind aKind,
                 bool aAsRTFString) {
  std::vector<std::string> factors;
  factors.push_back(GammaPart(aItem, aCombinationLoadType, aKind, aAsRTFString));
  const bool hasPsi[] = {aItem.FHasPsi0, aItem.FHasPsi1, aItem.FHasPsi2};
  const double psi[] = {aItem.FPsi0, aItem.FPsi1, aItem.FPsi2};
  for (int i = 0; i < 3; ++i) {
    if (!hasPsi[i]) continue;
    factors.push_back(IsFormula(aKind) ? Symbol("\u03C8_" + std::to_string(i), aAsRTFString)
                                       : foundation::Format("%.2f", {psi[i]}));
  }
  factors.push_back(LoadPart(aItem, aKind, aAsRTFString));
  std::string term;
  for (const std::string& factor : factors) {
    if (factor.empty()) continue;
    if (!term.empty()) term += " * ";
    term += factor;
  }
  return ToDisplayTerm(term);
}

std::string Combination(const TLastfallItemList& aItems, TLoadType aLoadType, TTermKind aKind,
                        bool aAsRTFString) {
  std::string text = aAsRTFString ? "E{\\sub\\dn5d} = " : "E_d = ";
  bool first = true;
  for (const auto& item : aItems) {
    if (!first) text += " + ";
    first = false;
    text += Term(*item, aLoadType, aKind, aAsRTFString);
  }
  return text;
}

const char* LoadKindSymbol(TLoadKind aLoadKind) {
  switch (aLoadKind) {
    case TLoadKind::lkNone:
      return "F_n";
    case TLoadKind::lkEigengewicht:
    case TLoadKind::lkG:
      return "F_G";
    case TLoadKind::lkZusatzlast:
      return "F_Add";
    case TLoadKind::lkWind:
    case TLoadKind::lkWinddruckDWindsogEPositive:
    case TLoadKind::lkWinddruckDWindsogENegative:
      return "F_W";
    case TLoadKind::lkSchneeUnter1000:
    case TLoadKind::lkSchneeUeber1000:
      return "F_S";
    case TLoadKind::lkSonstige:
      return "";
    case TLoadKind::lkA:
    case TLoadKind::lkAuflehnlast:
      return "F_A";
    case TLoadKind::lkB:
      return "F_B";
    case TLoadKind::lkC:
      return "F_C";
    case TLoadKind::lkD:
      return "F_D";
    case TLoadKind::lkE:
      return "F_E";
    case TLoadKind::lkF:
      return "F_F";
    case TLoadKind::lkH:
      return "F_H";
    case TLoadKind::lkBlumenkastenlast:
      return "F_Bk";
    case TLoadKind::lkHolmachslastPositiv:
    case TLoadKind::lkHolmachslastNegativ:
      return "F_ax";
    case TLoadKind::lkHorizontaleNutzlastNachAussen:
      return "F_Ha";
    case TLoadKind::lkHorizontaleNutzlastNachInnen:
      return "F_Hi";
    case TLoadKind::lkWinddruckD:
      return "F_Wd";
    case TLoadKind::lkWindsogE:
    case TLoadKind::lkWindsogAB:
      return "F_Ws";
  }
  return "";
}

const char* LoadTypeSymbol(TLoadType aLoadType) {
  switch (aLoadType) {
    case TLoadType::ltNormal:
      return "S_d";
    case TLoadType::ltStaendig:
      return "G";
    case TLoadType::ltVeraenderlich:
      return "Q";
    case TLoadType::ltFire:
      return "A_d";
    case TLoadType::ltSeismic:
      return "A_Ed";
    default:
      return "";
  }
}

}  // namespace

// ---- TCustomLastfalLoad ----

void TCustomLastfalLoad::Assign(const TCustomLastfalLoad& aSource) {
  *this = aSource;
}

bool TCustomLastfalLoad::HasShear() const {
  return !(IsZero(FVy) && IsZero(FVz) && IsZero(FMx));
}

bool TCustomLastfalLoad::HasTension() const {
  return !(IsZero(FN) && IsZero(FN_sus) && IsZero(FMy) && IsZero(FMy_sus) && IsZero(FMz) && IsZero(FMz_sus));
}

bool TCustomLastfalLoad::HasCompression() const {
  const auto negative = [](double v) { return v < 0 && !IsZero(v); };
  return negative(FN) || negative(FN_sus) || !IsZero(FMy) || !IsZero(FMy_sus) || !IsZero(FMz) ||
         !IsZero(FMz_sus);
}

void TCustomLastfalLoad::DvDescribe(persistence::TClassBuilder<TCustomLastfalLoad>& c) {
  c.Field(DV_FIELD(FN));
  c.Field(DV_FIELD(FN_sus));
  c.Field(DV_FIELD(FVz));
  c.Field(DV_FIELD(FVy));
  c.Field(DV_FIELD(FMx));
  c.Field(DV_FIELD(FMy));
  c.Field(DV_FIELD(FMy_sus));
  c.Field(DV_FIELD(FMz));
  c.Field(DV_FIELD(FMz_sus));
}

// ---- TLastfallItem ----

void TLastfallItem::Assign(const TLastfallItem& aSource) {
  *this = aSource;
}

double TLastfallItem::CalcLoad(TLastfallItemType atype) const {
  double component = 0;
  switch (atype) {
    case TLastfallItemType::litNone:
      return 0;
    case TLastfallItemType::litN:
      component = FN;
      break;
    case TLastfallItemType::litN_sus:
      component = FN_sus;
      break;
    case TLastfallItemType::litVy:
      component = FVy;
      break;
    case TLastfallItemType::litVz:
      component = FVz;
      break;
    case TLastfallItemType::litMx:
      component = FMx;
      break;
    case TLastfallItemType::litMy:
      component = FMy;
      break;
    case TLastfallItemType::litMy_sus:
      component = FMy_sus;
      break;
    case TLastfallItemType::litMz:
      component = FMz;
      break;
    case TLastfallItemType::litMz_sus:
      component = FMz_sus;
      break;
  }
  return component * FGamma * FPsi0 * FPsi1 * FPsi2;
}

std::string TLastfallItem::GammaAsString(bool aAsRTFString) const {
  if (FLoadType == TLoadType::ltStaendig) return Symbol("\u03B3_G", aAsRTFString);
  if (FLoadType == TLoadType::ltVeraenderlich) return Symbol("\u03B3_Q", aAsRTFString);
  return "";
}

std::string TLastfallItem::LoadAliasAsFormulaStringDefault(bool aAsRTFString) const {
  return Symbol(LoadKindSymbol(FLoadKind), aAsRTFString);
}

std::string TLastfallItem::LoadAliasAsValueString(bool aAsRTFString) const {
  return Symbol(LoadTypeSymbol(FLoadType), aAsRTFString);
}

void TLastfallItem::DvDescribe(persistence::TClassBuilder<TLastfallItem>& c) {
  c.Field(DV_FIELD(FGamma));
  c.Field(DV_FIELD(FLoadKind));
  c.Field(DV_FIELD(FLoadType));
  c.Field(DV_FIELD(FPsi0));
  c.Field(DV_FIELD(FPsi2));
  c.Field(DV_FIELD(FPsi1));
  c.Field(DV_FIELD(FHasPsi0));
  c.Field(DV_FIELD(FHasPsi1));
  c.Field(DV_FIELD(FHasPsi2));
  c.Field(DV_FIELD(FHasGamma));
  c.Field(DV_FIELD(FLF));
}

// ---- TLastfallItemList ----

void TLastfallItemList::Assign(const TLastfallItemList& aSource) {
  AssignDescribed(*this, aSource);
}

TLastfallItem* TLastfallItemList::NewItem() {
  return Emplace();
}

bool TLastfallItemList::HasShear() const {
  return std::any_of(begin(), end(), [](const auto& item) { return item->HasShear(); });
}

bool TLastfallItemList::HasTension() const {
  return std::any_of(begin(), end(), [](const auto& item) { return item->HasTension(); });
}

bool TLastfallItemList::HasCompression() const {
  return std::any_of(begin(), end(), [](const auto& item) { return item->HasCompression(); });
}

double TLastfallItemList::CalcLoad(TLastfallItemType atype) const {
  double sum = 0;
  for (const auto& item : *this) sum += item->CalcLoad(atype);
  return sum;
}

std::string TLastfallItemList::AsFormulaString(TLoadType aLoadType, bool aAsRTFString) const {
  return Combination(*this, aLoadType, TTermKind::Formula, aAsRTFString);
}

std::string TLastfallItemList::AsFormulaStringDefault(TLoadType aLoadType, bool aAsRTFString) const {
  return Combination(*this, aLoadType, TTermKind::FormulaDefault, aAsRTFString);
}

std::string TLastfallItemList::AsValueString(TLoadType aLoadType, bool aAsRTFString) const {
  return Combination(*this, aLoadType, TTermKind::Value, aAsRTFString);
}

std::string TLastfallItemList::AsValueStringDefault(TLoadType aLoadType, bool aAsRTFString) const {
  return Combination(*this, aLoadType, TTermKind::ValueDefault, aAsRTFString);
}

// ---- TLoadShortCut ----

namespace {

// Bytes of the first two characters (UTF-8 code points) of s; false when s has fewer than two.
bool FirstTwoCharacters(const std::string& s, std::size_t& aFirstEnd, std::size_t& aSecondEnd) {
  const auto next = [&s](std::size_t i) {
    do ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80);
    return i;
  };
  if (s.empty()) return false;
  aFirstEnd = next(0);
  if (aFirstEnd >= s.size()) return false;
  aSecondEnd = next(aFirstEnd);
  return true;
}

}  // namespace

std::string TLoadShortCut::SchortcutAsRTF(const std::string& s) {
  std::size_t first = 0;
  std::size_t second = 0;
  if (!FirstTwoCharacters(s, first, second)) return s;
  return s.substr(0, first) + cRtfSubscript + s.substr(second) + "}";
}

std::string TLoadShortCut::SchortcutShort(const std::string& s) {
  std::size_t first = 0;
  std::size_t second = 0;
  if (!FirstTwoCharacters(s, first, second)) return s;
  return s.substr(0, first) + s.substr(second);
}

}  // namespace core
