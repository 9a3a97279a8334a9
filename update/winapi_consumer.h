// The base of every class of the update programs that wraps system calls: it keeps the last failed
// call's error number with its system text and a formatted message, and raises EWinAPIException with
// that message when RaiseExceptions is on (the default).
// Thread safety: one object per thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "update/update_error.h"

namespace update {

class EWinAPIException : public EUpdateError {
 public:
  using EUpdateError::EUpdateError;
};

class TWinAPIConsumer {
 public:
  virtual ~TWinAPIConsumer() = default;

 protected:
  TWinAPIConsumer() = default;

  // Records errno with "<message>Error: <code>, <text>"; aMessage gets a line break when not empty.
  virtual void HandleError(std::string_view aMessage = {});
  // Records errno with "<message><class>.<method>(): <function> (<code>, <text>)".
  virtual void HandleCallError(std::string_view aMethod, std::string_view aFunction,
                               std::string_view aMessage = {});
  [[noreturn]] virtual void RaiseError(const std::string& aMessage);
  // The class name the full message names.
  virtual std::string_view ClassName() const { return "TWinAPIConsumer"; }

  std::uint32_t LastError() const { return FLastError; }
  const std::string& LastErrorMessage() const { return FLastErrorMessage; }
  const std::string& LastErrorMessageFull() const { return FLastErrorMessageFull; }
  bool RaiseExceptions() const { return FRaiseExceptions; }
  void SetRaiseExceptions(bool aRaise) { FRaiseExceptions = aRaise; }
  // HandleCallError with aError (errno when 0); answers false for the caller to return.
  bool FailCall(std::string_view aMethod, std::string_view aFunction, int aError = 0) {
    if (aError != 0) SetLastError(aError);
    HandleCallError(aMethod, aFunction);
    return false;
  }
  // Records a failure whose number the caller already holds (errno may have changed since).
  void SetLastError(int aError);

 private:
  static std::string Prefix(std::string_view aMessage);

  std::uint32_t FLastError = 0;
  std::string FLastErrorMessage;
  std::string FLastErrorMessageFull;
  bool FRaiseExceptions = true;
  int FPendingError = 0;
};

// The same with its error state public.
class TWinAPIConsumerPublic : public TWinAPIConsumer {
 public:
  using TWinAPIConsumer::LastError;
  using TWinAPIConsumer::LastErrorMessage;
  using TWinAPIConsumer::LastErrorMessageFull;
  using TWinAPIConsumer::RaiseExceptions;
  using TWinAPIConsumer::SetRaiseExceptions;
};

}  // namespace update
