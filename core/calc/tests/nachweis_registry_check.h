// The check that every proof class a calculation library can write is known to the program: a name the
// program does not know turns the proof into a plain TCustomNachweis and silently drops its own values
// and report lines. The tests of a module with proof classes call, after its registration function:
//   core::test::ExpectNachweisClassesKnown({"CalcACI318.TSomeProof_ACI318", ...});
//   core::test::ExpectRegisteredNachweisClassesReadBack();
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/calc/calc_document.h"
#include "core/calc/custom_calc_nachweise.h"

namespace core::test {

// Every name is registered as a creatable proof class under exactly that spelling.
inline void ExpectNachweisClassesKnown(const std::vector<std::string>& aNames) {
  EXPECT_THAT(FindUnknownNachweisClassNames(aNames), ::testing::IsEmpty())
      << "proof classes a library can write but the program would read as TCustomNachweis";
}

// Walks the registration: each creatable proof class, written in a proof list and read back into a new
// list, comes back as itself; each abstract one as its nearest creatable ancestor, never dropped.
inline void ExpectRegisteredNachweisClassesReadBack() {
  for (const persistence::TClassInfo* c : GetNachweisClasses()) {
    SCOPED_TRACE(c->QualifiedName());
    const persistence::TClassInfo* expected = c;
    while (expected && !expected->CanCreate()) expected = expected->Parent();
    ASSERT_NE(expected, nullptr);
    TNachweisList written;
    written.AddNew(*expected);
    // The document names the registered class, as a foreign writer of the abstract class would.
    std::string text = CalcDocumentToJson(written);
    const std::string writtenType = "\"@Type\":\"" + expected->QualifiedName() + "\"";
    const std::size_t at = text.rfind(writtenType);
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, writtenType.size(), "\"@Type\":\"" + c->QualifiedName() + "\"");
    TNachweisList read;
    ASSERT_TRUE(CalcDocumentFromJson(text, read));
    ASSERT_EQ(read.Count(), 1U) << text;
    EXPECT_EQ(persistence::InstanceOf(*read[0]).Class, expected);
  }
}

}  // namespace core::test
