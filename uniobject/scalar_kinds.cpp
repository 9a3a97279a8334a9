#include "uniobject/scalar_kinds.h"

#include <cmath>
#include <typeinfo>

#include "foundation/number_format.h"
#include "uniobject/uni_dialogs.h"
#include "uniobject/uni_stream.h"
#include "uniobject/uni_text.h"
#include "uniobject/uniobject_error.h"

namespace uniobject {

namespace {

template <class Target, class Source>
const Target& SameClass(const Source& aSource) {
  return dynamic_cast<const Target&>(aSource);  // std::bad_cast for another class
}

void WriteText(TUniStreamWriter& aStream, const TTextValue& aText, int aVersion) {
  aStream.WriteString(aText.FValue, aVersion);
  aStream.WriteInt16(aText.FViewHeight);
}

void ReadText(TUniStreamReader& aStream, TTextValue& aText, int aVersion) {
  aText.FValue = aStream.ReadString(aVersion);
  aText.FViewHeight = aVersion >= 11 ? aStream.ReadInt16() : -1;
}

void WriteLink(TUniStreamWriter& aStream, const TLinkValue& aLink) {
  aStream.WriteUInt8(aLink.FLinkTyp);
  aStream.WriteInt32(aLink.FDocumentID);
  aStream.WriteInt32(aLink.FDocumentID2);
}

void ReadLink(TUniStreamReader& aStream, TLinkValue& aLink, int aVersion) {
  aLink = {};
  if (aVersion >= 6) {
    aLink.FLinkTyp = aStream.ReadUInt8();
    aLink.FDocumentID = aStream.ReadInt32();
  }
  if (aVersion >= 7) aLink.FDocumentID2 = aStream.ReadInt32();
}

// The first aCount UTF-16 code units of aText.
std::string CutToCharCount(const std::string& aText, std::int32_t aCount) {
  const std::u16string units = Utf8ToUtf16(aText);
  if (aCount < 0 || units.size() <= static_cast<std::size_t>(aCount)) return aText;
  return Utf16ToUtf8(units.substr(0, static_cast<std::size_t>(aCount)));
}

void WriteNumber(TUniStreamWriter& aStream, std::uint8_t aValue) {
  aStream.WriteUInt8(aValue);
}
void WriteNumber(TUniStreamWriter& aStream, std::int16_t aValue) {
  aStream.WriteInt16(aValue);
}
void WriteNumber(TUniStreamWriter& aStream, std::int32_t aValue) {
  aStream.WriteInt32(aValue);
}
void WriteNumber(TUniStreamWriter& aStream, std::uint32_t aValue) {
  aStream.WriteUInt32(aValue);
}
void WriteNumber(TUniStreamWriter& aStream, std::int64_t aValue) {
  aStream.WriteInt64(aValue);
}
void WriteNumber(TUniStreamWriter& aStream, float aValue) {
  aStream.WriteSingle(aValue);
}
void WriteNumber(TUniStreamWriter& aStream, double aValue) {
  aStream.WriteDouble(aValue);
}

template <class Value>
Value ReadNumber(TUniStreamReader& aStream) {
  if constexpr (std::is_same_v<Value, std::uint8_t>)
    return aStream.ReadUInt8();
  else if constexpr (std::is_same_v<Value, std::int16_t>)
    return aStream.ReadInt16();
  else if constexpr (std::is_same_v<Value, std::int32_t>)
    return aStream.ReadInt32();
  else if constexpr (std::is_same_v<Value, std::uint32_t>)
    return aStream.ReadUInt32();
  else if constexpr (std::is_same_v<Value, std::int64_t>)
    return aStream.ReadInt64();
  else if constexpr (std::is_same_v<Value, float>)
    return aStream.ReadSingle();
  else
    return aStream.ReadDouble();
}

template <TPropertyKind Kind>
std::string NumberText(typename TNumberKind<Kind>::Value aValue) {
  using Value = typename TNumberKind<Kind>::Value;
  if constexpr (Kind == TPropertyKind::pkDate || Kind == TPropertyKind::pkTime ||
                Kind == TPropertyKind::pkDateTime)
    return FormatValueByTypeCode(TNumberKind<Kind>::cTypeCode, aValue);
  else if constexpr (std::is_integral_v<Value> && Kind != TPropertyKind::pkMoney)
    return std::to_string(aValue);
  else
    return foundation::FloatToStr(NumberAsDouble<Kind>(aValue));
}

template <TPropertyKind Kind>
typename TNumberKind<Kind>::Value InitialNumber() {
  if constexpr (Kind == TPropertyKind::pkDate) {
    return std::floor(NowAsDateTime());
  } else if constexpr (Kind == TPropertyKind::pkTime) {
    double now = NowAsDateTime();
    TruncTimeToSeconds(now);
    return now;
  } else if constexpr (Kind == TPropertyKind::pkDateTime) {
    double now = NowAsDateTime();
    TruncDateTimeToSeconds(now);
    return now;
  } else {
    return {};
  }
}

bool RangeAllows(int aTypeCode, double aValue, double aMin, double aMax) {
  return CheckMinValue(aTypeCode, aValue, aMin) && CheckMaxValue(aTypeCode, aValue, aMax);
}

void ShowValueError(const char* aMsg) {
  if (UniListSettings().FShowValueMessages) UniListMessageDlg(aMsg);
}

// The stored value a number becomes in a kind, when the kind can hold it: the representability tests
// of the integer and real access (money: the nearest count of 1/10000, ties to even).
template <TPropertyKind Kind>
std::optional<typename TNumberKind<Kind>::Value> Representable(double aValue) {
  using Value = typename TNumberKind<Kind>::Value;
  using enum TPropertyKind;
  if (!std::isfinite(aValue)) return std::nullopt;
  // Every range is checked on the double: converting a number the integer type cannot hold is undefined.
  if constexpr (Kind == pkByte) {
    if (aValue != std::trunc(aValue) || aValue < 0.0 || aValue > 255.0) return std::nullopt;
  } else if constexpr (Kind == pkSmallInt) {
    if (aValue != std::trunc(aValue) || aValue < -32768.0 || aValue > 32767.0) return std::nullopt;
  } else if constexpr (Kind == pkLongInt) {
    if (aValue != std::trunc(aValue) || aValue < -2147483648.0 || aValue > 2147483647.0) return std::nullopt;
  } else if constexpr (Kind == pkSingle) {
    if (!IsSingleValue(aValue)) return std::nullopt;
  } else if constexpr (Kind == pkMoney) {
    if (!IsCurrencyValue(aValue)) return std::nullopt;
    // The largest currency value rounds, as a double, past the largest count (2^63 - 1).
    const double count = std::nearbyint(aValue * 10000.0);
    if (count < -9223372036854775808.0 || count >= 9223372036854775808.0) return std::nullopt;
    return static_cast<Value>(count);
  } else if constexpr (Kind != pkDouble) {
    return std::nullopt;  // dates, times and cardinals have no integer or real access
  }
  return static_cast<Value>(aValue);
}

template <TPropertyKind Kind>
bool StoredEquals(typename TNumberKind<Kind>::Value aStored, double aValue) {
  if constexpr (Kind == TPropertyKind::pkMoney)
    return static_cast<double>(aStored) == aValue * 10000.0;
  else
    return static_cast<double>(aStored) == aValue;
}

// --- the values a source offers to AssignValue ---

const TTextValue* TextOf(const TCustomPropertyObject& aSource) {
  if (const auto* item = dynamic_cast<const TPr_Text*>(&aSource)) return &item->TextValue();
  if (const auto* item = dynamic_cast<const TPr_Text_Short*>(&aSource)) return &item->TextValue();
  return nullptr;
}

const TLinkValue* LinkOf(const TCustomPropertyObject& aSource) {
  if (const auto* item = dynamic_cast<const TPr_Link*>(&aSource)) return &item->Link();
  if (const auto* item = dynamic_cast<const TPr_Link_Short*>(&aSource)) return &item->Link();
  return nullptr;
}

template <TPropertyKind Kind>
std::optional<typename TNumberKind<Kind>::Value> NumberOf(const TCustomPropertyObject& aSource) {
  if (const auto* item = dynamic_cast<const TPr_Number<Kind>*>(&aSource)) return item->GetValue();
  if (const auto* item = dynamic_cast<const TPr_Number_Short<Kind>*>(&aSource)) return item->GetValue();
  return std::nullopt;
}

// GetValueAsInteger of the integer kinds.
std::optional<long long> IntegerOf(const TCustomPropertyObject& aSource) {
  using enum TPropertyKind;
  if (auto value = NumberOf<pkByte>(aSource)) return *value;
  if (auto value = NumberOf<pkSmallInt>(aSource)) return *value;
  if (auto value = NumberOf<pkLongInt>(aSource)) return *value;
  return std::nullopt;
}

// GetValueAsDouble of the real kinds, or an integer kind's value.
std::optional<double> RealOf(const TCustomPropertyObject& aSource) {
  using enum TPropertyKind;
  if (auto value = NumberOf<pkSingle>(aSource)) return static_cast<double>(*value);
  if (auto value = NumberOf<pkDouble>(aSource)) return *value;
  if (auto value = NumberOf<pkMoney>(aSource)) return NumberAsDouble<pkMoney>(*value);
  if (auto value = IntegerOf(aSource)) return static_cast<double>(*value);
  return std::nullopt;
}

// What a date, time or date-time takes: a date the whole days of a date-time (toward zero), a time
// its fraction, a date-time any of the three unchanged.
template <TPropertyKind Kind>
std::optional<double> MomentOf(const TCustomPropertyObject& aSource) {
  using enum TPropertyKind;
  if (auto own = NumberOf<Kind>(aSource)) return *own;
  const auto dateTime = NumberOf<pkDateTime>(aSource);
  if constexpr (Kind == pkDate) {
    if (dateTime) return std::trunc(*dateTime);
  } else if constexpr (Kind == pkTime) {
    if (dateTime) return *dateTime - std::trunc(*dateTime);
  } else if constexpr (Kind == pkDateTime) {
    if (dateTime) return *dateTime;
    if (auto date = NumberOf<pkDate>(aSource)) return *date;
    if (auto time = NumberOf<pkTime>(aSource)) return *time;
  }
  return std::nullopt;
}

std::optional<bool> BooleanOf(const TCustomPropertyObject& aSource) {
  if (const auto* item = dynamic_cast<const TPr_Boolean*>(&aSource)) return item->Value_Boolean();
  if (const auto* item = dynamic_cast<const TPr_Condition*>(&aSource)) return item->Value_Condition();
  if (const auto* item = dynamic_cast<const TPr_Boolean_Short*>(&aSource)) return item->Value_Boolean();
  return std::nullopt;
}

// The value transfer shared by the long and short number kinds, through aTarget's own setters.
template <TPropertyKind Kind, class Target>
bool AssignNumberValue(Target& aTarget, const TCustomPropertyObject& aSource) {
  using enum TPropertyKind;
  if constexpr (Kind == pkByte || Kind == pkSmallInt || Kind == pkLongInt) {
    const auto value = IntegerOf(aSource);
    if (value) aTarget.SetValueWithInteger(*value);
    return value.has_value();
  } else if constexpr (Kind == pkSingle || Kind == pkDouble || Kind == pkMoney) {
    const auto value = RealOf(aSource);
    if (value) aTarget.SetValueWithDouble(*value);
    return value.has_value();
  } else if constexpr (Kind == pkDate || Kind == pkTime || Kind == pkDateTime) {
    const auto value = MomentOf<Kind>(aSource);
    if (value) aTarget.SetValue(*value);
    return value.has_value();
  } else {
    return false;  // cardinals take no value from another property
  }
}

// The current moment a short date, time or date-time defaults to, clamped to aSource's range.
template <TPropertyKind Kind>
double CurrentMomentFor(const TPr_Number<Kind>& aSource) {
  double moment = NowAsDateTime();
  const int typ = Kind == TPropertyKind::pkDate   ? 1
                  : Kind == TPropertyKind::pkTime ? 2
                                                  : aSource.DateTimeTyp();
  if (typ == 1)
    moment = std::floor(moment);
  else if (typ == 2)
    moment -= std::floor(moment);
  else
    TruncDateTimeToSeconds(moment);
  if (moment > aSource.MaxValue())
    moment = aSource.MaxValue();
  else if (moment < aSource.MinValue())
    moment = aSource.MinValue();
  if constexpr (Kind == TPropertyKind::pkTime) TruncTimeToSeconds(moment);
  return moment;
}

}  // namespace

// --- text kinds ---

bool TPr_Text::AssignValue(const TCustomPropertyObject& aSource) {
  const TTextValue* text = TextOf(aSource);
  if (text) SetValue_Text(text->FValue);
  return text != nullptr;
}

void TPr_Text::Assign(const TPropertyObject& aSource) {
  const auto& source = SameClass<TPr_Text>(aSource);
  TPropertyObject::Assign(source);
  FText = source.FText;
}

void TPr_Text::WritePayload(TUniStreamWriter& aStream, int aVersion) const {
  WriteText(aStream, FText, aVersion);
}
void TPr_Text::ReadPayload(TUniStreamReader& aStream, int aVersion) {
  ReadText(aStream, FText, aVersion);
}

TPr_CharN::TPr_CharN(std::int32_t aID, const std::string& aName, TUniversalObject* aParentObject,
                     TPropertyKind aKind)
    : TPr_Text(aID, aName, aParentObject, aKind),
      FCharCount(PropertyKindCharCount(static_cast<int>(aKind))) {}

void TPr_CharN::SetMaxCharCount(std::int32_t aValue) {
  if (aValue <= 0) return;
  FCharCount = aValue;
  SetStatus_Changed(true);
  SetValue_CharN(FText.FValue);
}

void TPr_CharN::SetValue_CharN(const std::string& aValue) {
  SetValue_Text(CutToCharCount(aValue, FCharCount));
}

bool TPr_CharN::AssignValue(const TCustomPropertyObject& aSource) {
  const TTextValue* text = TextOf(aSource);
  if (text) SetValue_CharN(text->FValue);
  return text != nullptr;
}

void TPr_CharN::Assign(const TPropertyObject& aSource) {
  const auto& source = SameClass<TPr_CharN>(aSource);
  TPr_Text::Assign(source);
  FCharCount = source.FCharCount;
}

void TPr_CharN::WritePayload(TUniStreamWriter& aStream, int aVersion) const {
  TPr_Text::WritePayload(aStream, aVersion);
  if (aVersion >= 16) aStream.WriteInt32(FCharCount);
}

void TPr_CharN::ReadPayload(TUniStreamReader& aStream, int aVersion) {
  TPr_Text::ReadPayload(aStream, aVersion);
  if (aVersion >= 16) FCharCount = aStream.ReadInt32();
}

bool TPr_Link::AssignValue(const TCustomPropertyObject& aSource) {
  const TLinkValue* link = LinkOf(aSource);
  if (!link) return false;
  FText.FValue = TextOf(aSource)->FValue;
  FLink = *link;
  return true;
}

void TPr_Link::Assign(const TPropertyObject& aSource) {
  const auto& source = SameClass<TPr_Link>(aSource);
  TPr_Text::Assign(source);
  FLink = source.FLink;
}

void TPr_Link::WritePayload(TUniStreamWriter& aStream, int aVersion) const {
  TPr_Text::WritePayload(aStream, aVersion);
  WriteLink(aStream, FLink);
}

void TPr_Link::ReadPayload(TUniStreamReader& aStream, int aVersion) {
  TPr_Text::ReadPayload(aStream, aVersion);
  ReadLink(aStream, FLink, aVersion);
}

// --- long numbers ---

template <TPropertyKind Kind>
TPr_Number<Kind>::TPr_Number(std::int32_t aID, const std::string& aName, TUniversalObject* aParentObject)
    : TPr_CustomNum(aID, aName, aParentObject, Kind), FValue(InitialNumber<Kind>()) {}

template <TPropertyKind Kind>
bool TPr_Number<Kind>::SetValue(Value aValue) {
  const bool checked = Kind != TPropertyKind::pkDateTime || FDateTimeTyp == 4;
  if (checked && !RangeAllows(TypeCode(), NumberAsDouble<Kind>(aValue), NumberAsDouble<Kind>(FMinValue),
                              NumberAsDouble<Kind>(FMaxValue)))
    return false;
  FValue = aValue;
  SetStatus_Changed(true);
  return true;
}

template <TPropertyKind Kind>
bool TPr_Number<Kind>::SetAllValues(Value aValue, Value aMin, Value aMax) {
  if (aMax < aMin) {
    ShowValueError("Der neue Maximalwert ist kleiner als der neue Minimalwert!");
    return false;
  }
  if (!RangeAllows(TypeCode(), NumberAsDouble<Kind>(aValue), NumberAsDouble<Kind>(aMin),
                   NumberAsDouble<Kind>(aMax)))
    return false;
  FValue = aValue;
  FMinValue = aMin;
  FMaxValue = aMax;
  SetStatus_Changed(true);
  return true;
}

template <TPropertyKind Kind>
bool TPr_Number<Kind>::SetMinValue(Value aValue) {
  if (NumberAsDouble<Kind>(aValue) > NumberAsDouble<Kind>(FValue)) {
    ShowValueError(
        "Der neue Minimalwert ist größer als der aktuelle Wert. Bitte ändern Sie zuerst den aktuellen Wert, "
        "bevor "
        "der Minimalwert auf den gewünschten Wert gesetzt werden kann.");
    return false;
  }
  FMinValue = aValue;
  SetStatus_Changed(true);
  return true;
}

template <TPropertyKind Kind>
bool TPr_Number<Kind>::SetMaxValue(Value aValue) {
  if (NumberAsDouble<Kind>(aValue) < NumberAsDouble<Kind>(FValue)) {
    ShowValueError(
        "Der neue Maximalwert ist kleiner als der aktuelle Wert. Bitte ändern Sie zuerst den aktuellen Wert, "
        "bevor "
        "der Minimalwert auf den gewünschten Wert gesetzt werden kann.");
    return false;
  }
  FMaxValue = aValue;
  SetStatus_Changed(true);
  return true;
}

template <TPropertyKind Kind>
bool TPr_Number<Kind>::SetValueWithInteger(long long aValue) {
  return SetValueWithDouble(static_cast<double>(aValue));
}

template <TPropertyKind Kind>
bool TPr_Number<Kind>::SetValueWithDouble(double aValue) {
  const auto stored = Representable<Kind>(aValue);
  return stored && SetValue(*stored) && StoredEquals<Kind>(FValue, aValue);
}

template <TPropertyKind Kind>
bool TPr_Number<Kind>::SetMinValueWithDouble(double aValue) {
  const auto stored = Representable<Kind>(aValue);
  return stored && SetMinValue(*stored) && StoredEquals<Kind>(FMinValue, aValue);
}

template <TPropertyKind Kind>
bool TPr_Number<Kind>::SetMaxValueWithDouble(double aValue) {
  const auto stored = Representable<Kind>(aValue);
  return stored && SetMaxValue(*stored) && StoredEquals<Kind>(FMaxValue, aValue);
}

template <TPropertyKind Kind>
bool TPr_Number<Kind>::SetAllValuesWithDouble(double aValue, double aMin, double aMax) {
  const auto value = Representable<Kind>(aValue), min = Representable<Kind>(aMin),
             max = Representable<Kind>(aMax);
  return value && min && max && SetAllValues(*value, *min, *max);
}

template <TPropertyKind Kind>
void TPr_Number<Kind>::SetDateTimeTyp(std::uint8_t aValue) {
  if constexpr (Kind == TPropertyKind::pkDateTime) {
    if (aValue == 4 && FDateTimeTyp == 0) {
      FValue = 0.0;
      FMinValue = 0.0;
      FMaxValue = 50000.0;
      SetUnitDefID(4);
    }
  }
  FDateTimeTyp = aValue;
}

template <TPropertyKind Kind>
bool TPr_Number<Kind>::AssignValue(const TCustomPropertyObject& aSource) {
  return AssignNumberValue<Kind>(*this, aSource);
}

template <TPropertyKind Kind>
void TPr_Number<Kind>::Assign(const TPropertyObject& aSource) {
  const auto& source = SameClass<TPr_Number<Kind>>(aSource);
  TPropertyObject::Assign(source);
  FDateTimeTyp = source.FDateTimeTyp;
  // Through the all-values rule: a source whose three values fail it leaves the own three.
  const std::uint8_t status = StatusDef();
  SetAllValues(source.FValue, source.FMinValue, source.FMaxValue);
  SetStatus_Changed(GetByteBit(status, psbStatus_Changed));
  FUnitDefID = source.FUnitDefID;
  FFormatDef = source.FFormatDef;
}

template <TPropertyKind Kind>
std::string TPr_Number<Kind>::ValueText() const {
  return NumberText<Kind>(FValue);
}

template <TPropertyKind Kind>
void TPr_Number<Kind>::WritePayload(TUniStreamWriter& aStream, int) const {
  aStream.WriteInt32(FUnitDefID);
  aStream.WriteInt32(FFormatDef);
  WriteNumber(aStream, FValue);
  WriteNumber(aStream, FMinValue);
  WriteNumber(aStream, FMaxValue);
  if constexpr (Kind == TPropertyKind::pkDateTime) aStream.WriteUInt8(FDateTimeTyp);
}

template <TPropertyKind Kind>
void TPr_Number<Kind>::ReadPayload(TUniStreamReader& aStream, int aVersion) {
  FUnitDefID = aStream.ReadInt32();
  FFormatDef = aStream.ReadInt32();
  FValue = ReadNumber<Value>(aStream);
  FMinValue = ReadNumber<Value>(aStream);
  FMaxValue = ReadNumber<Value>(aStream);
  if constexpr (Kind == TPropertyKind::pkDateTime) {
    if (aVersion >= 11) {
      FDateTimeTyp = aStream.ReadUInt8();
    } else {
      const std::int32_t typ = aStream.ReadInt32();
      FDateTimeTyp = typ >= 0 && typ <= 255 ? static_cast<std::uint8_t>(typ) : 0;
    }
  }
}

// --- Boolean, condition, error ---

bool TPr_Boolean::AssignValue(const TCustomPropertyObject& aSource) {
  const auto value = BooleanOf(aSource);
  if (value) SetValue_Boolean(*value);
  return value.has_value();
}

void TPr_Boolean::Assign(const TPropertyObject& aSource) {
  const auto& source = SameClass<TPr_Boolean>(aSource);
  TPropertyObject::Assign(source);
  FValue = source.FValue;
}
void TPr_Boolean::WritePayload(TUniStreamWriter& aStream, int) const {
  aStream.WriteBool(FValue);
}
void TPr_Boolean::ReadPayload(TUniStreamReader& aStream, int) {
  FValue = aStream.ReadBool();
}

bool TPr_Condition::AssignValue(const TCustomPropertyObject& aSource) {
  const auto value = BooleanOf(aSource);
  if (value) SetValue_Condition(*value);
  return value.has_value();
}

void TPr_Condition::Assign(const TPropertyObject& aSource) {
  const auto& source = SameClass<TPr_Condition>(aSource);
  TPropertyObject::Assign(source);
  FValue = source.FValue;
  FConditionTyp = source.FConditionTyp;
  FConditionFormat = source.FConditionFormat;
}

void TPr_Condition::WritePayload(TUniStreamWriter& aStream, int) const {
  aStream.WriteBool(FValue);
  aStream.WriteUInt8(FConditionTyp);
  aStream.WriteInt32(FConditionFormat);
}

void TPr_Condition::ReadPayload(TUniStreamReader& aStream, int) {
  FValue = aStream.ReadBool();
  FConditionTyp = aStream.ReadUInt8();
  FConditionFormat = aStream.ReadInt32();
}

void TPr_Error::Assign(const TPropertyObject& aSource) {
  const auto& source = SameClass<TPr_Error>(aSource);
  TPropertyObject::Assign(source);
  FehlerNummer = source.FehlerNummer;
  Schweregrad = source.Schweregrad;
  Sender = source.Sender;
  FehlerObjektOrt = source.FehlerObjektOrt;
  FehlerObjektIndex = source.FehlerObjektIndex;
  FehlermeldungEinfach = source.FehlermeldungEinfach;
  FehlermeldungErweitert = source.FehlermeldungErweitert;
}

void TPr_Error::WritePayload(TUniStreamWriter& aStream, int aVersion) const {
  aStream.WriteInt32(FehlerNummer);
  aStream.WriteUInt8(Schweregrad);
  aStream.WriteString(Sender, aVersion);
  aStream.WriteUInt8(FehlerObjektOrt);
  aStream.WriteInt32(FehlerObjektIndex);
  aStream.WriteString(FehlermeldungEinfach, aVersion);
  aStream.WriteString(FehlermeldungErweitert, aVersion);
}

void TPr_Error::ReadPayload(TUniStreamReader& aStream, int aVersion) {
  FehlerNummer = aStream.ReadInt32();
  Schweregrad = aStream.ReadUInt8();
  Sender = aStream.ReadString(aVersion);
  FehlerObjektOrt = aStream.ReadUInt8();
  FehlerObjektIndex = aStream.ReadInt32();
  FehlermeldungEinfach = aStream.ReadString(aVersion);
  FehlermeldungErweitert = aStream.ReadString(aVersion);
}

// --- short forms ---

int TPr_Text_Short::CompareValue(const TPropertyObject_Short& aOther) const {
  const auto* other = dynamic_cast<const TPr_Text_Short*>(&aOther);
  if (!other) return -2;
  const int order = FText.FValue.compare(other->FText.FValue);
  return order < 0 ? -1 : order > 0 ? 1 : 0;
}

bool TPr_Text_Short::AssignValue(const TCustomPropertyObject& aSource) {
  const TTextValue* text = TextOf(aSource);
  if (text) SetValue_Text(text->FValue);
  return text != nullptr;
}

void TPr_Text_Short::SetStandardValue() {
  if (!SourceProperty()) return;
  FText = SameClass<TPr_Text>(*SourceProperty()).TextValue();
}

void TPr_Text_Short::Assign(const TPropertyObject_Short& aSource) {
  const auto& source = SameClass<TPr_Text_Short>(aSource);
  TPropertyObject_Short::Assign(source);
  FText = source.FText;
}

void TPr_Text_Short::WritePayload(TUniStreamWriter& aStream, int aVersion) const {
  WriteText(aStream, FText, aVersion);
}
void TPr_Text_Short::ReadPayload(TUniStreamReader& aStream, int aVersion) {
  ReadText(aStream, FText, aVersion);
}

void TPr_CharN_Short::SetValue_CharN(const std::string& aValue) {
  SetValue_Text(CutToCharCount(aValue, FCharCount));
}

bool TPr_CharN_Short::AssignValue(const TCustomPropertyObject& aSource) {
  const TTextValue* text = TextOf(aSource);
  if (text) SetValue_CharN(text->FValue);
  return text != nullptr;
}

void TPr_CharN_Short::SetStandardValue() {
  if (!SourceProperty()) return;
  FText = SameClass<TPr_CharN>(*SourceProperty()).TextValue();
}

void TPr_CharN_Short::Assign(const TPropertyObject_Short& aSource) {
  const auto& source = SameClass<TPr_CharN_Short>(aSource);
  TPr_Text_Short::Assign(source);
  FCharCount = source.FCharCount;
}

void TPr_CharN_Short::WritePayload(TUniStreamWriter& aStream, int aVersion) const {
  TPr_Text_Short::WritePayload(aStream, aVersion);
  if (aVersion >= 16) aStream.WriteInt32(FCharCount);
}

void TPr_CharN_Short::ReadPayload(TUniStreamReader& aStream, int aVersion) {
  TPr_Text_Short::ReadPayload(aStream, aVersion);
  if (aVersion >= 16) FCharCount = aStream.ReadInt32();
}

int TPr_Link_Short::CompareValue(const TPropertyObject_Short& aOther) const {
  const auto* other = dynamic_cast<const TPr_Link_Short*>(&aOther);
  if (!other || FLink.FLinkTyp == 1 || FLink.FLinkTyp == 5) return TPr_Text_Short::CompareValue(aOther);
  return FLink.FDocumentID == other->FLink.FDocumentID && FLink.FDocumentID2 == other->FLink.FDocumentID2
             ? 0
             : -1;
}

bool TPr_Link_Short::AssignValue(const TCustomPropertyObject& aSource) {
  const TLinkValue* link = LinkOf(aSource);
  if (!link) return false;
  FText.FValue = TextOf(aSource)->FValue;
  FLink = *link;
  return true;
}

void TPr_Link_Short::SetStandardValue() {
  if (!SourceProperty()) return;
  const auto& source = SameClass<TPr_Link>(*SourceProperty());
  FText.FValue = source.Value_Text();
  FLink = source.Link();
}

void TPr_Link_Short::Assign(const TPropertyObject_Short& aSource) {
  const auto& source = SameClass<TPr_Link_Short>(aSource);
  TPr_Text_Short::Assign(source);
  FLink = source.FLink;
}

void TPr_Link_Short::WritePayload(TUniStreamWriter& aStream, int aVersion) const {
  TPr_Text_Short::WritePayload(aStream, aVersion);
  WriteLink(aStream, FLink);
}

void TPr_Link_Short::ReadPayload(TUniStreamReader& aStream, int aVersion) {
  TPr_Text_Short::ReadPayload(aStream, aVersion);
  ReadLink(aStream, FLink, aVersion);
}

template <TPropertyKind Kind>
TPr_Number_Short<Kind>::TPr_Number_Short(TCustomPropertyObject* aSource, TUniversalObject* aParentObject)
    : TPr_CustomNum_Short(aSource, aParentObject, Kind), FValue(InitialNumber<Kind>()) {}

template <TPropertyKind Kind>
bool TPr_Number_Short<Kind>::SetValue(Value aValue) {
  if (FValueTest && SourceProperty()) {
    const auto& source = dynamic_cast<const TPr_Number<Kind>&>(*SourceProperty());
    if (!RangeAllows(source.TypeCode(), NumberAsDouble<Kind>(aValue), NumberAsDouble<Kind>(source.MinValue()),
                     NumberAsDouble<Kind>(source.MaxValue())))
      return false;
  }
  FValue = aValue;
  SetStatus_Changed(true);
  return true;
}

template <TPropertyKind Kind>
bool TPr_Number_Short<Kind>::SetValueWithInteger(long long aValue) {
  return SetValueWithDouble(static_cast<double>(aValue));
}

template <TPropertyKind Kind>
bool TPr_Number_Short<Kind>::SetValueWithDouble(double aValue) {
  const auto stored = Representable<Kind>(aValue);
  return stored && SetValue(*stored) && StoredEquals<Kind>(FValue, aValue);
}

template <TPropertyKind Kind>
int TPr_Number_Short<Kind>::CompareValue(const TPropertyObject_Short& aOther) const {
  const auto* other = dynamic_cast<const TPr_Number_Short<Kind>*>(&aOther);
  if (!other) return -2;
  return CompareDoubleValues(NumberAsDouble<Kind>(FValue), NumberAsDouble<Kind>(other->FValue));
}

template <TPropertyKind Kind>
bool TPr_Number_Short<Kind>::AssignValue(const TCustomPropertyObject& aSource) {
  return AssignNumberValue<Kind>(*this, aSource);
}

template <TPropertyKind Kind>
void TPr_Number_Short<Kind>::SetStandardValue() {
  using enum TPropertyKind;
  if (!SourceProperty()) return;
  const auto& source = SameClass<TPr_Number<Kind>>(*SourceProperty());
  if constexpr (Kind == pkDate || Kind == pkTime || Kind == pkDateTime) {
    if (source.GetPropStatusBit(3)) {
      FValue = CurrentMomentFor<Kind>(source);
      return;
    }
  }
  FValue = source.GetValue();
}

template <TPropertyKind Kind>
void TPr_Number_Short<Kind>::Assign(const TPropertyObject_Short& aSource) {
  const auto& source = SameClass<TPr_Number_Short<Kind>>(aSource);
  TPropertyObject_Short::Assign(source);
  FValue = source.FValue;
}

template <TPropertyKind Kind>
std::string TPr_Number_Short<Kind>::ValueText() const {
  return NumberText<Kind>(FValue);
}

template <TPropertyKind Kind>
void TPr_Number_Short<Kind>::WritePayload(TUniStreamWriter& aStream, int) const {
  WriteNumber(aStream, FValue);
}

template <TPropertyKind Kind>
void TPr_Number_Short<Kind>::ReadPayload(TUniStreamReader& aStream, int) {
  FValue = ReadNumber<Value>(aStream);
}

#define UNIOBJECT_INSTANTIATE(aKind)               \
  template class TPr_Number<TPropertyKind::aKind>; \
  template class TPr_Number_Short<TPropertyKind::aKind>;
UNIOBJECT_INSTANTIATE(pkDate)
UNIOBJECT_INSTANTIATE(pkTime)
UNIOBJECT_INSTANTIATE(pkByte)
UNIOBJECT_INSTANTIATE(pkSmallInt)
UNIOBJECT_INSTANTIATE(pkLongInt)
UNIOBJECT_INSTANTIATE(pkSingle)
UNIOBJECT_INSTANTIATE(pkDouble)
UNIOBJECT_INSTANTIATE(pkMoney)
UNIOBJECT_INSTANTIATE(pkDateTime)
UNIOBJECT_INSTANTIATE(pkCardinal)
#undef UNIOBJECT_INSTANTIATE

int TPr_Boolean_Short::CompareValue(const TPropertyObject_Short& aOther) const {
  const auto* other = dynamic_cast<const TPr_Boolean_Short*>(&aOther);
  if (!other || other->PropertyKind() != PropertyKind()) return -2;
  return FValue == other->FValue ? 0 : FValue ? 1 : -1;
}

bool TPr_Boolean_Short::AssignValue(const TCustomPropertyObject& aSource) {
  const auto value = BooleanOf(aSource);
  if (value) SetValue_Boolean(*value);
  return value.has_value();
}

void TPr_Boolean_Short::SetStandardValue() {
  if (!SourceProperty()) return;
  if (PropertyKind() == TPropertyKind::pkCondition)
    FValue = SameClass<TPr_Condition>(*SourceProperty()).Value_Condition();
  else
    FValue = SameClass<TPr_Boolean>(*SourceProperty()).Value_Boolean();
}

void TPr_Boolean_Short::Assign(const TPropertyObject_Short& aSource) {
  const auto& source = SameClass<TPr_Boolean_Short>(aSource);
  TPropertyObject_Short::Assign(source);
  FValue = source.FValue;
}

void TPr_Boolean_Short::WritePayload(TUniStreamWriter& aStream, int) const {
  aStream.WriteBool(FValue);
}
void TPr_Boolean_Short::ReadPayload(TUniStreamReader& aStream, int) {
  FValue = aStream.ReadBool();
}

}  // namespace uniobject
