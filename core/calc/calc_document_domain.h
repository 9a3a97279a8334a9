// What the numbers of the calculation documents can be: after a document was read as it stands
// (calc_document.h), each value a library calculates with is held to what ACI 318 and an anchor can be,
// so that a document outside it is refused naming its key path instead of designed without a word.
// Raises persistence::xPers::EDocumentContentError, as the reader does for a value it cannot read, so
// the libraries answer both alike ("The anchor document cannot be read: the key ..."). Any thread.
#pragma once

#include <string>
#include <string_view>

#include "catalogue/duebel_types.h"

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
// parameters' unit system), and its two formula texts, which must read whole at the anchor's embedment
// depths: a text the parser cannot read, or one whose value lies outside what it can be, is refused.
void CheckCalcAnchorDomain(const TCustomCalcDuebelACI318& aAnchor, catalogue::TUnitSystem aUnits);
// k_cp and h_min of an anchor document as a calculation evaluates them, at any depth aHef it takes (a step
// of the depth search, a reduced depth h'_ef): the value, held to what it can be there as
// CheckCalcAnchorDomain holds it at the anchor's depths (k_cp 1 or 2; h_min a length above aHef in the
// lengths of aUnits), or EDocumentContentError naming the key, the text and the depth.
double CheckedKcp(const TCustomCalcDuebelACI318& aAnchor, double aHef);
double CheckedHmin(const TCustomCalcDuebelACI318& aAnchor, double aHef, catalogue::TUnitSystem aUnits);

}  // namespace core
