// The project file text the property check edits: its position, quantities and units (the factors
// from foundation/unit_factors.h), over RapidJSON. Any thread.
#pragma once

#include <rapidjson/document.h>

#include <filesystem>
#include <string>

#include "catalogue/duebel_types.h"
#include "foundation/unit_factors.h"
#include "foundation/units.h"

namespace tools::property_check {

namespace fs = std::filesystem;
using TDocument = rapidjson::Document;
using TValue = rapidjson::Value;
using TAllocator = TDocument::AllocatorType;
using catalogue::TUnitSystem;
using foundation::TForceUnit;
using foundation::TLengthUnit;
using foundation::TMomentUnit;

// The calculation units of the imperial designs in those of the metric ones: 1 lbf in kN, 1 in and 1 ft in m.
inline constexpr double cKilonewtonsPerPound = foundation::cNewtonsPerPoundForce / 1000;
inline constexpr double cMetresPerInch = foundation::cMillimetresPerInch / 1000;
inline constexpr double cMetresPerFoot = 12 * cMetresPerInch;

double FactorOf(const std::string& aUnit);

TValue& PositionOf(TDocument& aDocument);

double Quantity(const TValue& aValue);

void SetQuantity(TValue& aValue, double aNumber);

std::string Text(const TValue& aValue);

TDocument Parse(const std::string& aText);

void SetString(TValue& aValue, const std::string& aText, TAllocator& aAllocator);

double Millimetres(const TValue& aValue);

}  // namespace tools::property_check
