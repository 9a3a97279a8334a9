/*
 * Compares the values of two designs: numeric closeness, lookup of a proof by kind, the proofs
 * that set the utilisation, and the move a small load change may cause. The closeness tests rest
 * on Close, which lets the larger of a relative and an absolute tolerance decide. A null or
 * unperformed proof counts as zero utilisation and as having no finite strength, so a proof that
 * appears in one design only can still be compared. Pointers handed out here point into the
 * caller's proof lists and last only as long as those lists stay unchanged.
 */
#include "tools/proof_values.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <numbers>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tools/position_generator.h"
#include "tools/proof_values.h"
#include "tools/property_design.h"
#include "tools/property_kinds.h"

namespace tools::property_check {

namespace {

std::string ShortClass(const std::string& aClass) {
  const std::size_t dot = aClass.rfind('.');
  return dot == std::string::npos ? aClass : aClass.substr(dot + 1);
}

}  // namespace

// Ten significant digits in general notation. The longest such text, with sign and exponent, fits
// well into the 40 characters, so only the end pointer is used.
std::string Number(double aValue) {
  char text[40];
  const auto end = std::to_chars(text, text + sizeof text, aValue, std::chars_format::general, 10).ptr;
  return {text, end};
}

// Infinities are compared exactly, because their difference would be NaN or infinite; two of the
// same sign are close. Otherwise Close(100, 102, 0.03, 0.2) allows max(0.2, 3.06) = 3.06 and
// holds. A NaN on either side is never close.
bool Close(double aLeft, double aRight, double aRelative, double aAbsolute) {
  if (std::isinf(aLeft) || std::isinf(aRight)) return aLeft == aRight;
  return std::fabs(aLeft - aRight) <=
         std::max(aAbsolute, aRelative * std::max(std::fabs(aLeft), std::fabs(aRight)));
}

bool Contains(const std::string& aText, const char* aPart) {
  return aText.find(aPart) != std::string::npos;
}

double EtaOf(const TProof* aProof) {
  return aProof != nullptr && aProof->Performed ? aProof->Eta : 0.0;
}

const TProof* FindProof(const std::vector<TProof>& aProofs, TNachweisKind aKind) {
  for (const TProof& proof : aProofs)
    if (proof.Kind == aKind) return &proof;
  return nullptr;
}

// aCombination counts from 0 and is printed from 1: index 2 reads "in combination 3". The first
// combination is left unnamed.
std::string Where(std::size_t aCombination, const TProof& aProof) {
  std::string text = ShortClass(aProof.Class);
  if (aProof.Edge >= 0) text += " (edge " + std::to_string(aProof.Edge) + ")";
  if (!aProof.Anchors.empty()) text += " [anchors " + aProof.Anchors + "]";
  if (aCombination > 0) text += " in combination " + std::to_string(aCombination + 1);
  return text;
}

// MaxEta belongs to the whole design, so a combination that does not reach it yields an empty
// list.
std::vector<const TProof*> GoverningProofs(const TDesign& aDesign, const TCombination& aCombination) {
  std::vector<const TProof*> governing;
  for (const TProof& proof : aCombination.Proofs) {
    if (!proof.Performed || !Close(proof.Eta, aDesign.MaxEta, 1e-9, 1e-9)) continue;
    governing.push_back(&proof);
    if (proof.Family != TFamily::faInteraction) continue;
    // An interaction is formed from two utilisations. The proofs that supplied them are found by
    // value: a tension proof's Eta must equal FBetaN, another proof's FBetaV.
    for (const TProof& ratio : aCombination.Proofs)
      if (ratio.Performed && ratio.Family != TFamily::faInteraction &&
          Close(ratio.Eta, proof.Number(IsTensionFamily(ratio.Family) ? "FBetaN" : "FBetaV"), 1e-9, 1e-9))
        governing.push_back(&ratio);
  }
  return governing;
}

bool SameForces(const TCombination& aFirst, const TCombination& aSecond) {
  for (const auto& [index, force] : aFirst.Forces) {
    const auto found = aSecond.Forces.find(index);
    if (found == aSecond.Forces.end()) return false;
    // The absolute tolerance grows with the anchor's whole force, so that rounding in a tiny
    // component beside a large one passes: N = 1000 and no shear give about 0.001.
    const double scale = 1e-6 * (1 + std::fabs(force.N) + std::hypot(force.Vy, force.Vz));
    if (!Close(force.N, found->second.N, 1e-6, scale) || !Close(force.Vy, found->second.Vy, 1e-6, scale) ||
        !Close(force.Vz, found->second.Vz, 1e-6, scale))
      return false;
  }
  return true;
}

bool MovesLittle(double aFirst, double aSecond) {
  return Close(aFirst, aSecond, 0.03, 0.2);
}

// The smaller strength gives the larger allowance. Infinity means neither proof has a usable
// strength, and AddedShearAllowance then returns 0.
double CapacityOf(const TProof* aFirst, const TProof* aSecond) {
  double capacity = INFINITY;
  for (const TProof* proof : {aFirst, aSecond})
    if (proof != nullptr && proof->Performed && proof->Capacity > 0)
      capacity = std::min(capacity, proof->Capacity);
  return capacity;
}

double AddedShearAllowance(double aCapacity, double aAdded) {
  return std::isinf(aCapacity) ? 0 : 100 * 2 * aAdded / aCapacity;
}

// With a strength of 50 and an added shear of 0.1 the allowance is 0.4 points, so a proof new at
// 0.5 % against a missing one (0) stays within 0.6.
bool MovesLittle(const TProof* aFirst, const TProof* aSecond, double aAdded) {
  const double capacity = CapacityOf(aFirst, aSecond);
  const double allowance = AddedShearAllowance(capacity, aAdded);
  return Close(EtaOf(aFirst), EtaOf(aSecond), 0.03, 0.2 + allowance);
}

// Blanks before a number are skipped; an item with anything else around its digits is dropped. "1,
// 2,x,2" gives {1, 2}, and an empty text an empty set.
std::set<int> AnchorNumbers(const std::string& aList) {
  std::set<int> numbers;
  std::stringstream stream(aList);
  for (std::string item; std::getline(stream, item, ',');) {
    int number = 0;
    const std::size_t start = item.find_first_not_of(' ');
    if (start == std::string::npos) continue;
    const auto [end, error] = std::from_chars(item.data() + start, item.data() + item.size(), number);
    if (error == std::errc() && end == item.data() + item.size()) numbers.insert(number);
  }
  return numbers;
}

double AnchorShear(const TCombination& aCombination, int aAnchor) {
  const auto found = aCombination.Forces.find(aAnchor);
  return found == aCombination.Forces.end() ? 0.0 : std::hypot(found->second.Vy, found->second.Vz);
}

}  // namespace tools::property_check
