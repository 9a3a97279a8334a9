// What the numbers of the calculation documents can be: after a document was read as it stands
// (calc_document.h), each value a library calculates with is held to what ACI 318 and an anchor can be,
// so that a document outside it is refused naming its key path instead of designed without a word.
// Raises persistence::xPers::EDocumentContentError, as the reader does for a value it cannot read, so
// the libraries answer both alike ("The anchor document cannot be read: the key ..."). Any thread.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "catalogue/duebel_types.h"

namespace foundation {
class TExpressionParser;
}

namespace core {

// The largest magnitude of a load the calculation accepts, in kN and kNm: far beyond any anchor group,
// and far enough below the doubles' range that products and squares of the loads stay finite. The
// window's inputs and the documents are held to it alike.
inline constexpr double cMaxLoadMagnitude = 1e6;
// The same for a length or coordinate of the position, in mm (a kilometre): an absurd coordinate
// (1e300) would overflow the areas and distances of the proofs as an absurd load does.
inline constexpr double cMaxLengthMagnitude = 1e6;

// A document's number as the messages name it: the shortest text that reads back to aValue, without an
// exponent below 1e21 (100000, 2147483648, as a document holds it); never through the C locale.
std::string DocumentNumberText(double aValue);

class TCustomCalcParameter;
class TCustomCalcParameterACI318;
class TCalcParameterForces;
class TCustomCalcDuebelACI318;
class TCalcDuebelForces;
class TDuebelResult;

// Raises EDocumentContentError for the key aPath, which holds aValue, worded "the key "<aPath>" holds
// <aValue>, which <aWhy>".
[[noreturn]] void RefuseDocumentValue(std::string_view aPath, double aValue, std::string_view aWhy);
// The same for a text, named in quotes, and for an entry that is no single number (a point, a list),
// named as aValue says it.
[[noreturn]] void RefuseDocumentText(std::string_view aPath, std::string_view aText, std::string_view aWhy);
[[noreturn]] void RefuseDocumentEntry(std::string_view aPath, std::string_view aValue, std::string_view aWhy);

// The parameters both libraries read: every slotted hole runs along x or along y (its angle taken
// modulo 180°); an oblique one is refused naming the anchor, since no library designs it.
void CheckCalcParameterDomain(const TCustomCalcParameter& aParameter);
// The same, and the factors and strengths of the ACI 318 parameters (λ, Ω0, f'c, the utilisation limit,
// the degree of restraint, the mounting distance, a user's embedment depth) within what the code allows.
void CheckCalcParameterDomain(const TCustomCalcParameterACI318& aParameter);
// The same, and the moduli of the forces parameters: a steel's Es and a structural concrete's Ecm.
void CheckCalcParameterDomain(const TCalcParameterForces& aParameter);
// The core diameter of a forces anchor document: 0 (none) or an anchor's, in the lengths of aUnits.
void CheckCalcAnchorDomain(const TCalcDuebelForces& aAnchor, catalogue::TUnitSystem aUnits);
// The factors of every load case of the result document both libraries read: γ from 0 to 3 and ψ0, ψ1,
// ψ2 from 0 to 1, so that no factor turns a load around.
void CheckCalcResultDomain(const TDuebelResult& aResult);
// Every number of an ACI 318 anchor document, in the lengths, forces and stresses of aUnits (the
// parameters' unit system), and its two formula texts, which must read whole as a function of the depth
// and be what they can be at every depth the calculation may take them at: a text the parser cannot read,
// one that uses a word other than numbers, the depth (and d0) and pure functions, or one whose value lies
// outside what it can be, is refused.
void CheckCalcAnchorDomain(const TCustomCalcDuebelACI318& aAnchor, catalogue::TUnitSystem aUnits);

// The two formula texts of an anchor document: k_cp over "hef", h_min over "hef" and "d0".
enum class TAnchorFormulaKind { afKcp, afHmin };

// The longest formula text a document may hold: the catalogue's are a few dozen characters
// ("if(hef<2,5;1;2)", "max(hef+max(1,25;2*d0);4)"), so a longer one is no anchor's; a text is compiled
// once and evaluated at every depth, never parsed at each.
inline constexpr std::size_t cMaxAnchorFormulaLength = 1000;

// A formula text of an anchor document compiled once and evaluated at any depth a calculation asks (a
// step of the depth search, a reduced depth h'_ef), with the lengths of aUnits. The constructor refuses a
// text longer than cMaxAnchorFormulaLength, one the parser cannot read and one that is no function of the
// depth alone (a random number, an assignment, an unknown name); HeldAt refuses a value the document
// cannot give there: k_cp other than the code's 1.0 below h_ef = 2.5 in (63.5 mm) and 2.0 from there,
// h_min no length above the depth. Every refusal raises EDocumentContentError naming the key, the text
// and the depth. One thread at a time.
class TAnchorFormula {
 public:
  TAnchorFormula(TAnchorFormulaKind aKind, const std::string& aText, catalogue::TUnitSystem aUnits);
  ~TAnchorFormula();
  TAnchorFormula(const TAnchorFormula&) = delete;
  TAnchorFormula& operator=(const TAnchorFormula&) = delete;

  bool IsFor(TAnchorFormulaKind aKind, const std::string& aText, catalogue::TUnitSystem aUnits) const {
    return aKind == FKind && aUnits == FUnits && aText == FText;
  }
  // The value at the depth aHef (a length), "d0" = aD0 for h_min; a text that gives no number there is
  // refused, and HeldAt refuses a value outside what it can be there.
  double At(double aHef, double aD0 = 0);
  double HeldAt(double aHef, double aD0 = 0);
  // Refuses the text for the value aValue it gives at aHef, which aWhy says is wrong.
  [[noreturn]] void Refuse(double aHef, double aValue, std::string_view aWhy) const;

 private:
  [[noreturn]] void Unreadable() const;
  void RequirePureWords(int aIndex) const;

  TAnchorFormulaKind FKind;
  std::string FText;
  catalogue::TUnitSystem FUnits;
  std::unique_ptr<foundation::TExpressionParser> FParser;
  double FHef = 0;
  double FD0 = 0;
  int FIndex = -1;
};

// The TAnchorFormula an anchor that holds its formulas evaluates with: made on first use and again where
// the text or the units changed. A copy starts empty, so that no two anchors share a parser.
class THeldAnchorFormula {
 public:
  THeldAnchorFormula();
  ~THeldAnchorFormula();
  THeldAnchorFormula(const THeldAnchorFormula&);
  THeldAnchorFormula& operator=(const THeldAnchorFormula&);
  TAnchorFormula& For(TAnchorFormulaKind aKind, const std::string& aText, catalogue::TUnitSystem aUnits);

 private:
  std::unique_ptr<TAnchorFormula> FFormula;
};

// k_cp and h_min of an anchor document as a calculation evaluates them, at any depth aHef it takes: the
// value, held to what it can be there (TAnchorFormula::HeldAt), each call compiling the text anew.
double CheckedKcp(const TCustomCalcDuebelACI318& aAnchor, double aHef, catalogue::TUnitSystem aUnits);
double CheckedHmin(const TCustomCalcDuebelACI318& aAnchor, double aHef, catalogue::TUnitSystem aUnits);

}  // namespace core
