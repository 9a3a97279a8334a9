#include "core/app/texts/dialog_texts.h"

namespace core {
namespace {

constexpr std::array<const char*, cDialogTextCount> cBuiltIn = {
    "Warning", "Error",      "Information",          "Confirm", "&Yes",   "&No",    "OK",
    "Cancel",  "&Help",      "No help is available", "Help",    "&Abort", "&Retry", "&Ignore",
    "&All",    "N&o to All", "Yes to &All",          "&Close"};

std::array<std::string, cDialogTextCount>& CurrentTexts() {
  // Per thread, as the language binding that rewords them is.
  thread_local std::array<std::string, cDialogTextCount> texts = [] {
    std::array<std::string, cDialogTextCount> initial;
    for (std::size_t i = 0; i < cDialogTextCount; ++i) initial[i] = cBuiltIn[i];
    return initial;
  }();
  return texts;
}

bool IsDialogText(TDialogText aText) {
  return static_cast<std::size_t>(aText) < cDialogTextCount;
}

}  // namespace

const std::string& DialogText(TDialogText aText) {
  static const std::string unknown = "?";
  return IsDialogText(aText) ? CurrentTexts()[static_cast<std::size_t>(aText)] : unknown;
}

const char* BuiltInDialogText(TDialogText aText) {
  return IsDialogText(aText) ? cBuiltIn[static_cast<std::size_t>(aText)] : "?";
}

bool ChangeResourceString(TDialogText aText, std::string aValue) {
  if (!IsDialogText(aText)) return false;
  CurrentTexts()[static_cast<std::size_t>(aText)] = std::move(aValue);
  return true;
}

void RestoreBuiltInDialogTexts() {
  for (std::size_t i = 0; i < cDialogTextCount; ++i) CurrentTexts()[i] = cBuiltIn[i];
}

}  // namespace core
