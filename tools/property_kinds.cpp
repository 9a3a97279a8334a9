/*
 * Sorts the ACI 318 proof kinds of a result document into families, so that callers can ask what a
 * proof checks without naming its edition or load type. A kind's name is first turned into the
 * enum value, the value is looked up for its family and its seismic and adhesive flags, and the
 * family predicates then tell tension from shear. A separate map leads from a group pry-out kind
 * to the single-anchor kind that matches it. The lookup tables are function-local constants built
 * on first use and only read afterwards, so no call has to come before another. Unknown input
 * yields a neutral value rather than an exception.
 */
#include "tools/property_kinds.h"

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

#include "tools/property_kinds.h"

namespace tools::property_check {

namespace {

// The ACI 318 kinds of the editions 08, 11 and 14 by family.
const std::map<TNachweisKind, TKindInfo>& KindTable() {
  // The language runs this initialiser exactly once, even when several threads arrive together;
  // later calls only read the finished map, so the reference returned stays valid without a lock.
  static const std::map<TNachweisKind, TKindInfo> table = [] {
    using K = TNachweisKind;
    std::map<TNachweisKind, TKindInfo> kinds;
    // Assignment through the index means that a kind listed twice would silently keep its last
    // entry. A kind left out gets no entry and is later reported as faOther, so a new edition has
    // to be added to each family here.
    const auto add = [&](std::initializer_list<K> aKinds, TFamily aFamily, bool aSeismic,
                         bool aAdhesive = false) {
      for (K kind : aKinds) kinds[kind] = {aFamily, aSeismic, aAdhesive};
    };
    add({K::nkStahlversagen_ACI318_08, K::nkStahlversagen_ACI318_11, K::nkStahlversagen_ACI318_14},
        TFamily::faSteelTension, false);
    add({K::nkStahlversagen_Seismic_ACI318_08, K::nkStahlversagen_Seismic_ACI318_11,
         K::nkStahlversagen_Seismic_ACI318_14},
        TFamily::faSteelTension, true);
    // Only 11 and 14 kinds are entered for the lever arm, and no seismic ones.
    add({K::nkStahlversagenLeverArmShear_ACI318_11, K::nkStahlversagenLeverArmShear_ACI318_14},
        TFamily::faLeverArm, false);
    add({K::nkConcreteBreakout_ACI318_08, K::nkConcreteBreakout_ACI318_11, K::nkConcreteBreakout_ACI318_14},
        TFamily::faBreakout, false);
    add({K::nkConcreteBreakout_Seismic_ACI318_08, K::nkConcreteBreakout_Seismic_ACI318_11,
         K::nkConcreteBreakout_Seismic_ACI318_14},
        TFamily::faBreakout, true);
    add({K::nkPullout_ACI318_08, K::nkPullout_ACI318_11, K::nkPullout_ACI318_14}, TFamily::faPullout, false);
    add({K::nkPullout_Seismic_ACI318_08, K::nkPullout_Seismic_ACI318_11, K::nkPullout_Seismic_ACI318_14},
        TFamily::faPullout, true);
    add({K::nkBondStrength_ACI318_08, K::nkBondStrength_ACI318_11, K::nkBondStrength_ACI318_14},
        TFamily::faBond, false);
    add({K::nkBondStrength_Seismic_ACI318_08, K::nkBondStrength_Seismic_ACI318_11,
         K::nkBondStrength_Seismic_ACI318_14},
        TFamily::faBond, true);
    // Sustained bond has a family of its own so that it can be told from the ordinary bond proof;
    // IsBond joins the two again.
    add({K::nkBondStrengthSustained_ACI318_08, K::nkBondStrengthSustained_ACI318_11,
         K::nkBondStrengthSustained_ACI318_14},
        TFamily::faBondSustained, false);
    add({K::nkBondStrengthSustained_Seismic_ACI318_08, K::nkBondStrengthSustained_Seismic_ACI318_11,
         K::nkBondStrengthSustained_Seismic_ACI318_14},
        TFamily::faBondSustained, true);
    add({K::nkStahlversagenShear_ACI318_08, K::nkStahlversagenShear_ACI318_11,
         K::nkStahlversagenShear_ACI318_14},
        TFamily::faSteelShear, false);
    // Mechanical and adhesive kinds share one entry here, and Adhesive stays false for both: the
    // flag distinguishes pry-out proofs only.
    add({K::nkStahlversagenShear_Mechanical_Seismic_ACI318_08,
         K::nkStahlversagenShear_Mechanical_Seismic_ACI318_11,
         K::nkStahlversagenShear_Mechanical_Seismic_ACI318_14,
         K::nkStahlversagenShear_Adhesive_Seismic_ACI318_08,
         K::nkStahlversagenShear_Adhesive_Seismic_ACI318_11,
         K::nkStahlversagenShear_Adhesive_Seismic_ACI318_14},
        TFamily::faSteelShear, true);
    add({K::nkConcreteEdgeFailure_ACI318_08, K::nkConcreteEdgeFailure_ACI318_11,
         K::nkConcreteEdgeFailure_ACI318_14},
        TFamily::faEdge, false);
    add({K::nkConcreteEdgeFailure_Seismic_ACI318_08, K::nkConcreteEdgeFailure_Seismic_ACI318_11,
         K::nkConcreteEdgeFailure_Seismic_ACI318_14},
        TFamily::faEdge, true);
    add({K::nkPryoutGroup_Mechanical_ACI318_08, K::nkPryoutGroup_Mechanical_ACI318_11,
         K::nkPryoutGroup_Mechanical_ACI318_14},
        TFamily::faPryoutGroup, false);
    add({K::nkPryoutGroup_Mechanical_Seismic_ACI318_08, K::nkPryoutGroup_Mechanical_Seismic_ACI318_11,
         K::nkPryoutGroup_Mechanical_Seismic_ACI318_14},
        TFamily::faPryoutGroup, true);
    // The last argument sets Adhesive. The adhesive seismic group kind of 318-14, for example,
    // ends up as faPryoutGroup with both flags true.
    add({K::nkPryoutGroup_Adhesive_ACI318_08, K::nkPryoutGroup_Adhesive_ACI318_11,
         K::nkPryoutGroup_Adhesive_ACI318_14},
        TFamily::faPryoutGroup, false, true);
    add({K::nkPryoutGroup_Adhesive_Seismic_ACI318_08, K::nkPryoutGroup_Adhesive_Seismic_ACI318_11,
         K::nkPryoutGroup_Adhesive_Seismic_ACI318_14},
        TFamily::faPryoutGroup, true, true);
    add({K::nkPryoutAnchor_Mechanical_ACI318_08, K::nkPryoutAnchor_Mechanical_ACI318_11,
         K::nkPryoutAnchor_Mechanical_ACI318_14},
        TFamily::faPryoutAnchor, false);
    add({K::nkPryoutAnchor_Mechanical_Seismic_ACI318_08, K::nkPryoutAnchor_Mechanical_Seismic_ACI318_11,
         K::nkPryoutAnchor_Mechanical_Seismic_ACI318_14},
        TFamily::faPryoutAnchor, true);
    add({K::nkPryoutAnchor_Adhesive_ACI318_08, K::nkPryoutAnchor_Adhesive_ACI318_11,
         K::nkPryoutAnchor_Adhesive_ACI318_14},
        TFamily::faPryoutAnchor, false, true);
    add({K::nkPryoutAnchor_Adhesive_Seismic_ACI318_08, K::nkPryoutAnchor_Adhesive_Seismic_ACI318_11,
         K::nkPryoutAnchor_Adhesive_Seismic_ACI318_14},
        TFamily::faPryoutAnchor, true, true);
    // The interaction kinds carry no edition, so one static and one seismic entry serve all three.
    add({K::nkInteraktion_ACI318}, TFamily::faInteraction, false);
    add({K::nkInteraktion_Seismic_ACI318}, TFamily::faInteraction, true);
    return kinds;
  }();
  return table;
}

}  // namespace

TNachweisKind KindOfName(const std::string& aName) {
  static const std::map<std::string, TNachweisKind, std::less<>> names = [] {
    std::map<std::string, TNachweisKind, std::less<>> result;
    // The position of a name in this comma-separated list is taken as its enum value, which holds
    // only while the enumerators count up from 0 without gaps, in list order.
    const std::string_view list = EnumNameList(TNachweisKind{});
    std::size_t start = 0;
    // For "A, B" the first pass stores A as 0 and moves start to 2; the second finds no comma,
    // trims " B" to B, stores it as 1 and sets start to 5, past the size of 4, which ends the
    // loop.
    for (std::uint16_t ordinal = 0; start < list.size(); ++ordinal) {
      std::size_t end = list.find(',', start);
      // The last name has no comma after it. Without this, end + 1 would wrap round to 0 and the
      // loop would start over without end.
      if (end == std::string_view::npos) end = list.size();
      std::string_view name = list.substr(start, end - start);
      while (!name.empty() && std::isspace(static_cast<unsigned char>(name.front()))) name.remove_prefix(1);
      while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.remove_suffix(1);
      // The name is copied, so the map does not depend on the list's storage. For a repeated name
      // emplace keeps the first value.
      result.emplace(std::string(name), static_cast<TNachweisKind>(ordinal));
      start = end + 1;
    }
    return result;
  }();
  // The match is exact, including case, and aName is not trimmed as the list's names were.
  const auto found = names.find(aName);
  return found == names.end() ? TNachweisKind::nkNone : found->second;
}

// A kind outside the table, nkNone included, gives the default: faOther with both flags false.
TKindInfo InfoOf(TNachweisKind aKind) {
  const auto found = KindTable().find(aKind);
  return found == KindTable().end() ? TKindInfo{} : found->second;
}

// The twelve pairs cover three editions, two calculators and two load types. Any other kind, even
// an anchor pry-out kind, gives nkNone. Each pair agrees with KindTable in its Seismic and
// Adhesive flags, so a kind added there needs its pair here too.
TNachweisKind AnchorPryoutKindOf(TNachweisKind aGroup) {
  using K = TNachweisKind;
  static const std::map<K, K> anchors = {
      {K::nkPryoutGroup_Mechanical_ACI318_08, K::nkPryoutAnchor_Mechanical_ACI318_08},
      {K::nkPryoutGroup_Mechanical_ACI318_11, K::nkPryoutAnchor_Mechanical_ACI318_11},
      {K::nkPryoutGroup_Mechanical_ACI318_14, K::nkPryoutAnchor_Mechanical_ACI318_14},
      {K::nkPryoutGroup_Mechanical_Seismic_ACI318_08, K::nkPryoutAnchor_Mechanical_Seismic_ACI318_08},
      {K::nkPryoutGroup_Mechanical_Seismic_ACI318_11, K::nkPryoutAnchor_Mechanical_Seismic_ACI318_11},
      {K::nkPryoutGroup_Mechanical_Seismic_ACI318_14, K::nkPryoutAnchor_Mechanical_Seismic_ACI318_14},
      {K::nkPryoutGroup_Adhesive_ACI318_08, K::nkPryoutAnchor_Adhesive_ACI318_08},
      {K::nkPryoutGroup_Adhesive_ACI318_11, K::nkPryoutAnchor_Adhesive_ACI318_11},
      {K::nkPryoutGroup_Adhesive_ACI318_14, K::nkPryoutAnchor_Adhesive_ACI318_14},
      {K::nkPryoutGroup_Adhesive_Seismic_ACI318_08, K::nkPryoutAnchor_Adhesive_Seismic_ACI318_08},
      {K::nkPryoutGroup_Adhesive_Seismic_ACI318_11, K::nkPryoutAnchor_Adhesive_Seismic_ACI318_11},
      {K::nkPryoutGroup_Adhesive_Seismic_ACI318_14, K::nkPryoutAnchor_Adhesive_Seismic_ACI318_14}};
  const auto found = anchors.find(aGroup);
  return found == anchors.end() ? K::nkNone : found->second;
}

bool IsBond(TFamily aFamily) {
  return aFamily == TFamily::faBond || aFamily == TFamily::faBondSustained;
}

// faInteraction and faOther belong to neither shear nor tension, so a false result here does not
// mean a tension proof.
bool IsShearFamily(TFamily aFamily) {
  return aFamily == TFamily::faSteelShear || aFamily == TFamily::faLeverArm || aFamily == TFamily::faEdge ||
         aFamily == TFamily::faPryoutGroup || aFamily == TFamily::faPryoutAnchor;
}

// Sustained bond counts as tension through IsBond.
bool IsTensionFamily(TFamily aFamily) {
  return aFamily == TFamily::faSteelTension || aFamily == TFamily::faBreakout ||
         aFamily == TFamily::faPullout || IsBond(aFamily);
}

}  // namespace tools::property_check
