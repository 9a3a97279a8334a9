#include "update/winapi_consumer.h"

#include <cerrno>
#include <system_error>

namespace update {

std::string TWinAPIConsumer::Prefix(std::string_view aMessage) {
  const auto first = aMessage.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = aMessage.find_last_not_of(" \t\r\n");
  return std::string(aMessage.substr(first, last - first + 1)) + "\r\n";
}

void TWinAPIConsumer::SetLastError(int aError) {
  FPendingError = aError;
}

void TWinAPIConsumer::HandleError(std::string_view aMessage) {
  const int error = FPendingError != 0 ? FPendingError : errno;
  FPendingError = 0;
  FLastError = static_cast<std::uint32_t>(error);
  FLastErrorMessage = std::generic_category().message(error);
  FLastErrorMessageFull = Prefix(aMessage) + "Error: " + std::to_string(error) + ", " + FLastErrorMessage;
  if (FRaiseExceptions) RaiseError(FLastErrorMessageFull);
}

void TWinAPIConsumer::HandleCallError(std::string_view aMethod, std::string_view aFunction,
                                      std::string_view aMessage) {
  const int error = FPendingError != 0 ? FPendingError : errno;
  FPendingError = 0;
  FLastError = static_cast<std::uint32_t>(error);
  FLastErrorMessage = std::generic_category().message(error);
  FLastErrorMessageFull = Prefix(aMessage) + std::string(ClassName()) + "." + std::string(aMethod) +
                          "(): " + std::string(aFunction) + " (" + std::to_string(error) + ", " +
                          FLastErrorMessage + ")";
  if (FRaiseExceptions) RaiseError(FLastErrorMessageFull);
}

void TWinAPIConsumer::RaiseError(const std::string& aMessage) {
  throw EWinAPIException(aMessage);
}

}  // namespace update
