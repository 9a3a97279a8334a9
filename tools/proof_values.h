// The values of two proofs set side by side: closeness, the governing proofs, the small-move allowance
// of an added shear. Utilisations in percent, forces in the calculation's units. Any thread.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "tools/property_design.h"

namespace tools::property_check {

std::string Number(double aValue);

bool Close(double aLeft, double aRight, double aRelative, double aAbsolute);

bool Contains(const std::string& aText, const char* aPart);

double EtaOf(const TProof* aProof);

const TProof* FindProof(const std::vector<TProof>& aProofs, TNachweisKind aKind);

std::string Where(std::size_t aCombination, const TProof& aProof);

// The proofs that govern a design in a combination: those at its largest utilisation, and the tension and
// shear ratios of a governing interaction.
std::vector<const TProof*> GoverningProofs(const TDesign& aDesign, const TCombination& aCombination);

bool SameForces(const TCombination& aFirst, const TCombination& aSecond);

// A small change of the loads moves a utilisation little: 3 % of it and 0.2 percentage points.
bool MovesLittle(double aFirst, double aSecond);

double CapacityOf(const TProof* aFirst, const TProof* aSecond);

// What a proof may move by, in percentage points, where it may take the added shear alone: twice the
// added shear against its strength (none where it has no finite strength).
double AddedShearAllowance(double aCapacity, double aAdded);

// The same for a proof that may take the added shear alone (a proof of an edge the shear now reaches):
// besides, twice the added shear against its strength.
bool MovesLittle(const TProof* aFirst, const TProof* aSecond, double aAdded);

std::set<int> AnchorNumbers(const std::string& aList);

double AnchorShear(const TCombination& aCombination, int aAnchor);

}  // namespace tools::property_check
