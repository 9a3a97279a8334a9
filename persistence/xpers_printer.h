// The printers of the calculation documents: a value tree as compact or indented JSON text (our own,
// since the exact text is the wire format), and the number and string texts they write. They know the
// value tree only, so that the engine may print what it found (in its messages) without depending on
// the back ends that read and write documents. Pure functions; a printer is used by one thread.
#pragma once

#include <string>
#include <string_view>

#include "persistence/xpers_value.h"

namespace persistence::xPers {

// The number text of the documents: 15 significant digits, "." as separator, no trailing zeros, plain
// when 1E-5 <= |value| and at most 15 integer digits, else mantissa, "E" and exponent (1E20, 1.5E-7).
std::string FormatJsonNumber(double aValue);
// The same text appended to aText.
void AppendJsonNumber(std::string& aText, double aValue);
// aString escaped for a JSON text, without the quotes, appended to aText (the text of
// _TPersist_Json_Abstract::EscapeString).
void AppendEscaped(std::string& aText, std::string_view aString);

// Prints a value tree as JSON text: compact, or indented by two blanks per level with CR LF line breaks
// and a blank on each side of the colon. The printer observes the tree, which must outlive Print().
class TCustomPrinter {
 public:
  explicit TCustomPrinter(const TPersistValue* aValue) : fValue(aValue) {}
  virtual ~TCustomPrinter() = default;
  std::string Print();

 protected:
  bool fCompact = false;

 private:
  class TOutput;
  template <bool Compact>
  class TWriter;
  const TPersistValue* fValue;
};

class TPrettyPrinter final : public TCustomPrinter {
 public:
  using TCustomPrinter::TCustomPrinter;
};

class TCompactPrinter final : public TCustomPrinter {
 public:
  explicit TCompactPrinter(const TPersistValue* aValue) : TCustomPrinter(aValue) { fCompact = true; }
};

}  // namespace persistence::xPers
