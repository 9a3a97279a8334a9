// Enumerations shared by the application core: how a report dates itself, which contact a project
// information record is, and how a project file load ended. Their value names are written into the
// project file, so the order and spelling are fixed.
#pragma once

#include <cstdint>
#include <string_view>

#include "persistence/type_info.h"

namespace core {

DV_ENUM(TDateType, "CommonTypes", dtNone, dtCurrent, dtSelected)

// The contact a TCustomInfo record stands for: contractor, building owner, engineer.
DV_ENUM(TInfoTyp, "CommonTypes", itNone, itFirma, itBauherr, itPlaner)

DV_ENUM(TLoadProjectStatus, "CommonTypes", lpSuccess, lpError_TooOld, lpError_TooNew, lpError_InvalidFile)

}  // namespace core
