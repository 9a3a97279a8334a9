// Random positions of ACI 318 as the window builds them, each as the text of a project file of its
// own; the same seed gives the same position. One generation at a time per data module.
#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "core/app/session/dm_anchor.h"
#include "tools/property_project_text.h"

namespace tools::property_check {

class TRandom {
 public:
  explicit TRandom(std::uint64_t aSeed) : FEngine(aSeed) {}
  double Uniform(double aLow, double aHigh) {
    return std::uniform_real_distribution<double>(aLow, aHigh)(FEngine);
  }
  bool Chance(double aProbability) { return Uniform(0, 1) < aProbability; }
  int Pick(int aCount) { return std::uniform_int_distribution<int>(0, aCount - 1)(FEngine); }
  double Sign() { return Chance(0.5) ? 1.0 : -1.0; }
  // aLow … aHigh rounded to a multiple of aStep.
  double Stepped(double aLow, double aHigh, double aStep) {
    return std::max(aLow, std::round(Uniform(aLow, aHigh) / aStep) * aStep);
  }

 private:
  std::mt19937_64 FEngine;
};

std::uint64_t BaseSeed(std::uint64_t aSeed, std::size_t aIndex);

// A generated position: the project file text and what the relations need to know of it.
struct TBase {
  std::string Json;
  std::string Anchor;  // the catalogue name of the anchor designed
  bool Metric = false;
};

double Rounded(double aValue, double aStep);

bool Slotted(const core::TAnchorGroup& aGroup);

// A random position of ACI 318 as the window builds it, as the text of a project file of its own.
TBase Generate(core::TdmAnchor& aDataModule, TRandom& aRandom);

}  // namespace tools::property_check
