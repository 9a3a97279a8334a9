#include "core/app/model/report_options.h"

#include "core/app/model/local_system.h"

namespace core {

void TReport::Init() {
  FZoomPercentage = 100;
  FZoomSettingType = TZoomSetting::zsPageWidth;
  FDateType = TDateType::dtCurrent;
  FCurrentDate = Today();
  FPrintProjectInfo = false;
}

}  // namespace core
