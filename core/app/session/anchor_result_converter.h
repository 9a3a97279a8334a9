// Turns an anchor position into the calculation parameters the libraries read: the resulting-forces
// parameters, the ACI 318 parameters of an edition and the European (TR029) parameters. Every length
// goes into the one unit of the calculation (mm for a metric, in for an imperial position), the
// options the interface does not offer are fixed, and the concrete member becomes a rectangle whose
// sides without an edge are infinite.
// The converter only reads its position. Built on a position (the calculation thread's own copy),
// it never touches the data module or the display units, so it may run on any one thread while the
// interface changes the project; built without one, it reads the data module's current position at
// each call (interface thread). Nothing here throws but ECoreError, for an ACI 318 strength class
// that is none of its enumeration's values (TAnchorUtils::GetCompressiveStrengthPsiValue).
#pragma once

#include "catalogue/duebel_types.h"
#include "foundation/units.h"

namespace core {

class TAnchorPosition;
class TCustomCalcParameter;
class TCustomCalcParameterACI318;
class TCalcParameterForces;
class TCalcParameterTR029;
class TCalcParameterBetonEC;

class TAnchorResultConverter {
 public:
  // Reads the data module's current position at each call (none: the calls do nothing).
  TAnchorResultConverter() = default;
  // Reads aPosition, which is not owned and must outlive the converter.
  explicit TAnchorResultConverter(const TAnchorPosition& aPosition) : FPosition(&aPosition) {}

  // Each fills the parameters from the position; a null argument, or no position, changes nothing.
  // Common fill, then the ACI 318 loads, material, temperatures and proof switches.
  void Convert_ACI318(TCustomCalcParameterACI318* aCalcParameter) const;
  // Common fill, then moduli, compression of the anchors and the (empty, hidden) profile.
  void Convert_Forces(TCalcParameterForces* aCalcParameter) const;
  // Common fill, the European concrete, seismic, fire and installation data, then the temperatures.
  void Convert_TR029(TCalcParameterTR029* aCalcParameter) const;

  // mm for usMetric, in otherwise.
  static foundation::TLengthUnit CalcLengthUnit(catalogue::TUnitSystem aUnitSystem);

 private:
  const TAnchorPosition* Position() const;
  void ConvertCommon(const TAnchorPosition& aPosition, TCustomCalcParameter& aCalcParameter) const;
  void ConvertBetonEC(const TAnchorPosition& aPosition, TCalcParameterBetonEC& aCalcParameter) const;

  const TAnchorPosition* FPosition = nullptr;
};

}  // namespace core
