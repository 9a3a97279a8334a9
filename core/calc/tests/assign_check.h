// The check that Assign carries every described field: a source filled with values a new object does not
// have, assigned to a new object of its class, writes the same document text.
#pragma once

#include <gtest/gtest.h>

#include "core/calc/calc_document.h"
#include "test_support/described_fields.h"

namespace core::test {

template <class C>
void ExpectAssignCopiesEveryField() {
  C source;
  test_support::FillDescribedFields(persistence::InstanceOf(source), false);
  C target;
  if constexpr (requires { target.Assign(&source); })
    target.Assign(&source);  // the site tests take their source by pointer, as the model does
  else
    target.Assign(source);
  EXPECT_EQ(CalcDocumentToJson(target), CalcDocumentToJson(source)) << persistence::ClassInfoOf<C>().Name();
}

}  // namespace core::test
