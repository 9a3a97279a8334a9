// What a proof of the result document checks, whatever its edition and load type: the family of
// each ACI 318 proof kind, by which the relations and the named exceptions find proofs.
// Any thread (the tables are built once, on first use).
#pragma once

#include <map>
#include <string>

#include "core/calc/nachweis_types.h"

namespace tools::property_check {

using core::TNachweisKind;

// What a proof checks, whatever its edition and load type: the relations and exceptions name proofs by
// this, read from the proof's kind in the result document.
enum class TFamily {
  faOther,
  faSteelTension,
  faBreakout,
  faPullout,
  faBond,
  faBondSustained,
  faSteelShear,
  faLeverArm,
  faEdge,
  faPryoutGroup,
  faPryoutAnchor,
  faInteraction
};

struct TKindInfo {
  TFamily Family = TFamily::faOther;
  bool Seismic = false;
  bool Adhesive = false;  // a pry-out proof of the adhesive calculators
};

// The kind of that name in the result document; nkNone for an unknown one.
TNachweisKind KindOfName(const std::string& aName);

TKindInfo InfoOf(TNachweisKind aKind);

// The anchor pry-out kind of each group pry-out kind (same edition, calculator and load type).
TNachweisKind AnchorPryoutKindOf(TNachweisKind aGroup);

bool IsBond(TFamily aFamily);

bool IsShearFamily(TFamily aFamily);
// A proof of the tension: steel, breakout, pull-out, bond (the interaction's tension ratio is one of them).
bool IsTensionFamily(TFamily aFamily);

}  // namespace tools::property_check
