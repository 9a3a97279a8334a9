// Loads arbitrary bytes as a calculation document into a model shaped like the documents (nested
// objects, object lists with "@Type" items, value lists, enumerations, sets, records, dates, colours,
// GUIDs), through both readers, with the documents' options, with creation of null members and with
// every diagnostic on. Then what the model writes must read back to the same text. Any crash,
// sanitizer report, exception outside the module's own, invalid enumeration or broken round trip is a
// finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "persistence/generic_lists.h"
#include "persistence/type_info.h"
#include "persistence/xpers_backend_json.h"

namespace calcdoc_fuzz {

namespace xPers = persistence::xPers;

DV_ENUM(TFuzzMethod, "CalcFuzz", fmA, fmB, fmC)
// More than 32 values, so that sets reach past one 32-bit word.
DV_ENUM(TFuzzGrade, "CalcFuzz", g0, g1, g2, g3, g4, g5, g6, g7, g8, g9, g10, g11, g12, g13, g14, g15, g16,
        g17, g18, g19, g20, g21, g22, g23, g24, g25, g26, g27, g28, g29, g30, g31, g32, g33)

template <class Enum>
struct TFuzzSet {
  using TElement = Enum;
  std::uint64_t Bits = 0;
  bool Contains(Enum e) const { return (Bits >> static_cast<int>(e)) & 1U; }
  void Include(Enum e) { Bits |= std::uint64_t{1} << static_cast<int>(e); }
  void Exclude(Enum e) { Bits &= ~(std::uint64_t{1} << static_cast<int>(e)); }
};

struct TFuzzForce {
  double N = 0;
  double V = 0;
  std::int16_t Case = 0;
  DV_RECORD(TFuzzForce, "CalcFuzz")
  static void DvDescribe(persistence::TRecordBuilder<TFuzzForce>& c) {
    c.Field(DV_FIELD(N));
    c.Field(DV_FIELD(V), xPers::Persist("Shear"));
    c.Field(DV_FIELD(Case));
  }
};

class TFuzzPoint {
 public:
  virtual ~TFuzzPoint() = default;
  double FX = 0;
  double FY = 0;
  DV_CLASS(TFuzzPoint, void, "CalcFuzz")
  static void DvDescribe(persistence::TClassBuilder<TFuzzPoint>& c) {
    c.Field(DV_FIELD(FX));
    c.Field(DV_FIELD(FY));
  }
};

class TFuzzSlotted : public TFuzzPoint {
 public:
  float FSlot = 0;
  TFuzzMethod FMethod = TFuzzMethod::fmA;
  std::vector<TFuzzForce> FForces;
  DV_CLASS(TFuzzSlotted, TFuzzPoint, "CalcFuzz")
  static void DvDescribe(persistence::TClassBuilder<TFuzzSlotted>& c) {
    c.Field(DV_FIELD(FSlot));
    c.Field(DV_FIELD(FMethod));
    c.Field(DV_FIELD(FForces));
  }
};

// Not a point: a "@Type" naming it must never land in a list of points.
class TFuzzStranger {
 public:
  virtual ~TFuzzStranger() = default;
  std::string FX;
  DV_CLASS(TFuzzStranger, void, "CalcFuzz")
  static void DvDescribe(persistence::TClassBuilder<TFuzzStranger>& c) { c.Field(DV_FIELD(FX)); }
};

class TFuzzPoints : public persistence::TObjectList<TFuzzPoint> {
 public:
  std::int32_t FTag = 0;
  DV_CLASS(TFuzzPoints, persistence::TObjectList<TFuzzPoint>, "CalcFuzz")
  static void DvDescribe(persistence::TClassBuilder<TFuzzPoints>& c) {
    c.Field(DV_FIELD(FTag), xPers::Persist());
  }
};

class TFuzzPlate {
 public:
  virtual ~TFuzzPlate() = default;
  double FThickness = 0;
  persistence::TColor FColor;
  std::unique_ptr<TFuzzPlate> FBacking;
  DV_CLASS(TFuzzPlate, void, "CalcFuzz")
  static void DvDescribe(persistence::TClassBuilder<TFuzzPlate>& c) {
    c.Field(DV_FIELD(FThickness));
    c.Field(DV_FIELD(FColor));
    c.Field(DV_FIELD(FBacking));
  }
};

class TFuzzBase {
 public:
  virtual ~TFuzzBase() = default;
  std::uint8_t FVersion = 1;
  persistence::TGUID FGuid;
  DV_CLASS(TFuzzBase, void, "CalcFuzz")
  static void DvDescribe(persistence::TClassBuilder<TFuzzBase>& c) {
    c.Field(DV_FIELD(FVersion));
    c.Field(DV_FIELD(FGuid));
  }
};

class TFuzzDocument : public TFuzzBase {
 public:
  TFuzzMethod FMethod = TFuzzMethod::fmB;
  TFuzzSet<TFuzzMethod> FMethods;
  TFuzzSet<TFuzzGrade> FGrades;
  std::unique_ptr<TFuzzPlate> FPlate = std::make_unique<TFuzzPlate>();
  std::unique_ptr<TFuzzPlate> FSpare;
  TFuzzPoint FOrigin;
  TFuzzPoints FPoints;
  persistence::TList<double> FValues;
  persistence::TList<TFuzzMethod> FMethodList;
  std::vector<std::int32_t> FIds;
  std::array<std::int8_t, 3> FSmall{};
  std::int64_t FBig = 0;
  bool FFlag = false;
  char FChar = 'c';
  std::string FText;
  persistence::TDate FDate;
  persistence::TTime FTime;
  persistence::TDateTime FStamp;
  TFuzzForce FForce;
  std::string FCache;
  DV_CLASS(TFuzzDocument, TFuzzBase, "CalcFuzz")
  static void DvDescribe(persistence::TClassBuilder<TFuzzDocument>& c) {
    c.Field(DV_FIELD(FMethod));
    c.Field(DV_FIELD(FMethods));
    c.Field(DV_FIELD(FGrades));
    c.Field(DV_FIELD(FPlate));
    c.Field(DV_FIELD(FSpare));
    c.Field(DV_FIELD(FOrigin));
    c.Field(DV_FIELD(FPoints));
    c.Field(DV_FIELD(FValues));
    c.Field(DV_FIELD(FMethodList));
    c.Field(DV_FIELD(FIds));
    c.Field(DV_FIELD(FSmall));
    c.Field(DV_FIELD(FBig));
    c.Field(DV_FIELD(FFlag));
    c.Field(DV_FIELD(FChar));
    c.Field(DV_FIELD(FText));
    c.Field(DV_FIELD(FDate));
    c.Field(DV_FIELD(FTime));
    c.Field(DV_FIELD(FStamp));
    c.Field(DV_FIELD(FForce));
    c.Field(DV_FIELD(FCache), xPers::DoNotPersist());
  }
};

constexpr std::uint32_t cDocument = xPers::cCalculationDocumentOptions;  // 0x02000101
constexpr std::uint32_t cCreateIfNil = 0x02010101;

[[noreturn]] void Finding(const char* what, const std::string& detail) {
  std::fprintf(stderr, "calcdoc_fuzz: %s\n%s\n", what, detail.c_str());
  std::abort();
}

void CheckEnums(const TFuzzDocument& d) {
  const auto& methods = persistence::EnumInfoOf<TFuzzMethod>();
  if (!methods.IsValid(static_cast<int>(d.FMethod))) Finding("invalid enumeration value", "FMethod");
  for (TFuzzMethod m : d.FMethodList) {
    if (!methods.IsValid(static_cast<int>(m))) Finding("invalid enumeration value", "FMethodList");
  }
  for (const auto& p : d.FPoints) {
    if (auto* s = dynamic_cast<const TFuzzSlotted*>(p.get());
        s && !methods.IsValid(static_cast<int>(s->FMethod)))
      Finding("invalid enumeration value", "FPoints");
  }
  if (d.FMethods.Bits >> 3) Finding("set holds a value outside its enumeration", "FMethods");
  if (d.FGrades.Bits >> 34) Finding("set holds a value outside its enumeration", "FGrades");
}

// Loads with one reader and options; the module's own exceptions are expected answers to bad data.
template <class Reader>
void Load(std::string_view text, TFuzzDocument& d, std::uint32_t options) {
  try {
    Reader::Object_LoadFromJsonString(text, d, options);
  } catch (const xPers::EPersistError&) {
  }
  CheckEnums(d);
}

void Exercise(const std::string& bytes) {
  TFuzzDocument jdo;
  Load<xPers::TPersist_Json_Jdo>(bytes, jdo, cDocument);
  TFuzzDocument created;
  Load<xPers::TPersist_Json>(bytes, created, cCreateIfNil);

  // Every diagnostic and validation on, lenient untyped loading too: only the module's errors may leave.
  xPers::TPersist::TOptions saved = xPers::TPersist::DefaultOptions();
  xPers::TPersist::TOptions& strict = xPers::TPersist::DefaultOptions();
  strict.AllowLoadFromUntyped = true;
  strict.Diag_NumberConvertError = strict.Diag_DateTimeConvertError = strict.Diag_EnumConvertError = true;
  strict.Diag_UnhandledFieldOrPropType = strict.Diag_TypeNotFound = strict.Diag_ListTypeError = true;
  strict.Diag_InfiniteLoop = strict.Diag_NoDefaultConstructor = strict.Diag_SuspiciousConstructorChain = true;
  strict.Validation_AllFieldsOrPropsRequired = strict.Validation_NoUnusedData = true;
  TFuzzDocument diagnosed;
  Load<xPers::TPersist_Json>(bytes, diagnosed, cCreateIfNil);
  std::istringstream stream(bytes);
  TFuzzDocument streamed;
  try {
    xPers::TPersist_Json_Jdo::Object_LoadFromStream(&stream, persistence::InstanceOf(streamed),
                                                    xPers::TPersistInstanceOptions::FromWord(cDocument));
  } catch (const xPers::EPersistError&) {
  }
  xPers::TPersist::DefaultOptions() = saved;
  CheckEnums(streamed);

  // Writing what was loaded, reading it back and writing again reaches a fixed point after one round
  // (the first write may still normalise values such as dates out of range or colours' high byte).
  const std::string first = xPers::_TPersist_Json_Abstract::Object_SaveToJsonString(created, cCreateIfNil);
  TFuzzDocument again;
  if (!xPers::TPersist_Json_Jdo::Object_LoadFromJsonString(first, again, cCreateIfNil))
    Finding("saved text does not load", first);
  const std::string second = xPers::_TPersist_Json_Abstract::Object_SaveToJsonString(again, cCreateIfNil);
  TFuzzDocument third;
  if (!xPers::TPersist_Json::Object_LoadFromJsonString(second, third, cCreateIfNil))
    Finding("saved text does not load", second);
  const std::string last = xPers::_TPersist_Json_Abstract::Object_SaveToJsonString(third, cCreateIfNil);
  if (second != last) Finding("round trip changed the text", second + "\n" + last);
}

}  // namespace calcdoc_fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  calcdoc_fuzz::Exercise(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
