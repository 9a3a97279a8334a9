// A stand-in for both calculation libraries, built once per behaviour and laid out under both library
// names in a lib/ folder of its own, so the calculation thread's tests control what a library does:
// answer at once (ok), answer the error code 2 with a message (error), throw through the entry (throw),
// or wait inside the entry while the test holds it (slow). The forces entry answers 0 with the result
// document unchanged, except in the sparse behaviour, where it answers an empty object (a document that
// leaves every member out). The texts handed out are counted until they come back to the free
// function, so a test can tell that every one was given back to the library that made it.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "foundation/c_entry.h"

namespace {

std::atomic<int> gEntered{0};
std::atomic<int> gOutstanding{0};
std::atomic<bool> gReleased{true};
std::mutex gLastLock;
std::string gLastEntry;
std::string gLastAnchorDocument;
std::string gLastParameterDocument;
std::string gLastForcesParameterDocument;
std::string gLastResultDocument;

char* NewText(const char* aText) {
  char* text = static_cast<char*>(std::malloc(std::strlen(aText) + 1));
  std::strcpy(text, aText);
  ++gOutstanding;
  return text;
}

int Answer(const char* aEntry, const char* aParameter, const char* aAnchor, const char* aResult, char** aOut,
           char** aError) {
  {
    const std::lock_guard<std::mutex> lock(gLastLock);
    gLastEntry = aEntry;
    gLastAnchorDocument = aAnchor;
    gLastParameterDocument = aParameter;
    gLastResultDocument = aResult;
  }
  ++gEntered;
#if defined(STAND_IN_BEHAVIOUR_error)
  (void)aResult;
  (void)aOut;
  *aError = NewText("stand-in: the anchor cannot be designed");
  return 2;
#elif defined(STAND_IN_BEHAVIOUR_throw)
  (void)aResult;
  (void)aOut;
  (void)aError;
  throw std::runtime_error("stand-in thrown");
#else
#if defined(STAND_IN_BEHAVIOUR_slow)
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!gReleased && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
#endif
  (void)aError;
  *aOut = NewText(aResult);
  return 0;
#endif
}

}  // namespace

DOVETTA_C_ENTRY int CalcJson(const char* aParameter, const char*, const char* aResult, char** aOut, char**) {
  {
    const std::lock_guard<std::mutex> lock(gLastLock);
    gLastForcesParameterDocument = aParameter;
  }
#if defined(STAND_IN_BEHAVIOUR_sparse)
  *aOut = NewText("{}");
  (void)aResult;
#else
  *aOut = NewText(aResult);
#endif
  return 0;
}
DOVETTA_C_ENTRY void CalcFreeText(char* aText) {
  if (aText != nullptr) --gOutstanding;
  std::free(aText);
}
DOVETTA_C_ENTRY void CalcACI318_FreeText(char* aText) {
  CalcFreeText(aText);
}

#define STAND_IN_ACI318_ENTRY(name)                                                                       \
  DOVETTA_C_ENTRY int name(const char* aParameter, const char* aAnchor, const char* aResult, char** aOut, \
                           int*, char** aError) {                                                         \
    return Answer(#name, aParameter, aAnchor, aResult, aOut, aError);                                     \
  }
STAND_IN_ACI318_ENTRY(CalcACI318_08_Mech)
STAND_IN_ACI318_ENTRY(CalcACI318_11_Mech)
STAND_IN_ACI318_ENTRY(CalcACI318_14_Mech)
STAND_IN_ACI318_ENTRY(CalcACI318_08_Chem)
STAND_IN_ACI318_ENTRY(CalcACI318_11_Chem)
STAND_IN_ACI318_ENTRY(CalcACI318_14_Chem)

// What the tests read back.
DOVETTA_C_ENTRY int StandInEntered() {
  return gEntered;
}
DOVETTA_C_ENTRY int StandInOutstanding() {
  return gOutstanding;
}
// The slow entries wait from StandInHold until StandInRelease.
DOVETTA_C_ENTRY void StandInHold() {
  gReleased = false;
}
DOVETTA_C_ENTRY void StandInRelease() {
  gReleased = true;
}
// The entry last called and the anchor document it got; the copies belong to the caller (free()).
DOVETTA_C_ENTRY char* StandInLastEntry() {
  const std::lock_guard<std::mutex> lock(gLastLock);
  return strdup(gLastEntry.c_str());
}
DOVETTA_C_ENTRY char* StandInLastAnchorDocument() {
  const std::lock_guard<std::mutex> lock(gLastLock);
  return strdup(gLastAnchorDocument.c_str());
}
// The parameter documents the last ACI 318 entry and the last forces entry got.
DOVETTA_C_ENTRY char* StandInLastParameterDocument() {
  const std::lock_guard<std::mutex> lock(gLastLock);
  return strdup(gLastParameterDocument.c_str());
}
DOVETTA_C_ENTRY char* StandInLastForcesParameterDocument() {
  const std::lock_guard<std::mutex> lock(gLastLock);
  return strdup(gLastForcesParameterDocument.c_str());
}
// The result document the last ACI 318 entry got.
DOVETTA_C_ENTRY char* StandInLastResultDocument() {
  const std::lock_guard<std::mutex> lock(gLastLock);
  return strdup(gLastResultDocument.c_str());
}
