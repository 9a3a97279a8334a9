/*
 * Reads and writes quantities of a RapidJSON project document, each an object with a number in
 * FValue and a unit name in FUnit. Quantity and SetQuantity touch the bare number only, so a
 * caller mixing units multiplies by FactorOf on reading and divides by it on writing, as
 * Millimetres does for the reading half. PositionOf hands out a reference into the document, which
 * must outlive it.
 */
#include "tools/property_project_text.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <numbers>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tools/property_project_text.h"

namespace tools::property_check {

namespace {

struct TUnitFactor {
  const char* Name;
  double Factor;  // to mm, kN or kNm
};

// A number times its Factor is in mm, kN or kNm, and dividing by it goes back: 25 lu_cm are 250
// mm.
const TUnitFactor cUnitFactors[] = {{"lu_mm", 1},
                                    {"lu_cm", 10},
                                    {"lu_m", 1000},
                                    {"lu_in", foundation::cMillimetresPerInch},
                                    {"lu_ft", 12 * foundation::cMillimetresPerInch},
                                    {"fu_N", 0.001},
                                    {"fu_daN", 0.01},
                                    {"fu_kN", 1},
                                    {"fu_lbf", cKilonewtonsPerPound},
                                    {"fu_kipf", 1000 * cKilonewtonsPerPound},
                                    {"mu_kNm", 1},
                                    {"mu_Nm", 0.001},
                                    {"mu_Nmm", 1e-6},
                                    {"mu_daNm", 0.01},
                                    {"mu_lbf_in", cKilonewtonsPerPound* cMetresPerInch},
                                    {"mu_lbf_ft", cKilonewtonsPerPound* cMetresPerFoot},
                                    {"mu_kipfft", 1000 * cKilonewtonsPerPound* cMetresPerFoot}};

}  // namespace

double FactorOf(const std::string& aUnit) {
  for (const TUnitFactor& unit : cUnitFactors)
    if (aUnit == unit.Name) return unit.Factor;
  // Throwing keeps a misspelt unit from passing as a factor of 1 and skewing the numbers
  // unnoticed.
  throw std::runtime_error("a project file quantity has the unknown unit " + aUnit);
}

TValue& PositionOf(TDocument& aDocument) {
  return aDocument["FPositions"]["@Items"][0];
}

double Quantity(const TValue& aValue) {
  return aValue["FValue"].GetDouble();
}

void SetQuantity(TValue& aValue, double aNumber) {
  aValue["FValue"].SetDouble(aNumber);
}

std::string Text(const TValue& aValue) {
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  aValue.Accept(writer);
  return {buffer.GetString(), buffer.GetSize()};
}

// Valid JSON whose root is an array or a plain value is refused too, since the accessors look up
// members by name.
TDocument Parse(const std::string& aText) {
  TDocument document;
  document.Parse(aText.c_str());
  if (document.HasParseError() || !document.IsObject())
    throw std::runtime_error("a generated project is no JSON object");
  return document;
}

// The text is copied into the allocator's memory, so aText may be a temporary; the allocator has
// to be that of the document holding aValue.
void SetString(TValue& aValue, const std::string& aText, TAllocator& aAllocator) {
  aValue.SetString(aText.c_str(), static_cast<rapidjson::SizeType>(aText.size()), aAllocator);
}

double Millimetres(const TValue& aValue) {
  return Quantity(aValue) * FactorOf(aValue["FUnit"].GetString());
}

}  // namespace tools::property_check
