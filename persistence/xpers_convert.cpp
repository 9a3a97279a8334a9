// Value converters of the calculation-document persistence: typed values to nodes (writing) and nodes
// to typed values (loading). Loading never produces an invalid value: numbers are range-checked
// before they reach an integer or an enumeration, and a failed conversion leaves the target alone.
#include <cmath>
#include <limits>

#include "persistence/xpers.h"
#include "persistence/xpers_plain_double.h"

namespace persistence::xPers {
namespace {

constexpr char cUpperHex[] = "0123456789ABCDEF";

// Truncation toward zero into a 64-bit integer; false for NaN, infinity and values beyond the range.
bool TruncToInt64(double value, std::int64_t& result) {
  if (!std::isfinite(value)) return false;
  const double t = std::trunc(value);
  if (t < -9223372036854775808.0 || t >= 9223372036854775808.0) return false;
  result = static_cast<std::int64_t>(t);
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The description of double, asked for every float member written or read. Null only while the
// program's statics are made, when doubles simply take the general way.
const TTypeInfo* const cDoubleType = &TypeInfoOf<double>();

const TPersistValue_String* AsString(const TPersistValue* node) {
  return node ? node->As<TPersistValue_String>() : nullptr;
}

// A text that holds an integer (digits with an optional sign).
bool ParseIntegerText(std::string_view text, std::int64_t& value) {
  if (text.empty()) return false;
  std::size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
  if (i == text.size()) return false;
  for (std::size_t j = i; j < text.size(); ++j)
    if (text[j] < '0' || text[j] > '9') return false;
  return TruncToInt64(TPersist::TUtils::String_ToDouble(std::string(text), nullptr), value);
}

}  // namespace

// ---- writing ----

TPersistValuePtr TPersist::FromNull() {
  return NewNode<TPersistValue_Null>();
}
TPersistValuePtr TPersist::FromBoolean(bool aValue) {
  return NewNode<TPersistValue_Boolean>(aValue);
}
TPersistValuePtr TPersist::FromInteger(std::int64_t aValue) {
  return NewNode<TPersistValue_Number>(static_cast<double>(aValue));
}
TPersistValuePtr TPersist::FromColor(std::int32_t aValue) {
  // Red is the lowest byte.
  const auto v = static_cast<std::uint32_t>(aValue);
  std::string text = "#";
  for (int shift : {0, 8, 16}) {
    text += cUpperHex[(v >> (shift + 4)) & 0xF];
    text += cUpperHex[(v >> shift) & 0xF];
  }
  return FromString(std::move(text));
}
TPersistValuePtr TPersist::FromDouble(double aValue) {
  if (std::isinf(aValue)) {
    if (fOptions.PersistInfinityAsString) return FromString(aValue > 0 ? "Infinity" : "-Infinity");
    return FromNull();
  }
  if (std::isnan(aValue)) {
    if (fOptions.PersistNanAsString) return FromString("NaN");
    return FromNull();
  }
  return NewNode<TPersistValue_Number>(aValue);
}
TPersistValuePtr TPersist::FromFloat(double aValue, TFloatFlavour aFlavour) {
  switch (aFlavour) {
    case TFloatFlavour::Date:
      return FromString(TUtils::String_FromDate(aValue, this));
    case TFloatFlavour::Time:
      return FromString(TUtils::String_FromTime(aValue, this));
    case TFloatFlavour::DateTime:
      return FromString(TUtils::String_FromDateTime(aValue, this));
    default:
      return FromDouble(aValue);
  }
}
TPersistValuePtr TPersist::FromString(std::string_view aValue) {
  return NewNode<TPersistValue_String>(aValue);
}
TPersistValuePtr TPersist::FromEnumeration(std::int64_t aOrdinal, const TEnumInfo& aType) {
  // A value outside the enumeration (only reachable through a bad cast) is written as its number.
  if (!fOptions.PersistEnumAsString) return FromInteger(aOrdinal);
  if (!EnumerationMapsEmpty())
    if (std::string alias; TryGetAlias(aType, aOrdinal, alias)) return FromString(alias);
  // The declared names live as long as the description.
  if (aType.IsValid(aOrdinal)) return FromLastingString(aType.NameOf(aOrdinal));
  return FromInteger(aOrdinal);
}
TPersistValuePtr TPersist::FromSet(const std::vector<int>& aOrdinals, const TEnumInfo& aElementType,
                                   bool aEmptyAsEmptyText) {
  if (fOptions.PersistSetAsArray) {
    auto array = NewNode<TPersistValue_Array>();
    for (int ordinal : aOrdinals) array->Add_String(SetElementName(aElementType, ordinal));
    return array;
  }
  if (aOrdinals.empty()) return FromString(aEmptyAsEmptyText ? "" : "[]");
  std::string text = "[";
  for (int ordinal : aOrdinals) text += SetElementName(aElementType, ordinal) + ",";
  text.back() = ']';
  return FromString(std::move(text));
}
TPersistValuePtr TPersist::FromBytes(std::vector<std::uint8_t> aValue) {
  return NewNode<TPersistValue_Binary>(std::move(aValue));
}

TPersistValuePtr TPersist::FromValue(const void* aValue, const TTypeInfo& aType, const TFieldInfo* aField) {
  switch (aType.Kind()) {
    case TTypeKind::tkInteger:
    case TTypeKind::tkInt64: {
      const auto& type = static_cast<const TIntegerTypeInfo&>(aType);
      if (type.Flavour() == TIntegerFlavour::Color)
        return FromColor(static_cast<std::int32_t>(type.Get(aValue)));
      return FromInteger(type.Get(aValue));
    }
    case TTypeKind::tkChar:
      return FromString(std::string(1, *static_cast<const char*>(aValue)));
    case TTypeKind::tkString:
      return FromString(*static_cast<const std::string*>(aValue));
    case TTypeKind::tkBoolean:
      return FromBoolean(*static_cast<const bool*>(aValue));
    case TTypeKind::tkEnumeration: {
      const auto& type = static_cast<const TEnumInfo&>(aType);
      return FromEnumeration(type.Get(aValue), type);
    }
    case TTypeKind::tkFloat: {
      // Most members are plain doubles: straight to their rule, without asking the description.
      if (&aType == cDoubleType) return FromDouble(*static_cast<const double*>(aValue));
      const auto& type = static_cast<const TFloatTypeInfo&>(aType);
      const double value = type.Get(aValue);
      // The common case, a finite plain number, straight to its node.
      const TFloatFlavour flavour = type.Flavour();
      if ((flavour == TFloatFlavour::Double || flavour == TFloatFlavour::Single) && std::isfinite(value))
        return NewNode<TPersistValue_Number>(value);
      return FromFloat(value, flavour);
    }
    case TTypeKind::tkSet: {
      const auto& type = static_cast<const TSetInfo&>(aType);
      return FromSet(type.Get(aValue), type.ElementType());
    }
    case TTypeKind::tkArray:
    case TTypeKind::tkDynArray: {
      const auto& type = static_cast<const TArrayInfo&>(aType);
      auto array = NewNode<TPersistValue_Array>();
      const std::size_t count = type.Count(aValue);
      for (std::size_t i = 0; i < count; ++i) {
        Path_Push(i);
        array->Add_PersistValue(FromValue(type.ElementAddress(aValue, i), type.ElementType(), nullptr));
        Path_Pop();
      }
      return array;
    }
    case TTypeKind::tkRecord: {
      if (TRecordInterceptorClass interceptor =
              GetRecordInterceptorClass(&aType, aField ? &aField->Attributes : nullptr))
        return interceptor(*this)->FromRecord(aValue, aType, aField ? &aField->Attributes : nullptr);
      const auto& type = static_cast<const TRecordInfo&>(aType);
      auto object = NewNode<TPersistValue_Object>();
      for (const TFieldInfo& field : type.Fields()) {
        if (FindAttribute<DoNotPersist>(field.Attributes)) continue;
        TPersistValuePtr node = FromValue(field.AddressIn(aValue), *field.Type, &field);
        if (!node) continue;
        Path_Push(field.Name);
        object->Add_PersistValue(JsonName(field.Name, field.Attributes), std::move(node));
        Path_Pop();
      }
      return object;
    }
    default:
      if (fOptions.Diag_UnhandledFieldOrPropType)
        Diag_UnhandledFieldOrPropType("TPersist.FromValue", aType.Name(), aField ? &aField->Name : nullptr);
      return nullptr;
  }
}

TPersistValuePtr TPersist::FromValue_Property(TInstance aInstance, const TPropertyInfo& aProperty) {
  const TTypeInfo& type = *aProperty.Type;
  void* value = type.NewValue();
  if (!value) {
    if (fOptions.Diag_UnhandledFieldOrPropType)
      Diag_UnhandledFieldOrPropType("TPersist.FromValue_Property", type.QualifiedName(), &aProperty.Name);
    return nullptr;
  }
  struct TFree {
    const TTypeInfo& Type;
    void* Value;
    ~TFree() { Type.DeleteValue(Value); }
  } guard{type, value};
  aProperty.Get(aProperty.Access, aInstance.Self, value);
  if (type.Kind() == TTypeKind::tkSet) {
    const auto& setType = static_cast<const TSetInfo&>(type);
    return FromSet(setType.Get(value), setType.ElementType(), true);
  }
  if (type.Kind() == TTypeKind::tkObject || type.Kind() == TTypeKind::tkClass) {
    if (fOptions.Diag_UnhandledFieldOrPropType)
      Diag_UnhandledFieldOrPropType("TPersist.FromValue_Property", type.QualifiedName(), &aProperty.Name);
    return nullptr;
  }
  return FromValue(value, type, nullptr);
}

// ---- loading ----

bool TPersist::ToIntegerDirect(const TPersistValue* aSource, const TIntegerTypeInfo& aType,
                               std::int64_t& aValue) {
  if (!aSource) return false;
  if (aType.Flavour() == TIntegerFlavour::Color) {
    if (const auto* text = aSource->As<TPersistValue_String>()) {
      std::string_view s = text->Value();
      if (!s.empty() && s.front() == '#') s.remove_prefix(1);
      std::uint32_t colour = 0;
      bool ok = s.size() == 6;
      for (std::size_t i = 0; ok && i < 6; i += 2) {
        const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
        ok = hi >= 0 && lo >= 0;
        if (ok)
          colour |= static_cast<std::uint32_t>(hi * 16 + lo)
                    << (i * 4);  // red, green, blue from the lowest byte
      }
      if (!ok) throw EColorError("Ungültiger Farb-String");
      aValue = static_cast<std::int32_t>(colour);
      return true;
    }
  }
  return ToWholeNumber(aSource, aValue, "TPersist.ToIntegerDirect: null could not be converted to Integer");
}

bool TPersist::ToInt64Direct(const TPersistValue* aSource, std::int64_t& aValue) {
  if (!aSource) return false;
  return ToWholeNumber(aSource, aValue, "TPersist.ToInt64Direct: null could not be converted to Int64");
}

bool TPersist::ToWholeNumber(const TPersistValue* aSource, std::int64_t& aValue, const char* aNullMessage) {
  switch (aSource->Kind()) {
    case TPersistValueKind::pvkNumber: {
      const double value = static_cast<const TPersistValue_Number*>(aSource)->Value();
      // A checked load takes whole numbers only: 1.5 is no count.
      if (fChecked && std::trunc(value) != value) return false;
      return TruncToInt64(value, aValue);
    }
    case TPersistValueKind::pvkNull:
      if (fChecked) return false;
      if (fOptions.Diag_NumberConvertError) throw EConvertError(aNullMessage + Path_Print());
      aValue = 0;
      return true;
    case TPersistValueKind::pvkString:
      if (fOptions.AllowLoadFromUntyped)
        return TruncToInt64(
            TUtils::String_ToDouble(std::string(static_cast<const TPersistValue_String*>(aSource)->Value()),
                                    this),
            aValue);
      return false;
    default:
      return false;
  }
}

bool TPersist::ToFloatDirect(const TPersistValue* aSource, TFloatFlavour aFlavour, double& aValue) {
  if (!aSource) return false;
  const auto* text = aSource->As<TPersistValue_String>();
  if (text && aFlavour != TFloatFlavour::Double && aFlavour != TFloatFlavour::Single) {
    if (aFlavour == TFloatFlavour::Date)
      aValue = TUtils::String_ToDate(std::string(text->Value()), this);
    else if (aFlavour == TFloatFlavour::Time)
      aValue = TUtils::String_ToTime(std::string(text->Value()), this);
    else
      aValue = TUtils::String_ToDateTime(std::string(text->Value()), this);
    return true;
  }
  switch (aSource->Kind()) {
    case TPersistValueKind::pvkNumber:
      aValue = static_cast<const TPersistValue_Number*>(aSource)->Value();
      // The writer writes a non-finite value as null: a number beyond the doubles was never written.
      return !fChecked || std::isfinite(aValue);
    case TPersistValueKind::pvkNull:
      if (fChecked && fFiniteNumbers) return false;
      if (fOptions.Diag_NumberConvertError)
        throw EConvertError("TPersist.ToFloatDirect: null could not be converted to Double" + Path_Print());
      aValue = std::numeric_limits<double>::quiet_NaN();
      return true;
    case TPersistValueKind::pvkString:
      if (fOptions.PersistInfinityAsString && text->Value() == "Infinity") {
        aValue = std::numeric_limits<double>::infinity();
        return true;
      }
      if (fOptions.PersistInfinityAsString && text->Value() == "-Infinity") {
        aValue = -std::numeric_limits<double>::infinity();
        return true;
      }
      if (fOptions.PersistNanAsString && text->Value() == "NaN") {
        aValue = std::numeric_limits<double>::quiet_NaN();
        return true;
      }
      if (!fOptions.AllowLoadFromUntyped) return false;
      aValue = TUtils::String_ToDouble(std::string(text->Value()), this);
      return true;
    default:
      return false;
  }
}

bool TPersist::ToBooleanDirect(const TPersistValue* aSource, bool& aValue) {
  if (!aSource) return false;
  if (const auto* b = aSource->As<TPersistValue_Boolean>()) {
    aValue = b->Value();
    return true;
  }
  if (const auto* text = AsString(aSource); text && fOptions.AllowLoadFromUntyped) {
    aValue = TUtils::String_ToBoolean(text->Value());
    return true;
  }
  return false;
}

bool TPersist::ToStringDirect(const TPersistValue* aSource, std::string& aValue) {
  const auto* text = AsString(aSource);
  if (!text) return false;
  aValue = text->Value();
  return true;
}

bool TPersist::ToEnumerationDirect(const TPersistValue* aSource, const TEnumInfo& aType,
                                   std::int64_t& aValue) {
  if (!aSource) return false;
  if (!EnumerationMapsEmpty() && TryToMappedEnumeration(aSource, aType, aValue)) return true;
  std::int64_t ordinal = -1;
  const auto* text = AsString(aSource);
  if (const auto* number = aSource->As<TPersistValue_Number>()) {
    // The writer writes names: a checked load takes no ordinal (0.5 would be the first value).
    if (fChecked) return false;
    if (!TruncToInt64(number->Value(), ordinal)) ordinal = -1;
  } else if (text && fOptions.AllowLoadFromUntyped && ParseIntegerText(text->Value(), ordinal)) {
  } else if (text) {
    ordinal = aType.OrdinalOf(text->Value());
    if (ordinal < 0) ordinal = aType.OrdinalOfAlias(text->Value());
  } else {
    return false;
  }
  // Out of range on either side: a loaded enumeration is always one of its declared values.
  if (!aType.IsValid(ordinal)) {
    if (fOptions.Diag_EnumConvertError)
      throw EConvertError("TPersist.ToEnumerationDirect: Invalid value " + std::to_string(ordinal) + " for " +
                          aType.Name() + Path_Print());
    return false;
  }
  aValue = ordinal;
  return true;
}

bool TPersist::ToSetElements(const TPersistValue* aSource, const TEnumInfo& aElementType,
                             const std::string& aSetName, bool aAllowBigSets, std::vector<int>& aElementsInt,
                             std::vector<std::string>& aElementsString) {
  aElementsInt.clear();
  aElementsString.clear();
  if (!aSource) return false;
  std::vector<std::string> names;
  if (const auto* text = AsString(aSource)) {
    std::string_view s = text->Value();
    if (s.size() >= 2 && s.front() == '[' && s.back() == ']') s = s.substr(1, s.size() - 2);
    if (!s.empty()) {
      while (true) {
        const std::size_t comma = s.find(',');
        names.emplace_back(s.substr(0, comma));
        if (comma == std::string_view::npos) break;
        s.remove_prefix(comma + 1);
      }
    }
  } else if (const auto* array = aSource->As<TPersistValue_Array>()) {
    for (const auto& element : *array) {
      const auto* name = element->As<TPersistValue_String>();
      names.emplace_back(name ? name->Value() : std::string_view());
    }
  } else if (const auto* object = aSource->As<TPersistValue_Object>();
             object && fOptions.AllowLoadFromUntyped) {
    for (const auto& member : *object) {
      const auto* name = member.Value->As<TPersistValue_String>();
      names.emplace_back(name ? name->Value() : std::string_view());
    }
  } else {
    return false;
  }
  const bool mapped = !EnumerationMapsEmpty();
  for (std::string& name : names) {
    if (std::string current; mapped && TryGetNameForSet(aElementType, name, current)) name = current;
    int ordinal = aElementType.OrdinalOf(name);
    if (ordinal < 0) ordinal = aElementType.OrdinalOfAlias(name);
    if (ordinal < 0) {
      if (fOptions.Diag_EnumConvertError)
        throw EConvertError("TPersist.ToSetInternal: Invalid value -1 for " + aSetName + Path_Print());
      if (fChecked) return false;
      continue;
    }
    if (ordinal >= 32 && !aAllowBigSets) {
      if (fOptions.Diag_EnumConvertError)
        throw EConvertError("TPersist.ToSetInternal: Value " + std::to_string(ordinal) + " for " + aSetName +
                            " is >= 32, not supported in sets" + Path_Print());
      continue;
    }
    aElementsInt.push_back(ordinal);
    aElementsString.push_back(aElementType.NameOf(ordinal));
  }
  return true;
}

bool TPersist::ToSetDirect(const TPersistValue* aSource, const TSetInfo& aType, std::vector<int>& aValue) {
  // Our set types hold every value of their enumeration; refusing values from 32 up (as a 32-bit set
  // would) would drop members of the larger catalogue sets on every round trip.
  std::vector<std::string> names;
  return ToSetElements(aSource, aType.ElementType(), aType.Name(), true, aValue, names);
}

bool TPersist::TryToArray(const TPersistValue* aSource, const TArrayInfo& aType, void* aValue) {
  if (!aSource) return false;
  std::vector<TPersistValue*> elements;
  if (const auto* array = aSource->As<TPersistValue_Array>())
    elements = array->GetAll_Value();
  else if (const auto* object = aSource->As<TPersistValue_Object>(); object && fOptions.AllowLoadFromUntyped)
    elements = object->GetAll_Value(true);
  else
    return false;
  aType.ResetValue(aValue);
  if (aType.Kind() == TTypeKind::tkDynArray) aType.Resize(aValue, elements.size());
  const std::size_t count = std::min(elements.size(), aType.Count(aValue));
  for (std::size_t i = 0; i < count; ++i) {
    Path_Push(i);
    void* element = aType.ElementAddress(aValue, i);
    if (!TryToValue(elements[i], aType.ElementType(), element, nullptr)) {
      if (fChecked) Checked_Unreadable(elements[i]);
      aType.ElementType().ResetValue(element);
    }
    Path_Pop();
  }
  return true;
}

bool TPersist::TryToRecord(const TPersistValue* aSource, const TRecordInfo& aType, void* aValue,
                           const TAttributes* aMemberAttributes) {
  if (TRecordInterceptorClass interceptor = GetRecordInterceptorClass(&aType, aMemberAttributes))
    return interceptor(*this)->ToRecord(aSource, aType, aValue, aMemberAttributes);
  const auto* object = aSource ? aSource->As<TPersistValue_Object>() : nullptr;
  if (!object) return false;
  aType.ResetValue(aValue);
  std::vector<std::string> unused;
  std::vector<std::string>* unusedList = fOptions.Validation_NoUnusedData ? &unused : nullptr;
  object->GetKeysForValidation(nullptr, unusedList);
  std::size_t read = 0;
  for (const TFieldInfo& field : aType.Fields()) {
    if (FindAttribute<DoNotPersist>(field.Attributes)) continue;
    std::string convertedName;
    const std::string& name = JsonName(field.Name, field.Attributes, convertedName);
    if (unusedList) std::erase(unused, name);
    Path_Push(field.Name);
    const TPersistValue* member = object->Get_Value(name);
    const bool converted =
        TryToValue(member, *field.Type, field.AddressIn(aValue), &field, &field.Attributes);
    if (fChecked && member && !converted) Checked_Unreadable(member);
    if (fChecked && !member) Checked_Absent();
    read += member ? 1 : 0;
    if (!converted && fOptions.Validation_AllFieldsOrPropsRequired)
      Validation_RequiredFieldOrPropMissing(nullptr, &name, &field.Name, &field.Attributes);
    Path_Pop();
  }
  if (fChecked && object->Count() != read) Checked_RecordMembers(*object, read, aType);
  if (unusedList && !unused.empty()) Validation_UnusedData(unused, nullptr);
  return true;
}

bool TPersist::TryToValue(const TPersistValue* aSource, const TTypeInfo& aType, void* aValue,
                          const TFieldInfo* aField, const TAttributes* aMemberAttributes) {
  if (!aMemberAttributes && aField) aMemberAttributes = &aField->Attributes;
  switch (aType.Kind()) {
    case TTypeKind::tkInteger:
    case TTypeKind::tkInt64: {
      const auto& type = static_cast<const TIntegerTypeInfo&>(aType);
      std::int64_t v = 0;
      const bool ok =
          aType.Kind() == TTypeKind::tkInt64 ? ToInt64Direct(aSource, v) : ToIntegerDirect(aSource, type, v);
      return ok && type.Set(aValue, v);
    }
    case TTypeKind::tkChar: {
      std::string text;
      if (!ToStringDirect(aSource, text) || text.size() != 1) return false;
      *static_cast<char*>(aValue) = text[0];
      return true;
    }
    case TTypeKind::tkString:
      return ToStringDirect(aSource, *static_cast<std::string*>(aValue));
    case TTypeKind::tkBoolean:
      return ToBooleanDirect(aSource, *static_cast<bool*>(aValue));
    case TTypeKind::tkEnumeration: {
      const auto& type = static_cast<const TEnumInfo&>(aType);
      std::int64_t ordinal = 0;
      return ToEnumerationDirect(aSource, type, ordinal) && type.Set(aValue, ordinal);
    }
    case TTypeKind::tkFloat: {
      // A double from a number node: what ToFloatDirect and the description's Set would do.
      if (&aType == cDoubleType && aSource && aSource->Kind() == TPersistValueKind::pvkNumber)
        return ReadPlainDouble(*static_cast<const TPersistValue_Number*>(aSource), fChecked,
                               *static_cast<double*>(aValue));
      const auto& type = static_cast<const TFloatTypeInfo&>(aType);
      double v = 0;
      if (!ToFloatDirect(aSource, type.Flavour(), v)) return false;
      type.Set(aValue, v);
      return true;
    }
    case TTypeKind::tkSet: {
      const auto& type = static_cast<const TSetInfo&>(aType);
      std::vector<int> ordinals;
      if (!ToSetDirect(aSource, type, ordinals)) return false;
      type.Set(aValue, ordinals);
      return true;
    }
    case TTypeKind::tkArray:
    case TTypeKind::tkDynArray:
      return TryToArray(aSource, static_cast<const TArrayInfo&>(aType), aValue);
    case TTypeKind::tkRecord:
      return TryToRecord(aSource, static_cast<const TRecordInfo&>(aType), aValue, aMemberAttributes);
    default:
      if (fOptions.Diag_UnhandledFieldOrPropType)
        Diag_UnhandledFieldOrPropType("TPersist.TryToValue", aType.QualifiedName(),
                                      aField ? &aField->Name : nullptr);
      return false;
  }
}

// ---- objects ----

TInstance TPersist::CreateInstance(const TClassInfo* aInstanceType) {
  if (!aInstanceType) return {};
  if (fOptions.Diag_SuspiciousConstructorChain) Diag_CheckConstructorChain(*aInstanceType);
  TInstance created = aInstanceType->Create();
  if (!created && fOptions.Diag_NoDefaultConstructor)
    throw ENoDefaultConstructor("xPersistence: No default constructor found for " +
                                aInstanceType->QualifiedName() + Path_Print());
  return created;
}

}  // namespace persistence::xPers
