// The report options of a project: the viewer's zoom, which date the report prints and whether the
// project information is printed. Not stored in the project file. Interface thread only.
#pragma once

#include <cstdint>

#include "core/app/model/common_types.h"
#include "core/app/model/custom_parameter.h"
#include "persistence/basic_types.h"

namespace core {

// How the report viewer zooms.
DV_ENUM(TZoomSetting, "ParameterReport", zsWholePage, zsPageWidth, zs100Percent, zsPercentage)

class TReport : public TCustomParameter {
 public:
  std::int32_t FZoomPercentage = 0;
  TZoomSetting FZoomSettingType = TZoomSetting::zsWholePage;  // property ZoomSettingsType
  TDateType FDateType = TDateType::dtNone;
  persistence::TDate FCurrentDate;
  bool FPrintProjectInfo = false;

  TZoomSetting ZoomSettingsType() const { return FZoomSettingType; }
  void SetZoomSettingsType(TZoomSetting aValue) { FZoomSettingType = aValue; }

  // 100 %, page width, today's date printed as the current date, no project information.
  void Init() override;

  DV_CLASS(TReport, TCustomParameter, "ParameterReport")
  static void DvDescribe(persistence::TClassBuilder<TReport>& c) {
    c.Field(DV_FIELD(FZoomPercentage));
    c.Field(DV_FIELD(FZoomSettingType));
    c.Field(DV_FIELD(FDateType));
    c.Field(DV_FIELD(FCurrentDate));
    c.Field(DV_FIELD(FPrintProjectInfo));
  }
};

}  // namespace core
