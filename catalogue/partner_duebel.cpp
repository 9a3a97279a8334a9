// Pairing of twin anchors (the same anchor approved for cracked and for uncracked concrete) and of
// the depths of one anchor. The grouping keys compare the designation and diameter texts
// themselves rather than 32-bit hashes of them, so two different designations can never collide
// into one group.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "catalogue/base_material.h"
#include "catalogue/catalogue_error.h"
#include "catalogue/duebel_aci318.h"
#include "catalogue/duebel_america_list.h"
#include "catalogue/duebel_eu_list.h"
#include "catalogue/duebel_kopfform.h"
#include "catalogue/moertel_familie.h"

namespace catalogue {
namespace {

// Key of the cracked/uncracked twins.
struct TDuebelPartnerKey {
  std::string Bezeichnung;
  std::string Durchmesser;  // the designation again: the diameter takes part only through it
  TFestigkeitsklasseType Festigkeitsklasse = TFestigkeitsklasseType::fktNone;
  // Compared exactly, without a tolerance: twins must carry the same double, or they land in
  // different groups and do not find each other.
  double hef = 0.0;
  TMaterialType Material = TMaterialType::matOther;
  TVerfahrenSelect Verfahren = TVerfahrenSelect::veAll;
  TBohrverfahrenTypeSet BohrverfahrenTypeSet;
  TReinigungsType Reinigungstyp = TReinigungsType::rtStandard;
  TNutzungsdauer Nutzungsdauer = TNutzungsdauer::nd50Jahre;
  // Stays at this default for EU anchors, where it separates nothing; the ACI key fills it.
  TACI_AnchorCategory AnchorCategory = TACI_AnchorCategory::acPostInstalled_Cat1;
  bool operator==(const TDuebelPartnerKey&) const = default;
};

// Key of the depths of one anchor.
struct TGruppenPartnerKey {
  std::int32_t GruppenId = -1;
  std::int32_t MoertelfamilieId = -1;
  std::string DurchmesserHash;  // the diameter text itself
  TFestigkeitsklasseType Festigkeitsklasse = TFestigkeitsklasseType::fktNone;
  TVerfahrenSelect Verfahren = TVerfahrenSelect::veAll;
  // The base material's ID for EU anchors, but the material enum value for ACI ones. The two
  // meanings do not meet, since each list type builds its own groups.
  std::int32_t BaseMaterialId = -1;
  TReinigungsType Reinigungstyp = TReinigungsType::rtStandard;
  TNutzungsdauer Nutzungsdauer = TNutzungsdauer::nd50Jahre;
  TBohrverfahrenTypeSet BohrverfahrenTypeSet;
  double Bohrernenndurchmesser = 0.0;
  TACI_AnchorCategory AnchorCategory = TACI_AnchorCategory::acPostInstalled_Cat1;
  bool operator==(const TGruppenPartnerKey&) const = default;
};

void HashCombine(std::size_t& seed, std::size_t value) {
  // The shifted seed makes the result depend on the order of the calls, so both sides of a
  // comparison must mix their members in the same sequence.
  seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

// A hash over the members that tell most groups apart; equal keys hash equally, and the full
// comparison settles the rest.
std::size_t HashOf(const TDuebelPartnerKey& key) {
  std::size_t seed = std::hash<std::string>{}(key.Bezeichnung);
  HashCombine(seed, std::hash<double>{}(key.hef));
  HashCombine(seed, static_cast<std::size_t>(key.Festigkeitsklasse));
  HashCombine(seed, static_cast<std::size_t>(key.Material));
  return seed;
}

std::size_t HashOf(const TGruppenPartnerKey& key) {
  std::size_t seed = std::hash<std::string>{}(key.DurchmesserHash);
  // The step through 32 unsigned bits turns a missing ID of -1 into 4294967295 before it is
  // widened, instead of extending the sign.
  HashCombine(seed, static_cast<std::size_t>(static_cast<std::uint32_t>(key.GruppenId)));
  HashCombine(seed, static_cast<std::size_t>(static_cast<std::uint32_t>(key.MoertelfamilieId)));
  HashCombine(seed, static_cast<std::size_t>(static_cast<std::uint32_t>(key.BaseMaterialId)));
  return seed;
}

// Groups in order of first appearance, anchors of a group in list order. A whole catalogue is
// grouped in one pass: the hash index keeps this linear in the number of anchors.
template <class Key, class Duebel>
class TPartnerGroups {
 public:
  void Add(const Key& key, Duebel* duebel) {
    // The index holds, per hash value, the positions of the groups that share it. A position stays
    // valid when FGroups grows and moves its elements; a pointer to a group would not.
    std::vector<std::size_t>& candidates = FIndex[HashOf(key)];
    for (std::size_t index : candidates)
      if (FGroups[index].first == key) {
        FGroups[index].second.push_back(duebel);
        return;
      }
    // Must come before the push_back below: the current size is the position the new group is
    // about to take.
    candidates.push_back(FGroups.size());
    FGroups.push_back({key, {duebel}});
  }
  const std::vector<std::pair<Key, std::vector<Duebel*>>>& Groups() const { return FGroups; }

 private:
  std::vector<std::pair<Key, std::vector<Duebel*>>> FGroups;
  std::unordered_map<std::size_t, std::vector<std::size_t>> FIndex;
};

std::int32_t GruppenId(const TCustomDuebel& duebel) {
  // The -1 stands for no group, so two anchors without a group count as being in the same one.
  return duebel.Gruppe() != nullptr ? duebel.Gruppe()->ID() : -1;
}

std::int32_t MoertelfamilieId(const TCustomDuebel& duebel) {
  return duebel.MoertelFamilie() != nullptr ? duebel.MoertelFamilie()->ID() : -1;
}

bool HeadFormsFit(const TCustomDuebel& a, const TCustomDuebel& b) {
  // A missing list on a fits whatever b has. An empty list on a fits when b's is missing or empty
  // too, and otherwise the two must share a head form.
  return !a.DuebelKopfformen() || a.DuebelKopfformen()->IntersectionOrEmpty(b.DuebelKopfformen().get());
}

[[noreturn]] void RaiseMissingPartner(const TCustomDuebel& duebel) {
  throw ECatalogueError("Partnerduebel for " + duebel.Bezeichnung() + " not assigned");
}

// Shortest text that reads back as the same double.
std::string ShortestText(double value) {
  char buffer[64];
  // For example 10.0 becomes "10" and 12.5 becomes "12.5". to_chars writes no terminating zero,
  // hence the string is built from the range up to end.
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string();
}

// --- EU ---------------------------------------------------------------------------------------

TBohrverfahrenTypeSet BohrverfahrenOf(const TCustomDuebelEU& duebel) {
  const auto& kombinationen = duebel.Bohrverfahren_Reinigungstyp();
  // The drilling methods from the drilling and cleaning combinations take precedence; the anchor's
  // own set counts when there are no combinations.
  if (kombinationen && !kombinationen->IsEmpty()) return kombinationen->GetBohrverfahrenTypeSet();
  return duebel.BohrverfahrenTypeSet();
}

TDuebelPartnerKey PartnerKeyEU(const TCustomDuebelEU& d) {
  TDuebelPartnerKey key;
  key.Bezeichnung = d.Bezeichnung();
  key.Durchmesser = d.Bezeichnung();
  key.Festigkeitsklasse = d.Festigkeitsklasse();
  key.hef = d.hef();
  key.Material = d.Material();
  key.Verfahren = d.Verfahren();
  // Uses the effective set, so an anchor that lists its methods as combinations can match one that
  // stores the same methods directly.
  key.BohrverfahrenTypeSet = BohrverfahrenOf(d);
  key.Reinigungstyp = d.ReinigungsTyp();
  key.Nutzungsdauer = d.Nutzungsdauer();
  return key;
}

TGruppenPartnerKey GruppenKeyEU(const TCustomDuebelEU& d) {
  TGruppenPartnerKey key;
  key.GruppenId = GruppenId(d);
  key.MoertelfamilieId = MoertelfamilieId(d);
  // Neither designation nor depth enters this key. Anchors of one group and diameter with hef 60
  // and 80 therefore fall together when the remaining members agree, which is what the depth lists
  // need.
  key.DurchmesserHash = d.Durchmesser();
  key.Festigkeitsklasse = d.Festigkeitsklasse();
  key.Verfahren = d.Verfahren();
  key.BaseMaterialId = d.BaseMaterial() != nullptr ? d.BaseMaterial()->ID() : -1;
  key.Reinigungstyp = d.ReinigungsTyp();
  key.Nutzungsdauer = d.Nutzungsdauer();
  key.BohrverfahrenTypeSet = BohrverfahrenOf(d);
  return key;
}

bool IsTwinEU(const TCustomDuebelEU& a, const TCustomDuebelEU& b) {
  // The cracked state is left out of the key on purpose of this test: twins share a key and must
  // differ here. An anchor can therefore not be its own twin.
  return a.IsBetonGerissen() != b.IsBetonGerissen() && HeadFormsFit(a, b) && GruppenId(a) == GruppenId(b);
}

// --- ACI 318 ----------------------------------------------------------------------------------

double PartnerDepthACI(const TCustomDuebel& d) {
  // Mechanical anchors are matched by h_ef, adhesive ones by their minimum depth h_ef_min. Without
  // a metric record, or for another type, the depth is 0.0, so such anchors can still share a key.
  if (const auto* mechanical = dynamic_cast<const TDuebel_ACI318_Mechanical*>(&d))
    return mechanical->Metric() != nullptr ? mechanical->Metric()->h_ef() : 0.0;
  if (const auto* adhesive = dynamic_cast<const TDuebel_ACI318_Adhesive*>(&d))
    return adhesive->Metric() != nullptr ? adhesive->Metric()->h_ef_min() : 0.0;
  return 0.0;
}

TDuebelPartnerKey PartnerKeyACI(const TCustomDuebelAmerica& d) {
  TDuebelPartnerKey key;
  key.Bezeichnung = d.Bezeichnung();
  key.Durchmesser = d.Bezeichnung();
  key.Festigkeitsklasse = d.Festigkeitsklasse();
  key.hef = PartnerDepthACI(d);
  key.Material = d.Material();
  key.Verfahren = d.Verfahren();
  const auto& kombinationen = d.Bohrverfahren_Reinigungstyp();
  // Anchors with drilling and cleaning combinations get an empty set, so differing combinations do
  // not keep two of them apart.
  key.BohrverfahrenTypeSet =
      (kombinationen && !kombinationen->IsEmpty()) ? TBohrverfahrenTypeSet{} : d.BohrverfahrenTypeSet();
  key.Reinigungstyp = TReinigungsType::rtNone;
  key.AnchorCategory = d.AnchorCategory();
  return key;
}

TGruppenPartnerKey GruppenKeyACI(const TCustomDuebelAmerica& d) {
  TGruppenPartnerKey key;
  key.GruppenId = GruppenId(d);
  key.MoertelfamilieId = MoertelfamilieId(d);
  const auto* aci = dynamic_cast<const TCustomDuebel_ACI318*>(&d);
  // Without a metric record the text stays empty, which puts such anchors together if the rest of
  // the key agrees.
  if (aci != nullptr && aci->Metric() != nullptr) key.DurchmesserHash = ShortestText(aci->Metric()->d());
  key.Festigkeitsklasse = d.Festigkeitsklasse();
  key.Verfahren = d.Verfahren();
  key.BaseMaterialId = static_cast<std::int32_t>(d.Material());
  key.Reinigungstyp = TReinigungsType::rtNone;
  key.AnchorCategory = d.AnchorCategory();
  return key;
}

bool IsTwinACI(const TCustomDuebel_ACI318& a, const TCustomDuebel_ACI318& b) {
  // A cracked-only anchor fits an uncracked-only one by the first test and one approved for both
  // by the second. Two cracked-only anchors fail both tests.
  const bool states = a.AllowedInCrackedConcrete() != b.AllowedInCrackedConcrete() ||
                      (a.AllowedInCrackedConcrete() && b.AllowedInUncrackedConcrete());
  return states && HeadFormsFit(a, b) && a.AnchorCategory() == b.AnchorCategory() &&
         GruppenId(a) == GruppenId(b);
}

}  // namespace

template <class Item>
void TDuebelEUList<Item>::UpdatePartnerDuebel() const {
  TPartnerGroups<TDuebelPartnerKey, TCustomDuebelEU> twins;
  TPartnerGroups<TGruppenPartnerKey, TCustomDuebelEU> depths;
  for (TCustomDuebelEU* duebel : this->Items()) {
    // Links of an earlier run go first. A leftover partner would make the pairing below skip the
    // anchor, and the depth list would grow with each run.
    duebel->SetPartnerDuebel(nullptr);
    duebel->PartnerDuebelVerankerungstiefe().clear();
    // Anchors on other base materials, or on none, end up with neither partner nor depth list
    // entries.
    if (duebel->BaseMaterial() != nullptr && duebel->BaseMaterial()->IsBeton()) {
      twins.Add(PartnerKeyEU(*duebel), duebel);
      depths.Add(GruppenKeyEU(*duebel), duebel);
    }
  }
  for (const auto& [key, group] : twins.Groups()) {
    for (TCustomDuebelEU* a : group) {
      // Pairing starts from cracked anchors, so an uncracked one without a counterpart is left
      // with nullptr and raises nothing. The partner test keeps anchors that are already paired
      // out of a second pair.
      if (a->PartnerDuebel() != nullptr || !a->IsBetonGerissen()) continue;
      TCustomDuebelEU* partner = nullptr;
      for (TCustomDuebelEU* b : group)
        if (b != a && b->PartnerDuebel() == nullptr && IsTwinEU(*a, *b)) {
          partner = b;
          break;
        }
      // The depth lists are filled after the pairing loop, so they are still empty when this
      // throws.
      if (partner == nullptr) RaiseMissingPartner(*a);
      a->SetPartnerDuebel(partner);
      partner->SetPartnerDuebel(a);
    }
  }
  // In a group with depths 60, 80 and 100, the anchor at 60 gets those at 80 and 100, in list
  // order. A group of one leaves its list empty.
  for (const auto& [key, group] : depths.Groups())
    for (TCustomDuebelEU* a : group)
      for (TCustomDuebelEU* other : group)
        if (other != a) a->PartnerDuebelVerankerungstiefe().push_back(other);
}

template <class Item>
void TDuebelAmericaList<Item>::UpdatePartnerDuebel() const {
  TPartnerGroups<TDuebelPartnerKey, TCustomDuebelAmerica> twins;
  TPartnerGroups<TGruppenPartnerKey, TCustomDuebelAmerica> depths;
  for (TCustomDuebelAmerica* duebel : this->Items()) {
    // Anchors of another type still enter the groups, but the loops below pass over them.
    if (auto* aci = dynamic_cast<TCustomDuebel_ACI318*>(duebel)) {
      aci->SetPartnerDuebel(nullptr);
      aci->PartnerDuebelVerankerungstiefe().clear();
    }
    twins.Add(PartnerKeyACI(*duebel), duebel);
    depths.Add(GruppenKeyACI(*duebel), duebel);
  }
  for (const auto& [key, group] : twins.Groups()) {
    for (TCustomDuebelAmerica* member : group) {
      auto* a = dynamic_cast<TCustomDuebel_ACI318*>(member);
      if (a == nullptr || a->PartnerDuebel() != nullptr || !a->AllowedInCrackedConcrete()) continue;
      // An anchor approved for both states may be its own partner. It takes the first fitting
      // candidate in list order, which can be another anchor that stands before it.
      const bool bothStates = a->AllowedInCrackedConcrete() && a->AllowedInUncrackedConcrete();
      TCustomDuebel_ACI318* partner = nullptr;
      for (TCustomDuebelAmerica* candidate : group) {
        auto* b = dynamic_cast<TCustomDuebel_ACI318*>(candidate);
        if (b == nullptr || b->PartnerDuebel() != nullptr || (b == a && !bothStates)) continue;
        if (IsTwinACI(*a, *b)) {
          partner = b;
          break;
        }
      }
      if (partner == nullptr) RaiseMissingPartner(*a);
      // When an anchor is its own partner, both calls store the same link to itself.
      a->SetPartnerDuebel(partner);
      partner->SetPartnerDuebel(a);
    }
  }
  for (const auto& [key, group] : depths.Groups())
    for (TCustomDuebelAmerica* member : group) {
      auto* a = dynamic_cast<TCustomDuebel_ACI318*>(member);
      if (a == nullptr) continue;
      for (TCustomDuebelAmerica* candidate : group) {
        auto* other = dynamic_cast<TCustomDuebel_ACI318*>(candidate);
        if (other != nullptr && other != a) a->PartnerDuebelVerankerungstiefe().push_back(other);
      }
    }
}

// The template bodies are in a source file, so other translation units link against these two
// instantiations. A further item type needs its own line here.
template void TDuebelEUList<TCustomDuebelEU>::UpdatePartnerDuebel() const;
template void TDuebelAmericaList<TCustomDuebelAmerica>::UpdatePartnerDuebel() const;

}  // namespace catalogue
