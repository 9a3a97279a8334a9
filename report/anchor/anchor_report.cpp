/*
 * Turns the current design result of a session into a report that a print library lays out.
 * CreateAnchorReport picks the report class by design method, and Build refuses to start without a
 * result or with mixed unit systems before it hands over to the base class. BuildStaticData fills
 * the header and footer, and BuildPipelines adds the blocks from project data to notes. The steps
 * share the session's current position and result, which they read anew each time, and
 * FLastkombination, which has to be found before the section forces and the proofs are written.
 * Where ACI 318 and the European method differ, the steps branch on IsACI318.
 */
#include "report/anchor/anchor_report.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>

#include "catalogue/anchor_data_aci318.h"
#include "catalogue/bild.h"
#include "catalogue/duebel_aci318.h"
#include "core/app/checks/global_plausibility.h"
#include "core/app/checks/seismic_condition.h"
#include "core/app/model/anchor_position.h"
#include "core/app/model/anchor_project.h"
#include "core/app/model/anchor_types_to_str.h"
#include "core/app/model/anchor_utils.h"
#include "core/app/model/local_system.h"
#include "core/app/session/common_utils.h"
#include "core/app/session/design_run.h"
#include "core/app/session/design_session.h"
#include "core/app/texts/language_resources.h"
#include "core/calc/calc_result.h"
#include "core/calc/core_error.h"
#include "foundation/format_text.h"
#include "foundation/quantity_values.h"
#include "platform/program_paths.h"
#include "report/content/print_library_abi.h"
#include "report/content/report_string_utils.h"
#include "report/content/report_utils.h"

namespace report {

namespace {

using catalogue::TUnitSystem;
using core::GetLanguageText;

// The heading colour of the anchor report, 0x00BBGGRR: red 0, green 56, blue 101.
constexpr std::int32_t cHeadlineColor = 6633472;

std::string T(std::int32_t aID) {
  return GetLanguageText(aID);
}

std::string Joined(const std::string& aLeft, const std::string& aRight) {
  return foundation::Format("%s %s", {aLeft, aRight});
}

// A catalogue picture as the library's picture: the file's bytes with their kind (PNG, or a JPEG, GIF
// or BMP file), which the library decodes and composes over the white page.
std::optional<uniobject::TUniPicture> CataloguePicture(const catalogue::TCatalogueImage* aImage) {
  // A null image or one without bytes gives no picture, so callers can pass on whatever a lookup
  // returned.
  if (aImage == nullptr || aImage->Data().empty()) return std::nullopt;
  return uniobject::TUniPicture{aImage->Data(),
                                aImage->Format() == catalogue::TImageFormat::Png ? rpkPng : rpkImageFile};
}

// A logo file (PNG, JPEG, GIF or BMP) as the library's picture; nothing when it is missing or no picture.
std::optional<uniobject::TUniPicture> LogoFile(const std::filesystem::path& aFile) {
  // The overload with an error code does not throw when the path cannot be examined. A logo that
  // cannot be reached then only leaves its place empty and does not stop the report.
  std::error_code error;
  if (aFile.empty() || !std::filesystem::is_regular_file(aFile, error)) return std::nullopt;
  std::ifstream in(aFile, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // A file that could not be opened has its fail bit set without the end-of-file bit, so both
  // tests are false and no picture is returned.
  if (!in.good() && !in.eof()) return std::nullopt;
  const auto image = catalogue::TCatalogueImage::FromBlob(bytes);
  return image ? CataloguePicture(image.get()) : std::nullopt;
}

// A length of the anchor's data record (inches or millimetres by the record) in the display unit.
double AnchorLength(const catalogue::TCustomDuebel_ACI318& aAnchor, double aValue) {
  // The unit comes from the anchor's record and not from the position: 50 in a metric record means
  // 50 mm, which an inch display shows as about 1.97.
  const foundation::TLengthUnit unit = aAnchor.UnitSystem() == TUnitSystem::usMetric
                                           ? foundation::TLengthUnit::lu_mm
                                           : foundation::TLengthUnit::lu_in;
  return foundation::TLengthValue::ConvertedValue(aValue, unit);
}

// A length text: in the imperial unit system inches with sixteenths and the inch sign, else the value in
// the display unit with its suffix.
std::string ProductLengthText(TUnitSystem aUnitSystem, double aDisplayValue) {
  return LengthText(true, aUnitSystem != TUnitSystem::usImperial, aDisplayValue);
}

// Asks for the global unit at each call, so the number goes with the unit suffix that is looked up
// in the same way.
double DisplayLength(const foundation::TLengthValueRecord& aValue) {
  return aValue.GetValueIn(foundation::TLengthValue::Class().GetGlobalUnit());
}

std::string AnchorDescriptionACI(const core::TToStr& aToStr, const catalogue::TCustomDuebel_ACI318& aAnchor) {
  const std::string name = aToStr.AnchorNameForReportHeader(aAnchor);
  return foundation::Format("%s %s %s", {T(20000053), name, core::TToStr::Diameter(aAnchor)});
}

std::string AnchorDescriptionEU(const core::TToStr& aToStr, const catalogue::TCustomDuebel& aAnchor) {
  const std::string name = aToStr.AnchorNameForReportHeader(aAnchor);
  // An anchor that is no TCustomDuebelEU still gets its name; only the diameter stays empty.
  const auto* european = dynamic_cast<const catalogue::TCustomDuebelEU*>(&aAnchor);
  return foundation::Format("%s %s %s",
                            {T(20000053), name, european ? european->Durchmesser() : std::string()});
}

// Closes the open container when a step ends, also when it raises.
class TContainerScope {
 public:
  // The container is open from here to the end of the enclosing braces, so the scope has to be
  // declared before the first call that adds to the block. An early return or a continue ends the
  // block as well.
  explicit TContainerScope(TPipeDataContainer& aData) : FData(aData) { FData.OpenContainer("Common"); }
  ~TContainerScope() { FData.CloseContainer(); }
  TContainerScope(const TContainerScope&) = delete;
  TContainerScope& operator=(const TContainerScope&) = delete;

 private:
  // Held by reference: the data container must outlive the scope.
  TPipeDataContainer& FData;
};

// The code of the report's language, "es" for the bound library Language.es_ES.so; empty when no
// language library is bound.
std::string ReportLanguageCode() {
  const core::TLanguageResources* texts = core::TLanguageResources::Instance();
  if (texts == nullptr || !texts->IsLoaded()) return {};
  // Built once, on the first call. Language.de_DE.dll gives "de", while a name without the region
  // part, such as Language.de.so, does not match and gives an empty code.
  static const std::regex library(R"(^Language\.([a-z]{2,3})_[A-Za-z]{2}\.(so|dll)$)");
  std::smatch match;
  // The name needs its own variable because match keeps iterators into it, and match[1] is read
  // after the search.
  const std::string name = texts->DllName().filename().string();
  return std::regex_match(name, match, library) ? match[1].str() : std::string();
}

}  // namespace

// The values are given by position, so their order must follow the fields of TReportMakerData.
// Only paths are put together here and no file is opened: LogoFile later leaves out a logo that is
// missing, and DisclaimerFile checks whether a translated disclaimer exists.
TReportMakerData TReportMakerData::Fenwa(const std::filesystem::path& aDataFolder) {
  const std::filesystem::path folder = aDataFolder / "report";
  return {"Fenwa Anchoring Systems",   "1200 Quarry Road, Millbrook, OH 43001",
          "+1 614 555 0142",           "+1 614 555 0143",
          "engineering@fenwa.example", "www.fenwa.example",
          folder / "logo_top.png",     folder / "logo_bottom.png",
          folder / "disclaimer.rtf",   {{"es", folder / "disclaimer_es.rtf"}}};
}

// The session is kept by reference and aShear as a plain pointer, so both must outlive the report;
// the print library is owned. A null aShear is allowed and means that AddLoadData prints both
// shear forces.
TCustomAnchorReport::TCustomAnchorReport(core::TDesignSession& aSession, std::unique_ptr<TPrintDLL> aPrintDLL,
                                         TReportMakerData aMaker, const core::IShearLoadAbility* aShear)
    : TCustomTovoReport(std::move(aPrintDLL)),
      FSession(aSession),
      FMaker(std::move(aMaker)),
      FShear(aShear) {}

TCustomAnchorReport::~TCustomAnchorReport() = default;

// Prefers the texts of the session's data module. Only when there are none does the report create
// its own, once, and keep it, so the returned reference stays valid between calls.
const core::TToStr& TCustomAnchorReport::ToStr() const {
  if (const core::TToStr* texts = FSession.DataModule().ToStr()) return *texts;
  if (!FOwnToStr) FOwnToStr = std::make_unique<core::TToStr>();
  return *FOwnToStr;
}

// May be null. Build stops in that case, which is why the steps that write the report use the
// result without testing it again.
const core::TDuebelResult* TCustomAnchorReport::CurrentResult() const {
  return FSession.DataModule().CurrentAnchorResult();
}

// Dereferences without a test, so a current position must exist. Build checks this before its
// first call; other callers have to make sure of it themselves.
const core::TAnchorPosition& TCustomAnchorReport::GetCurrentposition() const {
  return *FSession.Project().CurrentPosition();
}

const core::TMaterial& TCustomAnchorReport::GetCurrentMaterial() const {
  return GetCurrentposition().Material();
}

// Null both when there is no result and when the anchor is of another type, since a dynamic_cast
// of a null pointer gives null as well. Callers that can do without an ACI anchor use this one.
const catalogue::TCustomDuebel_ACI318* TCustomAnchorReport::CurrentAnchorACI() const {
  const core::TDuebelResult* result = CurrentResult();
  return result ? dynamic_cast<const catalogue::TCustomDuebel_ACI318*>(result->CustomDuebel()) : nullptr;
}

// The strict form of CurrentAnchorACI for callers that cannot go on without the anchor: it raises
// ECoreError where the other returns null.
const catalogue::TCustomDuebel_ACI318& TCustomAnchorReport::GetCurrentAnchorACI() const {
  const catalogue::TCustomDuebel_ACI318* anchor = CurrentAnchorACI();
  if (anchor == nullptr) throw core::ECoreError("The report's anchor is no ACI 318 anchor");
  return *anchor;
}

// 0 stands for "no depth yet": there is no result, or it has not been calculated. Otherwise the
// depth comes in millimetres for usMetric and in inches for any other unit system.
double TCustomAnchorReport::GetCurrentEmbedmentDepth(catalogue::TUnitSystem aUnits) const {
  const core::TDuebelResult* result = CurrentResult();
  if (result == nullptr || !result->IsCalculated()) return 0;
  const auto unit = aUnits == catalogue::TUnitSystem::usMetric ? foundation::TLengthUnit::lu_mm
                                                               : foundation::TLengthUnit::lu_in;
  return result->HefOptimiert().GetValueIn(unit);
}

uniobject::TUniversalObject* TCustomAnchorReport::Add_H2(const std::string& aText) {
  // The base class has to be named here: a bare Add_H2(aText) would call this same method again
  // without end. The same holds for the two methods below.
  return TCustomTovoReport::Add_H2(aText);
}

uniobject::TUniversalObject* TCustomAnchorReport::Add_Formel(const std::string& aFormel) {
  return TCustomTovoReport::Add_Formel(aFormel);
}

uniobject::TUniversalObject* TCustomAnchorReport::Add_NachweisTabelle() {
  return TCustomTovoReport::Add_NachweisTabelle();
}

void TCustomAnchorReport::SetFormel(const std::string& aComponentName, const std::string& aFormel) {
  PipeData().SetFormel(aComponentName, aFormel);
}

void TCustomAnchorReport::AddValues(const std::vector<std::string>& aValues) {
  PipeData().AddValues(aValues);
}

int TCustomAnchorReport::AddToContainer() {
  return PipeData().AddToContainer();
}

// Asks the position's design method and not the anchor's type. The two are separate questions, so
// code that needs ACI data of the anchor also tests CurrentAnchorACI.
bool TCustomAnchorReport::IsACI318() const {
  return GetCurrentposition().DesignMethod() == catalogue::TVerfahrenSelect::veACI318;
}

bool TCustomAnchorReport::Build() {
  // Both pointers are tested before GetCurrentposition and IsACI318 are used below, because those
  // dereference the position. On failure the reason goes to the print library as a message and the
  // caller gets false.
  if (CurrentResult() == nullptr || FSession.Project().CurrentPosition() == nullptr) {
    PrintDLL().AddMessage(T(cTextNoAnchorResult));
    return false;
  }
  const core::TAnchorPosition& position = GetCurrentposition();
  const auto* anchor = CurrentAnchorACI();
  // Stays empty when the anchor is no ACI anchor, so the check can tell "no unit system known"
  // from a wrong one.
  std::optional<TUnitSystem> anchorUnits;
  if (anchor != nullptr) anchorUnits = anchor->UnitSystem();
  const auto lengthUnit = foundation::TLengthValue::Class().GetGlobalUnit();
  if (!IsUnitSystemConsistent(IsACI318(), position.GetUnitSystem(), anchorUnits, lengthUnit)) {
    PrintDLL().AddMessage(
        UnitSystemMismatchText(IsACI318(), position.GetUnitSystem(), anchorUnits, lengthUnit));
    return false;
  }
  // The pointer may still lead into the result of an earlier build. It is cleared so that nothing
  // reads it before FindLastkombination sets it again.
  FLastkombination = nullptr;
  // The options are set before the base class starts to build, and only after the checks above, so
  // a refused report leaves them as they were.
  PrintDLL().Options().SetHeadlineBGColor(cHeadlineColor);
  // An imperial report goes on the paper of the countries that design in inches.
  PrintDLL().Options().SetPaperSize(position.GetUnitSystem() == TUnitSystem::usImperial ? rpsLetter : rpsA4);
  return TCustomTovoReport::Build();
}

// ---- Static values --------------------------------------------------------------------------------

void TCustomAnchorReport::BuildStaticData() {
  // Relies on the checks in Build: the current result is dereferenced here without a test.
  TStaticDataContainer& data = StaticData();
  const core::TProjectInfo& info = FSession.Project().ProjectInfo();
  const core::TReport& settings = FSession.Project().Report();
  data.AddModule("Master");
  data.AddText("Header_ProjektLabel", T(20000102));
  data.AddText("Header_Projekt", info.FName);
  data.AddText("Header_ProjektnummerLabel", T(20000211));
  data.AddText("Header_Projektnummer", info.FNummer);
  data.AddText("Header_Date",
               ReportDateText(settings.FDateType, settings.FCurrentDate.Value, core::Today().Value));
  data.AddText(
      "Header_Version",
      Joined(T(20000125), core::TUtils::GetFileVersionAsString(platform::RunningExecutable().string())));
  data.AddText("Header_BearbeiterLabel", T(20000014));
  data.AddText("Header_Bearbeiter", info.FFirma.FContact);
  const core::TToStr& toStr = ToStr();
  const catalogue::TCustomDuebel* anchor = CurrentResult()->CustomDuebel();
  std::string description;
  // The ACI wording needs both an ACI anchor and the ACI method. An ACI anchor designed by another
  // method goes to the general wording, and without an anchor the description stays empty.
  if (const auto* aci = CurrentAnchorACI(); aci != nullptr && IsACI318())
    description = AnchorDescriptionACI(toStr, *aci);
  else if (anchor != nullptr)
    description = AnchorDescriptionEU(toStr, *anchor);
  data.AddText("Header_Beschreibung", description);
  data.AddText("Footer_CompanyName", FMaker.FCompanyName);
  data.AddText("Footer_Adress1", FMaker.FAddress1);
  data.AddText("Footer_Adress2", "");
  data.AddText("Footer_PhoneNumber", FMaker.FPhoneNumber);
  data.AddText("Footer_FaxNumber", FMaker.FFaxNumber);
  data.AddText("Footer_Email", FMaker.FEmail);
  data.AddText("Footer_Website", FMaker.FWebsite);
  // A logo is set only when its file could be read as a picture; otherwise the field is not
  // touched.
  if (const auto logo = LogoFile(FMaker.FLogoTop)) data.AddPicture("Header_Logo", *logo);
  if (const auto logo = LogoFile(FMaker.FLogoBottom)) data.AddPicture("Footer_Logo", *logo);
}

// ---- Pipelines ------------------------------------------------------------------------------------

void TCustomAnchorReport::BuildPipelines() {
  // The calls stand in the order of the report. FindLastkombination prints nothing but has to come
  // before AddSectionForces and AddProofs, which both read what it found. The verdict is written
  // twice: here near the start, and again at the end of AddProofs.
  AddProjectData();
  AddSuitability();
  AddProductInfo();
  AddMaterialData();
  AddGeometryData();
  AddLoadData();
  FindLastkombination();
  AddSectionForces();
  AddDrawing();
  AddProofs();
  AddNotes();
}

// Drops an empty row, so a row function can leave out its line by returning nothing and the
// callers need no test of their own.
void TCustomAnchorReport::AddRow(const TReportRow& aRow) {
  if (!aRow.empty()) PipeData().AddValues(aRow);
}

void TCustomAnchorReport::AddProjectData() {
  const core::TProjectInfo& info = FSession.Project().ProjectInfo();
  // Leaves before the container is opened, so a project without data, or with this block switched
  // off, gives neither a heading nor the page break.
  if (info.IsEmpty() || !FSession.Project().Report().FPrintProjectInfo) return;
  TPipeDataContainer& data = PipeData();
  {
    // The inner braces end the container before Add_PageBreak, which therefore stands outside the
    // block.
    const TContainerScope container(data);
    Add_Projektdaten();
    const std::string project = T(20000102);
    data.AddValues({project, T(20000094), info.FName});
    data.AddValues({project, T(20000158), info.FNummer});
    data.AddValues(
        {project, T(20000119), ReportDateText(core::TDateType::dtSelected, info.FDeadline.Value, 0)});
    // The three parties share the base type TCustomInfo, so one loop writes the same six lines for
    // each. Pointers are used because copies into the base type would cut the objects down to it.
    const std::pair<std::int32_t, const core::TCustomInfo*> parties[] = {
        {20000076, &info.FFirma}, {20000032, &info.FBauherr}, {20000100, &info.FPlaner}};
    for (const auto& [title, party] : parties) {
      const std::string heading = T(title);
      data.AddValues({heading, T(20000094), party->FName});
      data.AddValues({heading, T(20000014), party->FContact});
      data.AddValues({heading, T(20000024), party->FAddress});
      data.AddValues({heading, T(20000120), party->FPhone});
      data.AddValues({heading, T(20000077), party->FFax});
      data.AddValues({heading, T(20000074), party->FEMail});
    }
    data.AddValues({T(20000041), "", "", info.FComment});
  }
  Add_PageBreak();
}

// A seismic design that ductile steel does not govern is suitable only under its condition: the
// verdict says it in place of the plain "suitable".
void TCustomAnchorReport::AddSuitability() {
  // A design that fails returns at once, so the seismic condition is looked up only for one that
  // holds. An empty condition text means that there is none and the plain verdict applies.
  if (!CurrentResult()->IsAcceptable()) {
    Add_NachweisNichtOk();
    return;
  }
  const std::string conditional =
      core::SeismicVerdictText(core::SeismicConditionOf(GetCurrentposition(), *CurrentResult()));
  if (conditional.empty())
    Add_NachweisOk();
  else
    Add_NachweisOk(conditional);
}

void TCustomAnchorReport::AddProductInfo() {
  const catalogue::TCustomDuebel* anchor = CurrentResult()->CustomDuebel();
  // Tested before the scope is created, so a result without an anchor leaves no heading without
  // content.
  if (anchor == nullptr) return;
  TPipeDataContainer& data = PipeData();
  const TContainerScope container(data);
  Add_H1(T(20000104));
  data.AddToContainer();
  const core::TToStr& toStr = ToStr();
  // The picture is optional: it stays empty when the anchor has no group, the group has no picture
  // or the image has no bytes, and the block is added all the same.
  std::optional<uniobject::TUniPicture> picture;
  if (const catalogue::TGruppe* group = anchor->Gruppe(); group != nullptr && group->Bild() != nullptr)
    picture = CataloguePicture(group->Bild()->Image());
  Add_ProduktInfo(toStr.AnchorNameForReportProductInfo(*anchor), picture);
  data.SetStaticText("ProduktInfo_Material", toStr.Material(anchor->Material(), anchor->Festigkeitsklasse()));
  const auto* aci = CurrentAnchorACI();
  data.SetStaticText("ProduktInfo_Typ", IsACI318() ? AnchorTypeText(anchor) : T(20000132));
  // The drilling method is written only outside ACI 318, and only for an anchor that derives from
  // TCustomDuebelAmerica.
  if (!IsACI318()) {
    const auto* america = dynamic_cast<const catalogue::TCustomDuebelAmerica*>(anchor);
    if (america != nullptr)
      data.SetStaticText("ProduktInfo_Bohrverfahren",
                         core::TToStr::Bohrverfahren(america->BohrverfahrenTypeSet()));
  }
  data.SetStaticText("ProduktInfo_Zulassung", toStr.AnchorApprovalName(*anchor));
  data.SetStaticText("ProduktInfo_ZulassungRot", toStr.AnchorApprovalNone(*anchor));
  // The ACI anchor is passed only for an ACI design. Under the other method it counts as none,
  // even if the catalogue object is an ACI anchor.
  AddProductLengths(IsACI318() ? aci : nullptr);
  data.CloseContainer();
}

// aAnchor is null when the design does not follow ACI 318. The lengths then come from the result
// and, for the drill, from the European catalogue data.
void TCustomAnchorReport::AddProductLengths(const catalogue::TCustomDuebel_ACI318* aAnchor) {
  TPipeDataContainer& data = PipeData();
  const TUnitSystem units = GetCurrentposition().GetUnitSystem();
  const double hef = DisplayLength(CurrentResult()->HefOptimiert());
  const catalogue::TCustomDuebel* anchor = CurrentResult()->CustomDuebel();
  // Null for an adhesive anchor and for any design without an ACI anchor, so it also decides below
  // whether the lines for mechanical anchors are written.
  const auto* mechanical =
      aAnchor ? dynamic_cast<const catalogue::TAnchorData_ACI318_Mechanical*>(aAnchor->Current()) : nullptr;
  // Outside ACI 318 and for adhesive anchors the hole is as deep as the effective embedment; a
  // mechanical ACI anchor has its own hole depth h_0. The order of the tests matters: anchor is
  // dereferenced only when aAnchor is set, and both are then the same object.
  if (aAnchor == nullptr || anchor->IsAdhesiveAnchor())
    data.SetStaticText("ProduktInfo_Bohrlochtiefe", ProductLengthText(units, hef));
  else if (mechanical != nullptr)
    data.SetStaticText("ProduktInfo_Bohrlochtiefe",
                       ProductLengthText(units, AnchorLength(*aAnchor, mechanical->h_0())));
  if (aAnchor != nullptr) {
    data.SetStaticText("ProduktInfo_Bohrernenndurchmesser", DrillBitDiameterText(*aAnchor));
  } else if (const auto* european = dynamic_cast<const catalogue::TCustomDuebelEU*>(anchor)) {
    // The European catalogue gives the nominal drill diameter in millimetres.
    const double diameter = foundation::TLengthValue::ConvertedValue(european->Bohrernenndurchmesser(),
                                                                     foundation::TLengthUnit::lu_mm);
    // The second argument is true here whatever the unit system, unlike in ProductLengthText, so
    // the drill diameter is printed as a plain value and never in sixteenths: 18 mm in an inch
    // display is about 0.71.
    data.SetStaticText("ProduktInfo_Bohrernenndurchmesser", LengthText(true, true, diameter));
  }
  data.SetStaticText("ProduktInfo_hef", ProductLengthText(units, hef));
  // From here on the lines need data that only a mechanical ACI anchor has.
  if (mechanical == nullptr) return;
  data.SetStaticText("ProduktInfo_hnomLabel", T(20000247));
  data.SetStaticText("ProduktInfo_hnom",
                     ProductLengthText(units, AnchorLength(*aAnchor, mechanical->h_nom())));
  // 0 means that the record has no separate installation depth, and the usual label for hef stays.
  // Otherwise two depths are printed, so both labels get an addition in brackets that tells them
  // apart.
  if (mechanical->h_ef_inst() == 0) return;
  data.SetStaticText("ProduktInfo_hefLabel", Joined(T(20000069), "(" + T(20000565) + ")"));
  data.SetStaticText("ProduktInfo_hefinstLabel", Joined(T(20000069), "(" + T(20000564) + ")"));
  data.SetStaticText("ProduktInfo_hefinst",
                     ProductLengthText(units, AnchorLength(*aAnchor, mechanical->h_ef_inst())));
}

namespace {

// The approval's row the design takes for the stored temperatures: a stored 150 / 115 °F is designed
// with the next row that covers it, whose bond strength the engineer must find in the approval.
std::optional<TReportRow> AppliedTemperatureRangeRow(const core::TAnchorPosition& aPosition,
                                                     const catalogue::TCustomDuebel& aAnchor) {
  // Gives nothing when the anchor is no ACI adhesive anchor, when it has no record for the
  // position's unit system, or when no range was found. The caller then leaves out the line.
  const auto* adhesive = dynamic_cast<const catalogue::TDuebel_ACI318_Adhesive*>(&aAnchor);
  if (adhesive == nullptr) return std::nullopt;
  const bool metric = aPosition.GetUnitSystem() == catalogue::TUnitSystem::usMetric;
  // The record and the unit of the temperatures are both chosen by the position's unit system.
  // They have to change together, because the temperatures are looked up as bare numbers in the
  // ranges of that record.
  const catalogue::TAnchorData_ACI318_Adhesive* record = metric ? adhesive->Metric() : adhesive->Imperial();
  if (record == nullptr) return std::nullopt;
  const foundation::TTemperatureUnit unit =
      metric ? foundation::TTemperatureUnit::tu_GradCelsius : foundation::TTemperatureUnit::tu_GradFahrenheit;
  const core::TMaterial& m = aPosition.Material();
  const catalogue::TTemperaturbereichACI318* range = record->Temperaturbereiche().GetTemperaturbereich(
      catalogue::TKurzzeitTemperatur(m.FMaxShortTermTemperature.GetValueIn(unit)),
      catalogue::TLangzeitTemperatur(m.FMaxLongTermTermparature.GetValueIn(unit)));
  // No range was found for the stored pair, so the sheet keeps only the two stored temperatures
  // that AddMaterialData prints before this row.
  if (range == nullptr) return std::nullopt;
  return TReportUtils::GetAppliedTemperatureRange(range->KurzzeitTemperatur(), range->LangzeitTemperatur(),
                                                  unit);
}

}  // namespace

// Which rows appear depends on two questions: is it an ACI design, and is the anchor adhesive.
// Rows on reinforcement and concrete breakout follow the first, those on temperature, inspection
// and installation mostly the second.
void TCustomAnchorReport::AddMaterialData() {
  const core::TAnchorPosition& position = GetCurrentposition();
  const core::TMaterial& m = position.Material();
  const bool aci = IsACI318();
  const catalogue::TCustomDuebel* anchor = CurrentResult()->CustomDuebel();
  const TContainerScope container(PipeData());
  Add_H1(T(20000092));
  Add_Eingabewerte();
  AddRow(aci ? TReportUtils::GetConcreteCompressiveStrengthACI(m.FACI_CompressiveStrength,
                                                               position.GetUnitSystem())
             : TReportUtils::GetConcreteCompressiveStrengthEU(m.FEC_CompressiveStrength));
  AddRow(TReportUtils::GetConcreteCracked(m.FIsCracked));
  if (aci) {
    AddRow(TReportUtils::GetReinforcementTension(m.FIsReinforcementTension));
    AddRow(TReportUtils::GetReinforcementShear(m.FIsReinforcementShear));
    // Stirrups are a detail of the shear reinforcement, so their row is left out when there is
    // none.
    if (m.FIsReinforcementShear)
      AddRow(TReportUtils::GetReinforcementShearStirrups(m.FIsReinforcementShearStirrups));
  } else {
    AddRow(TReportUtils::GetReinforcementArea(m.FConcreteReinforcement));
    AddRow(TReportUtils::GetReinforcementEdge(m.FEdgeReinforcement));
  }
  AddRow(TReportUtils::GetReinforcementSplitting(m.FIsReinforcementSplitting));
  if (aci) {
    AddRow(TReportUtils::GetEvaluateConcreteBreakoutTension(m.FDoNotEvaluateConcreteTension));
    AddRow(TReportUtils::GetEvaluateConcreteBreakoutShear(m.FDoNotEvaluateConcreteShear));
  }
  const bool adhesive = anchor != nullptr && anchor->IsAdhesiveAnchor();
  // Outside ACI 318 the temperatures are printed for any anchor, under ACI 318 only for an
  // adhesive one. A mechanical ACI anchor gets none of the rows below.
  if (!aci || adhesive) {
    AddRow(TReportUtils::GetMaxShortTermTemperature(m.FMaxShortTermTemperature.Value()));
    AddRow(TReportUtils::GetMaxLongTermTemperature(m.FMaxLongTermTermparature.Value()));
  }
  // adhesive can be true only when anchor is not null, so dereferencing anchor is allowed here.
  if (aci && adhesive)
    if (const std::optional<TReportRow> row = AppliedTemperatureRangeRow(position, *anchor)) AddRow(*row);
  if (aci && adhesive) AddRow(TReportUtils::GetInspection(m.FACI_Inspection));
  if (!aci || adhesive) AddRow(TReportUtils::GetInstallationCondition(m.FACI_ConcreteCondition));
  if (aci && adhesive) AddRow(TReportUtils::GetInstallDirection(m.FInstallDirection));
}

void TCustomAnchorReport::AddGeometryData() {
  const core::TAnchorPosition& position = GetCurrentposition();
  const core::TAnchorGroup& group = position.Geometry().AnchorGroup();
  const core::TConcrete& concrete = position.Geometry().Concrete();
  const core::TAnchorPlate& plate = position.Geometry().AnchorPlate();
  const TContainerScope container(PipeData());
  Add_H1(T(20000079));
  Add_Eingabewerte();
  // A file may hold another group than its layout names (more or fewer anchors, other slots), or slots a
  // layout has none of: the design takes the anchors, and the sheet names the group designed and its
  // slotted anchors.
  const bool itsLayout = group.IsItsLayout();
  AddRow(itsLayout ? TReportUtils::GetAnchorArrangement(group.Arrangement())
                   : TReportUtils::GetAnchorGroupOf(group.Count()));
  // A group that matches its layout is compared with it, so only slots that depart from the layout
  // are named; any other group has its slotted anchors listed in full. An empty text means there
  // is nothing to name, and the row is dropped.
  if (const std::string slotted =
          itsLayout ? core::SlottedAnchorsAgainstLayout(group) : core::SlottedAnchors(group);
      !slotted.empty())
    AddRow(TReportUtils::GetSlottedAnchors(slotted));
  // Without a visible plate the eccentricities and spacings are left out here and the plate's own
  // rows further down. The edge distances and the concrete thickness are printed in either case.
  if (plate.FVisible) {
    if (group.Arrangement() != core::TAnchorArrangement::da1_0)
      AddRow(TReportUtils::GetRotationAngle(group.RotationAngle()));
    AddRow(TReportUtils::GetExzentrizitaet_y(group.FPositionY.Value()));
    AddRow(TReportUtils::GetExzentrizitaet_z(group.FPositionZ.Value()));
    AddRow(TReportUtils::GetAchsabstand_sy1(group.FSy1.Value()));
    AddRow(TReportUtils::GetAchsabstand_sy2(group.FSy2.Value()));
    AddRow(TReportUtils::GetAchsabstand_sz1(group.FSz1.Value()));
    AddRow(TReportUtils::GetAchsabstand_sz2(group.FSz2.Value()));
  }
  // Each side passes its edge setting along with the distance, because the distance alone does not
  // tell whether there is an edge.
  AddRow(TReportUtils::GetEdgeDistance_Left(concrete.FEdgeLeft, concrete.FEdgeDistanceLeft.Value()));
  AddRow(TReportUtils::GetEdgeDistance_Right(concrete.FEdgeRight, concrete.FEdgeDistanceRight.Value()));
  AddRow(TReportUtils::GetEdgeDistance_Top(concrete.FEdgeTop, concrete.FEdgeDistanceTop.Value()));
  AddRow(TReportUtils::GetEdgeDistance_Bottom(concrete.FEdgeBottom, concrete.FEdgeDistanceBottom.Value()));
  AddRow(TReportUtils::GetConcreteThickness(concrete.FThickness.Value()));
  if (!plate.FVisible) return;
  AddRow(TReportUtils::GetAnchorplateShape(plate.FShape));
  // apsViereck and apsEllipse print a width and a length. apsKreis keeps its diameter in FWidth,
  // so FLength is not read for it, and any other shape prints its thickness only.
  if (plate.FShape == catalogue::TAnchorPlateShape::apsViereck ||
      plate.FShape == catalogue::TAnchorPlateShape::apsEllipse) {
    AddRow(TReportUtils::GetAnchorplateWidth(plate.FWidth.Value()));
    AddRow(TReportUtils::GetAnchorplateLength(plate.FLength.Value()));
  } else if (plate.FShape == catalogue::TAnchorPlateShape::apsKreis) {
    AddRow(TReportUtils::GetAnchorplateDiameter(plate.FWidth.Value()));
  }
  AddRow(TReportUtils::GetAnchorplateThickness(plate.FThickness.Value()));
  const std::string heading = foundation::Format("%s - %s", {T(20000009), T(20000070)});
  const std::string suffix =
      foundation::TLengthValue::Class().GetUnitSuffix(foundation::TLengthValue::Class().GetGlobalUnit());
  const core::TProfile& profile = position.Profile();
  AddRow({heading, T(20000214), "y", TReportUtils::LengthValueText(profile.FPositionY.Value()), suffix});
  AddRow({heading, T(20000214), "z", TReportUtils::LengthValueText(profile.FPositionZ.Value()), suffix});
  // The stand-off rows belong to the European method only, so an ACI sheet ends with the position
  // of the profile.
  if (IsACI318()) return;
  const std::string standOff = T(20000808);
  AddRow({standOff, standOff, "", core::TToStr::Abstandsmontage(plate.FStandOffType), ""});
  // Without a stand-off there is no distance and no restraint to state, so only the row with its
  // type remains.
  if (plate.FStandOffType == catalogue::TDuebelBiegungType::dbtNone) return;
  AddRow({standOff, T(20000814), "", TReportUtils::LengthValueText(plate.FStandOffDistance.Value()), suffix});
  AddRow({standOff, T(20000815), "", foundation::Format("%.2f", {plate.FStandOffRestraint}), ""});
}

// Prints only the loads that the position can take, so a missing row means "not possible here" and
// not zero. The index of each symbol follows the method: the shear in y carries "uy" under ACI 318
// and "yd" otherwise.
void TCustomAnchorReport::AddLoadData() {
  const core::TAnchorPosition& position = GetCurrentposition();
  const core::TLoads& loads = position.Loads();
  const bool aci = IsACI318();
  const TContainerScope container(PipeData());
  Add_H1(T(20000043));
  Add_Eingabewerte();
  AddRow(TReportUtils::GetNormalkraft_Nu(loads.FN_u.Value(), aci ? "u" : "d"));
  // Without a shear checker both directions count as possible, so a load is rather printed than
  // lost.
  if (FShear == nullptr || FShear->IsVuyPossible(position))
    AddRow(TReportUtils::GetQuerkraft_Vuy(loads.FV_uy.Value(), aci ? "uy" : "yd"));
  if (FShear == nullptr || FShear->IsVuzPossible(position))
    AddRow(TReportUtils::GetQuerkraft_Vuz(loads.FV_uz.Value(), aci ? "uz" : "zd"));
  if (core::IsMuxPossible(position.Geometry().AnchorGroup().Arrangement()))
    AddRow(TReportUtils::GetBiegemoment_Mux(loads.FM_ux.Value(), aci ? "ux" : "xd"));
  // The moments about y and z need a plate, while the one about x depends on the arrangement of
  // the anchors alone.
  if (position.Geometry().AnchorPlate().FVisible) {
    AddRow(TReportUtils::GetBiegemoment_Muy(loads.FM_uy.Value(), aci ? "uy" : "yd"));
    AddRow(TReportUtils::GetBiegemoment_Muz(loads.FM_uz.Value(), aci ? "uz" : "zd"));
  }
  if (aci) {
    AddRow(TReportUtils::GetSustainedTension(loads.FSustainedLoad));
    AddRow(TReportUtils::GetBuiltUpGroutPads(loads.FBuiltUpGroutPads));
    // The set the design used, which under ACI 318-14 is not the one a file may keep.
    AddRow(TReportUtils::GetLoadFactor(core::DesignLoadFactors(position)));
  }
  AddSeismicRows();
}

void TCustomAnchorReport::AddSeismicRows() {
  // ACI 318 gives one row. The European rows form a chain in which each step returns as soon as
  // the further ones do not apply: seismic at all, then the category, then the source of the
  // displacements, then their values.
  const core::TSeismic& seismic = GetCurrentposition().Seismic();
  using catalogue::TACI_SeismicCategory;
  if (IsACI318()) {
    const TACI_SeismicCategory c = seismic.FCategoryACI;
    AddRow(TReportUtils::GetSeismicCategoryCDEorF(catalogue::IsSeismicDesignCategory(c)));
    return;
  }
  const std::string heading = T(20000620);
  if (!seismic.FIsSeismicEU) return AddRow({heading, heading, "", T(20000093), ""});
  AddRow({heading, T(20000653), "",
          core::TToStr::ErdbebenLeistungskategorieType(seismic.FPerformanceCategoryEU), ""});
  // The way the seismic loads were determined is stated only when their share is not marked as
  // less than 20 percent.
  if (!seismic.FLoadLessThan20PercentEU)
    AddRow({heading, T(20000612), "", core::TToStr::ErdbebenLastermittlungsartType(seismic.FDesignOptionsEU),
            ""});
  // The displacement data belong to category C2 alone.
  if (seismic.FPerformanceCategoryEU != catalogue::TErdbebenLeistungskategorieType::elktC2) return;
  AddRow({heading, T(20000657), "", core::TToStr::ErdbebenVerfahrenType(seismic.FSourceOfDLSValuesEU), ""});
  // The two displacement values are printed only when they were entered by hand; for another
  // source the row above names it and nothing more follows.
  if (seismic.FSourceOfDLSValuesEU != catalogue::TErdbebenVerfahrenType::evtCustom) return;
  const std::string suffix =
      foundation::TLengthValue::Class().GetUnitSuffix(foundation::TLengthValue::Class().GetGlobalUnit());
  AddRow({heading, T(20000614), "", TReportUtils::LengthValueText(seismic.FDLSTensionEU.Value()), suffix});
  AddRow({heading, T(20000615), "", TReportUtils::LengthValueText(seismic.FDLSShearEU.Value()), suffix});
}

void TCustomAnchorReport::FindLastkombination() {
  using catalogue::TLoadType;
  const catalogue::TLoadTypeSet types{TLoadType::ltNormal, TLoadType::ltStaendig, TLoadType::ltVeraenderlich,
                                      TLoadType::ltSeismic};
  // The combination belongs to the result and is not owned here. It can be null, and both
  // AddSectionForces and AddProofs allow for that.
  FLastkombination = CurrentResult()->LastKombinationen().GetLastKombinationMaxEta(types);
}

namespace {

constexpr double cShearTolerance = 0.000001;  // kN or lbf, as the shear proofs count a demand

}  // namespace

void TCustomAnchorReport::AddSectionForces() {
  // The tests up to the empty list come before the container is opened, so a result without forces
  // leaves no heading with an empty table.
  if (FLastkombination == nullptr) return;
  const core::TLastfallResult* loadCase = FLastkombination->LastfallResult();
  const core::TSchnittkraefte* forces = loadCase ? loadCase->SchnittkraefteDefault() : nullptr;
  if (forces == nullptr || forces->Count() == 0) return;
  TPipeDataContainer& data = PipeData();
  const TContainerScope container(data);
  Add_H1(T(20000116));
  data.AddToContainer();
  // The table and its columns have to stand before the rows are added by the loop below.
  AddSectionForcesTable();
  data.AddToContainer();
  // The result's forces are kN in metric and lbf in imperial positions.
  const foundation::TForceUnit unit = GetCurrentposition().GetUnitSystem() == TUnitSystem::usMetric
                                          ? foundation::TForceUnit::fu_kN
                                          : foundation::TForceUnit::fu_lbf;
  for (std::size_t i = 0; i < forces->Count(); ++i) {
    const core::TSchnittkraft& force = *(*forces)[i];
    AddRow(TReportUtils::GetSchnittkraefte(force.FDuebelIndex,
                                           foundation::TForceValue::ConvertedValue(force.V(), unit),
                                           foundation::TForceValue::ConvertedValue(force.N(), unit)));
  }
  // A zero in the shear column reads like a rounding: under a shear along a slot, the anchors in such
  // slots that take none of it are named, also when they take a shear across their slots.
  if (!(forces->Vsdh() > cShearTolerance)) return;
  // These two tell whether any anchor carries shear in a direction at all. If none does, a zero
  // there has nothing to do with a slot, and no anchor is named for it.
  bool carriedY = false;
  bool carriedZ = false;
  for (const auto& force : *forces) {
    carriedY = carriedY || std::fabs(force->Vy()) > cShearTolerance;
    carriedZ = carriedZ || std::fabs(force->Vz()) > cShearTolerance;
  }
  const auto& anchors = GetCurrentposition().Geometry().AnchorGroup().Positions();
  std::string released;
  std::size_t releasedCount = 0;
  bool takesAcross = false;
  for (const auto& force : *forces) {
    const auto number = static_cast<std::size_t>(force->FDuebelIndex);
    // FDuebelIndex counts from 1 and the positions from 0, hence number - 1 below. A 0 or a number
    // beyond the group has no position and is skipped; a negative index becomes a huge number in
    // the cast and is skipped too.
    if (number < 1 || number > anchors.Count()) continue;
    const core::TLangloch slot = anchors[number - 1]->Langloch();
    // A slot along the window's y lets the anchor slide under V_uy, one along z under V_uz.
    const bool alongY = slot == core::TLangloch::llHorizontal;
    const bool alongZ = slot == core::TLangloch::llVertical;
    // Example: three anchors carry Vy of 5, 5 and 0, and the third has a horizontal slot. carriedY
    // is true, the third one's own share is within the tolerance, so it slides and is named as #3.
    // With a vertical slot it would be judged by Vz instead.
    const bool slides = (alongY && carriedY && !(std::fabs(force->Vy()) > cShearTolerance)) ||
                        (alongZ && carriedZ && !(std::fabs(force->Vz()) > cShearTolerance));
    if (!slides) continue;
    // The share along the slot is already known to be zero, so a total shear above the tolerance
    // must act across it. One such anchor is enough to choose the wording for the whole list.
    takesAcross = takesAcross || force->V() > cShearTolerance;
    released += (released.empty() ? "#" : ", #") + std::to_string(number);
    ++releasedCount;
  }
  if (released.empty()) return;
  // Four texts cover one or several anchors, with or without shear across the slot. The list, such
  // as "#2, #5", is put into the chosen one.
  const std::int32_t note = releasedCount == 1
                                ? (takesAcross ? cTextSlottedNoShearAlongOne : cTextSlottedNoShearOne)
                                : (takesAcross ? cTextSlottedNoShearAlong : cTextSlottedNoShear);
  Add_Hinweise(foundation::Format(T(note), {released}));
  data.AddToContainer();
}

// Sets up the sub-report with its headings and columns; the rows come from AddSectionForces. The
// headings carry the global force unit, into which that method converts its values.
void TCustomAnchorReport::AddSectionForcesTable() {
  TPipeDataContainer& data = PipeData();
  data.AddSubReport("Common", "SubReport_Schnittkraefte");
  const std::string unit =
      "[" + foundation::TForceValue::Class().GetUnitSuffix(foundation::TForceValue::Class().GetGlobalUnit()) +
      "]";
  data.SetStaticText("Schnittkraefte_AnchorHeader", T(20012575));
  data.SetStaticText("Schnittkraefte_NormalKraftHeader", TensionHeaderText(unit));
  data.SetStaticText("Schnittkraefte_QuerkraftHeader", ShearHeaderText(unit));
  data.AddField("Schnittkraefte_Anchor", TFieldDataType::dtText);
  data.AddField("Schnittkraefte_Normalkraft", TFieldDataType::dtText);
  data.AddField("Schnittkraefte_Querkraft", TFieldDataType::dtText);
}

void TCustomAnchorReport::AddDrawing() {
  std::int32_t height = 0, width = 0;
  // The call returns 0 on success and fills the height before the width, while the drawer below
  // takes the width first.
  const bool sized = PrintDLL().GetPictureDimensions("Common", "Bild_Bild", height, width) == 0;
  std::optional<uniobject::TUniPicture> picture;
  // The picture is drawn at four times the size of its field in each direction: a field of 500 by
  // 300 asks for 2000 by 1200. Without a drawer or without a usable size nothing is drawn.
  if (sized && FPictureDrawer && width > 0 && height > 0)
    picture = FPictureDrawer(GetCurrentposition(), 4 * width, 4 * height);
  PipeData().AddSubReport("Common", "SubReport_Bild");
  // The picture field is set in any case, with no bytes if there is no drawing, and the hint below
  // then tells the reader why the place is empty.
  PipeData().SetStaticPicture("Bild_Bild", picture.value_or(uniobject::TUniPicture{{}, rpkPng}));
  if (!picture) Add_Hinweise(cPictureNotAvailableText);
}

void TCustomAnchorReport::AddProofs() {
  core::TLastfallResult* loadCase = FLastkombination ? FLastkombination->LastfallResult() : nullptr;
  if (loadCase != nullptr && !loadCase->Nachweise().IsEmpty()) {
    const core::TAnchorPosition& position = GetCurrentposition();
    const std::string method = ToStr().Designmethod(position.DesignMethod(), position.DesignMethodACI318());
    Add_H1(Joined(T(20000213), method));
    // Has to run before the loop, which passes the proofs on to FillReport.
    loadCase->Nachweise().UpdateReport(core::TReportFormat::rfDefault);
    for (std::size_t i = 0; i < loadCase->Nachweise().Count(); ++i) {
      core::TCustomNachweis& proof = *loadCase->Nachweise()[i];
      // Proofs that were not carried out leave no trace in the report, not even a heading.
      if (!proof.NachweisGefuehrt()) continue;
      // One container for each proof. It is declared inside the loop so that the continue after a
      // successful FillReport closes it too.
      const TContainerScope container(PipeData());
      if (FillReport(proof, *this)) continue;
      // A performed proof whose block cannot be written still stands in the report, with the reason.
      Add_H2(core::ProofName(proof.NachweisKind()));
      PipeData().AddToContainer();
      Add_Hinweise(T(cTextProofBlockNotAvailable));
      PipeData().AddToContainer();
    }
  }
  // Stands outside the condition, so the closing verdict is printed even when there is no load
  // case or no proof.
  AddSuitability();
}

// Tries three sources in turn: a disclaimer document of the anchor's group, the maker's disclaimer
// in the report's language, and last the maker's English one. The last path is returned without a
// test that the file exists.
std::filesystem::path TCustomAnchorReport::DisclaimerFile() {
  const catalogue::TCustomDuebel* anchor = CurrentResult()->CustomDuebel();
  const catalogue::TGruppe* group = anchor ? anchor->Gruppe() : nullptr;
  if (group != nullptr && group->Dokumente()) {
    const std::string file = core::TAnchorUtils::GetDocument(
        *group->Dokumente(), catalogue::TDokumentType::dtHaftungsausschluss,
        FSession.DataModule().CurrentLanguage(), FSession.Paths().DocFolder());
    if (!file.empty()) return file;
  }
  // The maker's own disclaimer in the report's language: that of the bound language library.
  const std::string language = ReportLanguageCode();
  // With no language library bound the report counts as English, so the English disclaimer is the
  // right one and no notice is needed.
  if (language.empty() || language == "en") return FMaker.FDisclaimer;
  if (const auto own = FMaker.FDisclaimers.find(language);
      own != FMaker.FDisclaimers.end() && std::filesystem::is_regular_file(own->second))
    return own->second;
  // Reached when the language has no entry or its file is missing. With entries for "es" only, a
  // report in "fr" gets the English text and a notice that names fr.
  FNotices.push_back("The report has no disclaimer in its language (" + language +
                     "); it prints the English disclaimer.");
  return FMaker.FDisclaimer;
}

// Collects the fixed note, the note on the anchor's sizes and the warnings into one text with line
// breaks between them, prints it as a single hint and adds the disclaimer after it.
void TCustomAnchorReport::AddNotes() {
  TPipeDataContainer& data = PipeData();
  const TContainerScope container(data);
  Add_H1(T(20000212));
  data.AddToContainer();
  std::string notes = T(20000086);
  const auto* america = dynamic_cast<const catalogue::TCustomDuebelAmerica*>(CurrentResult()->CustomDuebel());
  // An adFractional anchor in a metric position gets one more note. The cast gives null for an
  // anchor of another family, which is why america is tested before it is used.
  if (IsACI318() && america != nullptr &&
      america->DiameterType() == catalogue::TAnchorDiameterType::adFractional &&
      GetCurrentposition().GetUnitSystem() == TUnitSystem::usMetric)
    notes += "\r\n" + T(20000801);
  // The warnings of the selected anchor qualify the design that is signed (what a seismic design
  // assumes, above all): the report says them as the window's plausibility list does.
  for (const auto& item : CurrentResult()->PlausibilityList())
    if (item->Severity() == core::TSeverityType::Warning && !item->Text().empty())
      notes += "\r\n" + item->Text();
  Add_Hinweise(notes);
  data.AddToContainer();
  Add_Disclaimer(DisclaimerFile());
  data.AddToContainer();
}

// Returns null without a current position or for a method that has no report class, so the caller
// has to test the result. aPrintDLL is taken by value and is released in that case too. The class
// is fixed by the method at this moment, while Build reads the position anew: after a change of
// the design method a new report is needed.
std::unique_ptr<TCustomAnchorReport> CreateAnchorReport(core::TDesignSession& aSession,
                                                        std::unique_ptr<TPrintDLL> aPrintDLL,
                                                        TReportMakerData aMaker,
                                                        const core::IShearLoadAbility* aShear) {
  const core::TAnchorPosition* position = aSession.Project().CurrentPosition();
  if (position == nullptr) return nullptr;
  using core::TDesignMethodACI318Type;
  if (position->DesignMethod() == catalogue::TVerfahrenSelect::veTR029)
    return std::make_unique<TAnchorReportTR029>(aSession, std::move(aPrintDLL), std::move(aMaker), aShear);
  if (position->DesignMethod() != catalogue::TVerfahrenSelect::veACI318) return nullptr;
  // Each edition of ACI 318 has its own report class. A value not listed gives null and no report
  // by the rules of another edition.
  switch (position->DesignMethodACI318()) {
    case TDesignMethodACI318Type::dmACI318_08:
      return std::make_unique<TAnchorReportACI318_08>(aSession, std::move(aPrintDLL), std::move(aMaker),
                                                      aShear);
    case TDesignMethodACI318Type::dmACI318_11:
      return std::make_unique<TAnchorReportACI318_11>(aSession, std::move(aPrintDLL), std::move(aMaker),
                                                      aShear);
    case TDesignMethodACI318Type::dmACI318_14:
      return std::make_unique<TAnchorReportACI318_14>(aSession, std::move(aPrintDLL), std::move(aMaker),
                                                      aShear);
    default:
      return nullptr;
  }
}

}  // namespace report
