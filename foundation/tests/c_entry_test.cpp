// The guard of the libraries' C entries: the body's answer passes, every kind of exception becomes
// the failure's answer with its message, and a failure that throws itself still lets nothing out.
#include "foundation/c_entry.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "foundation/dovetta_error.h"

namespace {

struct TEntryCase {
  const char* FName;
  int (*FBody)();
  int FExpected;
  const char* FMessage;  // what the failure was told; null: it was not called
};

int Answers7() {
  return 7;
}
int ThrowsDomainError() {
  throw foundation::EDovettaError("damaged document");
}
int ThrowsStandardError() {
  throw std::out_of_range("index 9");
}
int ThrowsSomethingElse() {
  throw 42;
}

TEST(GuardCEntry, PassesTheAnswerAndTurnsEveryExceptionIntoTheFailuresAnswer) {
  const TEntryCase cases[] = {
      {"answer", &Answers7, 7, nullptr},
      {"domain error", &ThrowsDomainError, -1, "damaged document"},
      {"standard error", &ThrowsStandardError, -2, "index 9"},
      {"no std::exception", &ThrowsSomethingElse, -3, "unknown failure"},
  };
  for (const TEntryCase& c : cases) {
    SCOPED_TRACE(c.FName);
    std::string told = "(not called)";
    const int answer = foundation::GuardCEntry(
        c.FBody,
        [&told](std::string_view aMessage, const std::exception* aError) {
          told = aMessage;
          if (dynamic_cast<const foundation::EDovettaError*>(aError) != nullptr) return -1;
          return aError != nullptr ? -2 : -3;
        },
        -9);
    EXPECT_EQ(answer, c.FExpected);
    EXPECT_EQ(told, c.FMessage != nullptr ? c.FMessage : "(not called)");
  }
}

TEST(GuardCEntry, AnswersTheLastResortWhenTheFailureThrowsToo) {
  const int answer = foundation::GuardCEntry(
      &ThrowsStandardError, [](std::string_view, const std::exception*) -> int { throw std::bad_alloc(); },
      -9);
  EXPECT_EQ(answer, -9);
}

}  // namespace
