// Conversion of single values between their described types and JSON values.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "persistence/shared_utf8.h"
#include "persistence/xpersistence_errors.h"
#include "persistence/xpersistence_persist.h"

namespace persistence::xPersistence {

namespace {

// Strips spaces and tabs only, so a line break at either end stays and makes the date readers
// fail. The result is a view into the caller's text and is valid only as long as that text is.
std::string_view Trim(std::string_view aText) {
  while (!aText.empty() && (aText.front() == ' ' || aText.front() == '\t')) aText.remove_prefix(1);
  while (!aText.empty() && (aText.back() == ' ' || aText.back() == '\t')) aText.remove_suffix(1);
  return aText;
}

// Pads to at least two digits: 7 gives "07", 12 gives "12".
std::string TwoDigits(int aValue) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02d", aValue);
  return buffer;
}

// The cast is unchecked, so the caller has to test IsString first, as JsonToFloat does.
bool IsBlankText(const TJSONValue& aText) {
  return Trim(static_cast<const TJSONString&>(aText).Value()).empty();
}

// Reads a run of 1 to aMaxDigits decimal digits.
bool ReadNumber(std::string_view& aText, int aMaxDigits, int& aValue) {
  // Stops at the first non-digit or after aMaxDigits, whichever comes first. With a limit of 4,
  // "20245" gives 2024 and leaves "5" for the next step to reject.
  std::size_t n = 0;
  while (n < aText.size() && n < static_cast<std::size_t>(aMaxDigits) && aText[n] >= '0' && aText[n] <= '9')
    ++n;
  if (n == 0) return false;
  // The result needs no check: the run holds digits only, and the callers ask for at most four of
  // them, which fit an int.
  std::from_chars(aText.data(), aText.data() + n, aValue);
  aText.remove_prefix(n);
  return true;
}

// Consumes the character only when it matches, so a caller can also use it to test for an optional
// part, as JsonTextToDateTime does with the seconds.
bool Expect(std::string_view& aText, char aChar) {
  if (aText.empty() || aText.front() != aChar) return false;
  aText.remove_prefix(1);
  return true;
}

// Consumes the date from the front of aText and leaves the rest to the caller, which decides
// whether more may follow. Leading zeros are optional: "2024-3-5" reads like "2024-03-05". After a
// failure aText may be partly consumed.
std::optional<double> ParseDatePart(std::string_view& aText) {
  int year = 0, month = 0, day = 0;
  if (!ReadNumber(aText, 4, year) || !Expect(aText, '-') || !ReadNumber(aText, 2, month) ||
      !Expect(aText, '-') || !ReadNumber(aText, 2, day))
    return std::nullopt;
  return EncodeDateTime(year, month, day);
}

// A set becomes one JSON string, not a JSON array: two members give "[a,b]" and the empty set
// gives "[]". JsonToSet reads this same form back.
std::unique_ptr<TJSONValue> SetToJson(const TSetInfo& aSet, const void* aValue) {
  std::string text = "[";
  bool first = true;
  for (int ordinal : aSet.Get(aValue)) {
    if (!first) text.push_back(',');
    text += aSet.ElementType().NameOf(ordinal);
    first = false;
  }
  text.push_back(']');
  return std::make_unique<TJSONString>(std::move(text));
}

// The ordinal an enumeration name reads as: renamed first, then matched ignoring case; -1 when none.
int EnumerationOrdinalOfName(TJsonPersist& aJsonPersist, const TEnumInfo& aEnum, const std::string& aName) {
  // A renamed name replaces the original for the lookup. If the enumeration lacks the new name,
  // the original one is not tried.
  const std::optional<std::string> renamed = aJsonPersist.MapEnumerationName(aEnum, aName);
  return aEnum.OrdinalOf(renamed ? *renamed : aName);
}

// Reads the names one by one and hands the whole list to the set at the end, so the target changes
// once. Only a source that is not a string is refused.
TJsonToValueResult JsonToSet(TJsonPersist& aJsonPersist, const TJSONValue& aSource, const TSetInfo& aSet,
                             void* aTarget) {
  if (!aSource.IsString()) return TJsonToValueResult::Empty;
  std::string_view text = static_cast<const TJSONString&>(aSource).Value();
  // The brackets are optional: "[a, b]" and "a, b" give the same members. "[]" leaves no text, so
  // the loop is skipped and an empty set is stored.
  if (text.size() >= 2 && text.front() == '[' && text.back() == ']') text = text.substr(1, text.size() - 2);
  std::vector<int> ordinals;
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    const std::string_view name = Trim(text.substr(0, comma));
    // Without a comma left, find returns npos: substr above then takes the whole rest as the last
    // name, and the empty view assigned here ends the loop.
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    // Empty entries are skipped, so "a,,b" gives two members.
    if (name.empty()) continue;
    // Every member counts: the set types hold all values of their enumeration, and the catalogue's
    // enumerations reach past 32 values (a 32-bit set would drop those members on every round trip).
    const int ordinal = EnumerationOrdinalOfName(aJsonPersist, aSet.ElementType(), std::string(name));
    // An unknown name drops out alone; the members around it are still stored.
    if (ordinal >= 0) ordinals.push_back(ordinal);
  }
  aSet.Set(aTarget, ordinals);
  return TJsonToValueResult::Stored;
}

TJsonToValueResult JsonToEnumeration(TJsonPersist& aJsonPersist, const TJSONValue& aSource,
                                     const TEnumInfo& aEnum, void* aTarget) {
  // Stays -1 when no name matches, which the validity test at the end turns into Unchanged.
  int ordinal = -1;
  if (aSource.IsString()) {
    ordinal = EnumerationOrdinalOfName(aJsonPersist, aEnum, static_cast<const TJSONString&>(aSource).Value());
  } else if (aSource.IsNumber()) {
    // The program writes names, never ordinals: a number stands only where an older name was renamed
    // by its number. Any other number (0.5 for a unit) would silently pick the first value.
    const std::optional<std::int64_t> number = static_cast<const TJSONNumber&>(aSource).AsInt64();
    // A number without a 64-bit integer form cannot be looked up as a renamed value.
    if (!number) return TJsonToValueResult::Unchanged;
    const std::optional<std::string> renamed = aJsonPersist.MapEnumerationValue(aEnum, *number);
    if (!renamed) return TJsonToValueResult::Unchanged;
    ordinal = aEnum.OrdinalOf(*renamed);
  } else {
    // Other JSON kinds, null included, report Empty. JsonToRecord then sets the member to zero,
    // while Unchanged leaves it alone.
    return TJsonToValueResult::Empty;
  }
  // A name or number the enumeration does not have leaves the member as it was: a stored enumeration
  // is always one of its values.
  if (!aEnum.IsValid(ordinal) || !aEnum.Set(aTarget, ordinal)) return TJsonToValueResult::Unchanged;
  return TJsonToValueResult::Stored;
}

// Dates are accepted as text, as null or blank text, and as plain numbers; the other flavours take
// numbers only. The blank case must come before the text case, because blank text would fail to
// parse there and give Empty instead of storing cEmptyDate.
TJsonToValueResult JsonToFloat(const TJSONValue& aSource, const TFloatTypeInfo& aFloat, void* aTarget) {
  const TFloatFlavour flavour = aFloat.Flavour();
  const bool dated = flavour == TFloatFlavour::Date || flavour == TFloatFlavour::DateTime;
  if (dated && (aSource.IsNull() || (aSource.IsString() && IsBlankText(aSource)))) {
    // No date is a value of its own: the writer writes it as null.
    aFloat.Set(aTarget, cEmptyDate);
    return TJsonToValueResult::Stored;
  }
  if (aSource.IsString() && dated) {
    const std::string& text = static_cast<const TJSONString&>(aSource).Value();
    // A Date takes a day and nothing after it, so "2024-03-05 07:00" is Empty for a Date but reads
    // as a DateTime.
    const std::optional<double> value =
        flavour == TFloatFlavour::Date ? JsonTextToDate(text) : JsonTextToDateTime(text);
    if (!value) return TJsonToValueResult::Empty;
    aFloat.Set(aTarget, *value);
    return TJsonToValueResult::Stored;
  }
  // Also catches text meant for a flavour that is not a date, since the branch above takes dated
  // text only.
  if (!aSource.IsNumber()) return TJsonToValueResult::Empty;
  const std::optional<double> value = static_cast<const TJSONNumber&>(aSource).AsDouble();
  if (!value) return TJsonToValueResult::Unchanged;
  // A number the member cannot hold leaves it as it was: a Single beyond its range would become an
  // infinity (and the conversion is undefined), a date outside the years 1 to 9999 has no text.
  if (flavour == TFloatFlavour::Single &&
      std::fabs(*value) > static_cast<double>(std::numeric_limits<float>::max()))
    return TJsonToValueResult::Unchanged;
  if ((flavour == TFloatFlavour::Date || flavour == TFloatFlavour::DateTime) && !DecodeDateTime(*value))
    return TJsonToValueResult::Unchanged;
  aFloat.Set(aTarget, *value);
  return TJsonToValueResult::Stored;
}

// Fills a resizable array to the length of the source and a fixed one as far as both reach. It
// reports Stored even when single elements could not be read; those become zero.
TJsonToValueResult JsonToArray(TJsonPersist& aJsonPersist, const TJSONValue& aSource,
                               const TArrayInfo& aArray, void* aTarget) {
  if (!aSource.IsArray()) return TJsonToValueResult::Empty;
  const auto& source = static_cast<const TJSONArray&>(aSource);
  const TTypeInfo& elementType = aArray.ElementType();
  std::size_t count = source.Count();
  if (!aArray.Resize(aTarget, count)) {
    // A fixed array keeps its length: the elements there are are filled, the rest set to zero.
    count = std::min(count, aArray.Count(aTarget));
    // With five fixed elements and three in the source, count is 3 and elements 3 and 4 are set to
    // zero. With seven in the source, count is 5 and the last two are ignored.
    for (std::size_t i = count; i < aArray.Count(aTarget); ++i)
      SetZeroValue(elementType, aArray.ElementAddress(aTarget, i));
  }
  for (std::size_t i = 0; i < count; ++i) {
    void* element = aArray.ElementAddress(aTarget, i);
    // Unlike a record field, an element is set to zero for Unchanged as well as for Empty, so no
    // old content stays at its index. There is no field to pass on, hence the nullptr.
    if (JsonToValue(aJsonPersist, source.Items(i), elementType, element, nullptr) !=
        TJsonToValueResult::Stored)
      SetZeroValue(elementType, element);
  }
  return TJsonToValueResult::Stored;
}

TJsonToValueResult JsonToRecord(TJsonPersist& aJsonPersist, const TJSONValue* aSource,
                                const TRecordInfo& aRecord, void* aTarget,
                                const TFieldInfo* aFieldOrProperty) {
  // The interceptor is asked before the source is tested, so it also sees a missing source and
  // decides itself what that means.
  if (const TRecordInterceptorClass interceptorClass =
          aJsonPersist.FindRecordInterceptor(aRecord, aFieldOrProperty)) {
    const std::unique_ptr<TRecordInterceptor> interceptor = interceptorClass(aJsonPersist);
    return interceptor->JsonToRecord(aSource, aRecord, aFieldOrProperty, aTarget) ? TJsonToValueResult::Stored
                                                                                  : TJsonToValueResult::Empty;
  }
  if (aSource == nullptr || !aSource->IsObject()) return TJsonToValueResult::Empty;
  const auto& object = static_cast<const TJSONObject&>(*aSource);
  // Every described field starts from zero, those marked DoNotPersist included, so a member
  // missing from the JSON object does not keep its old content.
  SetZeroValue(aRecord, aTarget);
  for (const TFieldInfo& field : aRecord.Fields()) {
    if (FindAttribute<DoNotPersist>(field.Attributes)) continue;
    const Persist* persist = FindAttribute<Persist>(field.Attributes);
    // The same choice of name as in ValueToJson. Both have to change together, or written members
    // are no longer found on reading.
    const std::string& name = persist && !persist->Name().empty() ? persist->Name() : field.Name;
    const TJSONValue* member = object.GetValue(name);
    if (member == nullptr) continue;
    void* address = field.AddressIn(aTarget);
    // Empty sets the field to zero again. After Unchanged a plain field still holds the zero value
    // given to the whole record above.
    if (JsonToValue(aJsonPersist, member, *field.Type, address, &field) == TJsonToValueResult::Empty)
      SetZeroValue(*field.Type, address);
  }
  return TJsonToValueResult::Stored;
}

}  // namespace

// ---- dates ---------------------------------------------------------------------------------------------

std::string DateToJsonText(double aValue) {
  // Only the day counts; the time of day is not written. The day is the one DateTimeToJsonText names
  // (the whole part, a time rounded up to midnight counting as the next day).
  const std::optional<TDateTimeParts> parts = DecodeDateTime(aValue);
  // The empty text stands for a value that has no date; ValueToJson turns it into JSON null.
  if (!parts) return {};
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", parts->Year, parts->Month, parts->Day);
  return buffer;
}

std::string DateTimeToJsonText(double aValue) {
  const std::optional<TDateTimeParts> parts = DecodeDateTime(aValue);
  if (!parts) return {};
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", parts->Year, parts->Month, parts->Day);
  std::string text = buffer;
  // Midnight is written as the bare date, for example "2024-03-05", and JsonTextToDateTime accepts
  // that form. Other times follow after a space, with a colon also before the milliseconds:
  // "2024-03-05 07:08:09:250".
  if (parts->Hour != 0 || parts->Minute != 0 || parts->Second != 0 || parts->Millisecond != 0) {
    std::snprintf(buffer, sizeof buffer, " %s:%s:%s:%03d", TwoDigits(parts->Hour).c_str(),
                  TwoDigits(parts->Minute).c_str(), TwoDigits(parts->Second).c_str(), parts->Millisecond);
    text += buffer;
  }
  return text;
}

std::optional<double> JsonTextToDate(std::string_view aText) {
  std::string_view text = Trim(aText);
  const std::optional<double> date = ParseDatePart(text);
  // Text left after the day makes the whole value unreadable; blanks at the end were already
  // trimmed.
  if (!date || !text.empty()) return std::nullopt;
  return date;
}

std::optional<double> JsonTextToDateTime(std::string_view aText) {
  std::string_view text = Trim(aText);
  std::optional<double> date = ParseDatePart(text);
  if (!date) return std::nullopt;
  // The bare date is midnight of that day.
  if (text.empty()) return date;
  int hour = 0, minute = 0, second = 0;
  if (!Expect(text, ' ') || !ReadNumber(text, 2, hour) || !Expect(text, ':') || !ReadNumber(text, 2, minute))
    return std::nullopt;
  // The seconds are optional, so "07:08" reads with second 0. Once the second colon is there,
  // though, digits must follow it.
  if (Expect(text, ':') && !ReadNumber(text, 2, second)) return std::nullopt;
  // What follows the seconds (the milliseconds) is not read.
  const std::optional<double> time = EncodeDateTime(1899, 12, 30, hour, minute, second);
  if (!time) return std::nullopt;
  // Before 1899-12-30 the day number runs backwards while the time still counts forward from
  // midnight: 1899-12-29 06:00 is -1.25, not -0.75.
  return *date < 0 ? *date - *time : *date + *time;
}

// ---- zero values ------------------------------------------------------------------------------------------

void SetZeroValue(const TTypeInfo& aType, void* aTarget) {
  // Each cast below relies on Kind naming the descriptor's real class, and the target must be a
  // living object of the described type.
  switch (aType.Kind()) {
    case TTypeKind::tkInteger:
    case TTypeKind::tkInt64:
      static_cast<const TIntegerTypeInfo&>(aType).Set(aTarget, 0);
      break;
    case TTypeKind::tkFloat: {
      // A date that cannot be read is no date, not the first day of the calendar.
      const auto& floating = static_cast<const TFloatTypeInfo&>(aType);
      const bool dated =
          floating.Flavour() == TFloatFlavour::Date || floating.Flavour() == TFloatFlavour::DateTime;
      // Keeps a cleared date distinct from 0.0, which is the valid day 1899-12-30.
      floating.Set(aTarget, dated ? cEmptyDate : 0.0);
      break;
    }
    case TTypeKind::tkBoolean:
      *static_cast<bool*>(aTarget) = false;
      break;
    case TTypeKind::tkEnumeration:
      // Ordinal 0 is the first value of an enumeration that counts from zero.
      static_cast<const TEnumInfo&>(aType).Set(aTarget, 0);
      break;
    case TTypeKind::tkSet:
      static_cast<const TSetInfo&>(aType).Set(aTarget, {});
      break;
    case TTypeKind::tkString:
      static_cast<std::string*>(aTarget)->clear();
      break;
    case TTypeKind::tkChar:
      *static_cast<char*>(aTarget) = '\0';
      break;
    case TTypeKind::tkRecord:
      // TGUID is described without fields: its interceptor gives it its form.
      if (&aType == &TypeInfoOf<TGUID>()) {
        *static_cast<TGUID*>(aTarget) = TGUID{};
        break;
      }
      // Recurses through nested records, so dates deep inside also become cEmptyDate rather than
      // 0.0.
      for (const TFieldInfo& field : static_cast<const TRecordInfo&>(aType).Fields())
        SetZeroValue(*field.Type, field.AddressIn(aTarget));
      break;
    case TTypeKind::tkArray:
    case TTypeKind::tkDynArray: {
      const auto& array = static_cast<const TArrayInfo&>(aType);
      // An array that can be resized ends up empty. A fixed one refuses the resize, keeps its
      // length and has its elements set to zero.
      if (!array.Resize(aTarget, 0))
        for (std::size_t i = 0; i < array.Count(aTarget); ++i)
          SetZeroValue(array.ElementType(), array.ElementAddress(aTarget, i));
      break;
    }
    case TTypeKind::tkClass:
    case TTypeKind::tkObject:
    case TTypeKind::tkInterface:
      // Members of these kinds are left as they are; nothing is released or reset here.
      break;
  }
}

// ---- value to JSON
// ------------------------------------------------------------------------------------------

std::unique_ptr<TJSONValue> ValueToJson(TJsonPersist& aJsonPersist, const TTypeInfo& aType,
                                        const void* aValue, const TFieldInfo* aFieldOrProperty) {
  switch (aType.Kind()) {
    case TTypeKind::tkInteger:
    case TTypeKind::tkInt64: {
      const auto& integer = static_cast<const TIntegerTypeInfo&>(aType);
      // The unsigned maximum 18446744073709551615 arrives here as -1. A lower bound of 0 tells it
      // from a real negative number, and the cast restores it.
      const std::int64_t value = integer.Get(aValue);
      // Unsigned 64-bit values above the signed range come back negative from Get.
      if (value < 0 && integer.MinValue() == 0)
        return TJSONNumber::FromUInt64(static_cast<std::uint64_t>(value));
      return TJSONNumber::FromInt64(value);
    }
    case TTypeKind::tkFloat: {
      const auto& floating = static_cast<const TFloatTypeInfo&>(aType);
      const double value = floating.Get(aValue);
      // JSON has no form for NaN or an infinity, so they become null.
      if (!std::isfinite(value)) return std::make_unique<TJSONNull>();
      switch (floating.Flavour()) {
        case TFloatFlavour::Date: {
          std::string text = DateToJsonText(value);
          if (text.empty()) return std::make_unique<TJSONNull>();
          return std::make_unique<TJSONString>(std::move(text));
        }
        case TFloatFlavour::DateTime: {
          std::string text = DateTimeToJsonText(value);
          if (text.empty()) return std::make_unique<TJSONNull>();
          return std::make_unique<TJSONString>(std::move(text));
        }
        default:
          return TJSONNumber::FromDouble(value);
      }
    }
    case TTypeKind::tkBoolean:
      return std::make_unique<TJSONBool>(*static_cast<const bool*>(aValue));
    case TTypeKind::tkEnumeration: {
      const auto& enumeration = static_cast<const TEnumInfo&>(aType);
      // The name is written, not the ordinal, so stored data survives a reordering of the values.
      return std::make_unique<TJSONString>(enumeration.NameOf(enumeration.Get(aValue)));
    }
    case TTypeKind::tkSet:
      return SetToJson(static_cast<const TSetInfo&>(aType), aValue);
    case TTypeKind::tkString:
      return std::make_unique<TJSONString>(*static_cast<const std::string*>(aValue));
    case TTypeKind::tkChar:
      // One char gives a text of length 1, the only length JsonToValue takes back for this kind.
      return std::make_unique<TJSONString>(std::string(1, *static_cast<const char*>(aValue)));
    case TTypeKind::tkArray:
    case TTypeKind::tkDynArray: {
      const auto& array = static_cast<const TArrayInfo&>(aType);
      auto result = std::make_unique<TJSONArray>();
      // Recursion handles nested arrays and records; the nullptr says that no field describes an
      // element.
      for (std::size_t i = 0; i < array.Count(aValue); ++i)
        result->Add(ValueToJson(aJsonPersist, array.ElementType(), array.ElementAddress(aValue, i), nullptr));
      return result;
    }
    case TTypeKind::tkRecord: {
      const auto& record = static_cast<const TRecordInfo&>(aType);
      // An interceptor replaces the walk over the fields completely, attributes included.
      if (const TRecordInterceptorClass interceptorClass =
              aJsonPersist.FindRecordInterceptor(record, aFieldOrProperty)) {
        const std::unique_ptr<TRecordInterceptor> interceptor = interceptorClass(aJsonPersist);
        return interceptor->RecordToJson(aValue, record, aFieldOrProperty);
      }
      auto result = std::make_unique<TJSONObject>();
      for (const TFieldInfo& field : record.Fields()) {
        if (FindAttribute<DoNotPersist>(field.Attributes)) continue;
        const Persist* persist = FindAttribute<Persist>(field.Attributes);
        const std::string& name = persist && !persist->Name().empty() ? persist->Name() : field.Name;
        result->AddPair(name, ValueToJson(aJsonPersist, *field.Type, field.AddressIn(aValue), &field));
      }
      return result;
    }
    case TTypeKind::tkClass:
    case TTypeKind::tkObject:
    case TTypeKind::tkInterface:
      // These kinds have no value form here: the result is a null pointer, not a JSON null.
      return nullptr;
  }
  return nullptr;
}

// ---- JSON to value
// ------------------------------------------------------------------------------------------

TJsonToValueResult JsonToValue(TJsonPersist& aJsonPersist, const TJSONValue* aSource, const TTypeInfo& aType,
                               void* aTarget, const TFieldInfo* aFieldOrProperty) {
  // Records go first because their interceptors may accept a missing source, which the next test
  // would turn into Empty.
  if (aType.Kind() == TTypeKind::tkRecord)
    return JsonToRecord(aJsonPersist, aSource, static_cast<const TRecordInfo&>(aType), aTarget,
                        aFieldOrProperty);
  if (aSource == nullptr) return TJsonToValueResult::Empty;
  switch (aType.Kind()) {
    case TTypeKind::tkInteger:
    case TTypeKind::tkInt64: {
      if (!aSource->IsNumber()) return TJsonToValueResult::Empty;
      const auto& integer = static_cast<const TIntegerTypeInfo&>(aType);
      const auto& number = static_cast<const TJSONNumber&>(*aSource);
      // Only a type that reaches above INT64_MAX takes this path. The digits are read from the
      // number's text, since a value such as 18446744073709551615 fits neither int64 nor, exactly,
      // a double.
      if (integer.MinValue() == 0 && integer.MaxValue() > static_cast<std::uint64_t>(INT64_MAX)) {
        std::uint64_t unsignedValue = 0;
        const std::string& text = number.Text();
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), unsignedValue);
        // The whole text must be digits. Forms such as "1e3" or "-1" fall through to the general
        // path below.
        if (ec == std::errc() && ptr == text.data() + text.size())
          return integer.Set(aTarget, static_cast<std::int64_t>(unsignedValue))
                     ? TJsonToValueResult::Stored
                     : TJsonToValueResult::Unchanged;
      }
      // An integer member takes whole numbers only: 1.5 is no version and no count.
      const std::optional<double> exact = number.AsDouble();
      if (exact && std::trunc(*exact) != *exact) return TJsonToValueResult::Unchanged;
      // The value itself comes from AsInt64, because a double rounds whole numbers above 2^53; the
      // double served only to detect a fraction. Set then has the last word on the member's own
      // range.
      const std::optional<std::int64_t> value = number.AsInt64();
      if (!value || !integer.Set(aTarget, *value)) return TJsonToValueResult::Unchanged;
      return TJsonToValueResult::Stored;
    }
    case TTypeKind::tkFloat:
      return JsonToFloat(*aSource, static_cast<const TFloatTypeInfo&>(aType), aTarget);
    case TTypeKind::tkBoolean:
      // Numbers and texts are not converted: 1 or "true" is Empty for a boolean.
      if (!aSource->IsBoolean()) return TJsonToValueResult::Empty;
      *static_cast<bool*>(aTarget) = static_cast<const TJSONBool&>(*aSource).Value();
      return TJsonToValueResult::Stored;
    case TTypeKind::tkEnumeration:
      return JsonToEnumeration(aJsonPersist, *aSource, static_cast<const TEnumInfo&>(aType), aTarget);
    case TTypeKind::tkSet:
      return JsonToSet(aJsonPersist, *aSource, static_cast<const TSetInfo&>(aType), aTarget);
    case TTypeKind::tkString:
      if (!aSource->IsString()) return TJsonToValueResult::Empty;
      *static_cast<std::string*>(aTarget) = static_cast<const TJSONString&>(*aSource).Value();
      return TJsonToValueResult::Stored;
    case TTypeKind::tkChar: {
      if (!aSource->IsString()) return TJsonToValueResult::Empty;
      const std::string& text = static_cast<const TJSONString&>(*aSource).Value();
      // The length counts bytes, so a single character that takes several bytes in UTF-8 is
      // refused, like empty text.
      if (text.size() != 1) return TJsonToValueResult::Empty;
      *static_cast<char*>(aTarget) = text[0];
      return TJsonToValueResult::Stored;
    }
    case TTypeKind::tkArray:
    case TTypeKind::tkDynArray:
      return JsonToArray(aJsonPersist, *aSource, static_cast<const TArrayInfo&>(aType), aTarget);
    case TTypeKind::tkRecord:
    case TTypeKind::tkClass:
    case TTypeKind::tkObject:
    case TTypeKind::tkInterface:
      // Records were handled at the top and are listed only to keep the switch complete; the class
      // kinds are not read from a value here.
      return TJsonToValueResult::Unchanged;
  }
  return TJsonToValueResult::Unchanged;
}

// ---- GUIDs
// --------------------------------------------------------------------------------------------------

std::unique_ptr<TJSONValue> TGuidInterceptor::RecordToJson(const void* aRecord, const TTypeInfo& aType,
                                                           const TFieldInfo*) {
  // The descriptor is compared by address, which is what permits the cast below. A record of
  // another type gives null.
  if (&aType != &TypeInfoOf<TGUID>()) return std::make_unique<TJSONNull>();
  const auto& guid = *static_cast<const TGUID*>(aRecord);
  // The empty GUID is written as null. On reading, null makes JsonToRecord return false, and a
  // caller that zeroes on Empty gets the empty GUID back.
  if (guid.IsEmpty()) return std::make_unique<TJSONNull>();
  return std::make_unique<TJSONString>(GuidToString(guid));
}

// Makes a distinction the other conversions do not: a source that is no text returns false, but
// text that is no GUID throws, and the exception leaves JsonToValue too. The target is written
// only after the parse succeeded.
bool TGuidInterceptor::JsonToRecord(const TJSONValue* aSource, const TTypeInfo& aType, const TFieldInfo*,
                                    void* aTarget) {
  if (aSource == nullptr || !aSource->IsString() || &aType != &TypeInfoOf<TGUID>()) return false;
  const std::string& text = static_cast<const TJSONString&>(*aSource).Value();
  const std::optional<TGUID> guid = GuidFromString(text);
  if (!guid)
    throw EConvertError("'" + shared::ControlCharactersEscaped(text) + "' is not a valid GUID value");
  *static_cast<TGUID*>(aTarget) = *guid;
  return true;
}

}  // namespace persistence::xPersistence
