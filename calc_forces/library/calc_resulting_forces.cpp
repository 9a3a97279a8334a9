// The C entries of the resulting-forces library. Only these are visible outside the library; no C++
// exception crosses them. Text is UTF-8; every text the library hands out is freed with CalcFreeText.
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

#include "calc_forces/calc_forces.h"
#include "core/calc/calc_document_problem.h"
#include "core/calc/calc_duebel_forces.h"
#include "core/calc/calc_parameter_forces.h"
#include "core/calc/calc_result.h"

namespace {

char* NewText(std::string_view aText) {
  char* text = static_cast<char*>(std::malloc(aText.size() + 1));
  if (text == nullptr) return nullptr;
  std::memcpy(text, aText.data(), aText.size());
  text[aText.size()] = '\0';
  return text;
}

// A run hands the same parameter document over with every anchor: the parameters last read are kept with
// their text and read again only for another text. The calculation only reads its parameters, so one
// object serves every call; the lock guards the kept pair against calls from several threads.
std::shared_ptr<const core::TCalcParameterForces> ReadParameter(const char* aParamJson) {
  static std::mutex lock;
  static std::string lastText;
  static std::shared_ptr<const core::TCalcParameterForces> last;
  const std::lock_guard<std::mutex> guard(lock);
  if (last && lastText == aParamJson) return last;
  auto parameter = std::make_shared<core::TCalcParameterForces>();
  parameter->FromJson(aParamJson);
  lastText = aParamJson;
  last = std::move(parameter);
  return last;
}

// Reads one document with aRead (true when read); one that cannot be read raises the message that names
// it and says where its text went wrong.
template <class Read>
void ReadDocument(const char* aName, const char* aText, Read aRead) {
  std::string fallback = "it is no document of its class";
  try {
    if (aRead()) return;
  } catch (const std::exception& e) {
    fallback = e.what();
  }
  throw std::invalid_argument(core::CalcDocumentMessage(aName, aText, fallback));
}

// The calculation proper: the three documents in, the result document out; 0 or 1.
int CalcDocuments(const char* aParamJson, const char* aAnchorJson, const char* aResultJson,
                  std::string& aOut) {
  if (aParamJson == nullptr || aAnchorJson == nullptr || aResultJson == nullptr) {
    throw std::invalid_argument("CalcJson: a document is missing");
  }
  std::shared_ptr<const core::TCalcParameterForces> parameter;
  ReadDocument("parameter", aParamJson, [&] {
    parameter = ReadParameter(aParamJson);
    return true;
  });
  core::TCalcDuebelForces anchor;
  ReadDocument("anchor", aAnchorJson, [&] { return anchor.FromJson(aAnchorJson); });
  core::TDuebelResult result;
  ReadDocument("result", aResultJson, [&] { return result.FromJson(aResultJson); });
  calc_forces::TCalcForces forces;
  const bool ok = forces.Calc(*parameter, anchor, result);
  aOut = result.ToJson();
  return ok ? 0 : 1;
}

}  // namespace

extern "C" {

// Computes the forces of one anchor result. aParamJson, aAnchorJson, aResultJson: the parameters, the
// calculation anchor and the anchor result as UTF-8 JSON (read only). Answers 0 (computed without
// problems) or 1 (problems entered in the result's plausibility list) with *aNewResultJson the new result
// document; or 2 when the documents cannot be read or anything else fails, with *aErrorText a readable
// message and *aNewResultJson null, the caller's document untouched. Both outputs belong to the caller,
// who frees them with CalcFreeText; either output pointer may be null when not wanted.
__attribute__((visibility("default"))) int CalcJson(const char* aParamJson, const char* aAnchorJson,
                                                    const char* aResultJson, char** aNewResultJson,
                                                    char** aErrorText) {
  if (aNewResultJson != nullptr) *aNewResultJson = nullptr;
  if (aErrorText != nullptr) *aErrorText = nullptr;
  std::string message;
  try {
    std::string out;
    const int code = CalcDocuments(aParamJson, aAnchorJson, aResultJson, out);
    if (aNewResultJson != nullptr) {
      *aNewResultJson = NewText(out);
      if (*aNewResultJson == nullptr) throw std::bad_alloc();
    }
    return code;
  } catch (const std::exception& e) {
    message = e.what();
  } catch (...) {
    message = "CalcJson: unknown error";
  }
  if (aNewResultJson != nullptr && *aNewResultJson != nullptr) {
    std::free(*aNewResultJson);
    *aNewResultJson = nullptr;
  }
  if (aErrorText != nullptr) *aErrorText = NewText(message.empty() ? "CalcJson: error" : message);
  return 2;
}

// Frees a text CalcJson handed out; null is allowed.
__attribute__((visibility("default"))) void CalcFreeText(char* aText) {
  std::free(aText);
}

}  // extern "C"
