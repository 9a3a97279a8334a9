/*
 * Registers both interaction proofs during static initialisation and stamps their identity in the
 * constructors; the seismic constructor runs after its parent's, so its kind replaces the ordinary
 * one.
 */
#include "calc_aci318/proofs/interaction_proofs.h"

namespace calc_aci318 {

namespace {

[[maybe_unused]] const bool cRegistered = [] {
  core::RegisterNachweisClass<TInteraktionACI318>();
  core::RegisterNachweisClass<TInteraktionSeismicACI318>();
  return true;
}();

}  // namespace

TInteraktionACI318::TInteraktionACI318() {
  FNachweisKind = core::TNachweisKind::nkInteraktion_ACI318;
}

TInteraktionSeismicACI318::TInteraktionSeismicACI318() {
  FNachweisKind = core::TNachweisKind::nkInteraktion_Seismic_ACI318;
  FLoadType = catalogue::TLoadType::ltSeismic;
}

}  // namespace calc_aci318
