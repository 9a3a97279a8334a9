// Checks every proof class of the bond, pry-out and interaction families gets: its defaults when created
// by its qualified name, and Assign (Create then Assign, as the calculators keep a governing proof)
// carrying every described field.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/calc/calc_document.h"
#include "core/calc/custom_calc_nachweise.h"
#include "test_support/described_fields.h"
#include "test_support/persistence_round_trip.h"

namespace calc_aci318::test {

// What a new proof of a class is.
struct TClassDefaults {
  const char* Name;  // the class name; the qualified name is "CalcNachweiseACI318." + Name
  core::TNachweisKind Kind;
  catalogue::TLoadType LoadType;
  core::TNachweisType Type;
  const char* ShortName;
};

inline void ExpectDefaults(const TClassDefaults& aClass) {
  const std::string name = std::string("CalcNachweiseACI318.") + aClass.Name;
  SCOPED_TRACE(name);
  ASSERT_NE(core::FindNachweisClass(name), nullptr) << "not registered";
  const std::unique_ptr<core::TCustomNachweis> proof = core::CreateNachweis(name);
  EXPECT_EQ(persistence::InstanceOf(*proof).Class->QualifiedName(), name);
  EXPECT_EQ(proof->FNachweisKind, aClass.Kind);
  EXPECT_EQ(proof->FLoadType, aClass.LoadType);
  EXPECT_EQ(proof->FNachweisType, aClass.Type);
  EXPECT_EQ(proof->ShortName(), aClass.ShortName);
  EXPECT_EQ(proof->FUnitSystem, catalogue::TUnitSystem::usMetric);
  EXPECT_EQ(proof->FFailureKind, core::TFailureKind::fkNone);
  EXPECT_EQ(proof->FEta, 0);
  EXPECT_FALSE(proof->FNachweisGefuehrt);
}

// A copy made by Clone (a new object of the class, then Assign) writes the same document as its source
// with every described field filled with a value of its own.
template <class Proof>
void ExpectCloneCopiesEveryField() {
  SCOPED_TRACE(Proof::ClassInfo().QualifiedName());
  Proof source;
  test_support::FillDescribedFields(persistence::InstanceOf(source), false);
  source.FReportResult.reset();  // Assign never copies report lines
  const std::unique_ptr<core::TCustomNachweis> copy = source.Clone();
  EXPECT_EQ(core::CalcDocumentToJson(*copy), core::CalcDocumentToJson(source));
}

template <class... Proofs>
void ExpectEveryClassPersistsAndCopiesEveryField() {
  (test_support::ExpectEveryFieldRoundTrips<Proofs>(), ...);
  (ExpectCloneCopiesEveryField<Proofs>(), ...);
}

}  // namespace calc_aci318::test
