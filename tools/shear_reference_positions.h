// Random positions for the comparison of the engine's concrete shear proofs with the reference
// (tools/shear_reference_check.h): 2 to 9 anchors in grids, staggered rows, diamonds, triangles and
// circles, slotted along or across, near corners and in narrow members, with torsion and with inclined
// and eccentric shear, every edition and seismic design categories A to F, as project file texts that
// the program's design run reads.
// Errors: what the project model throws (a catalogue without the position's country). Threads: the
// calling thread, which owns the data module.
#pragma once

#include <cstdint>
#include <string>

namespace core {
class TdmAnchor;
}

namespace tools {

enum class TShearLayoutFamily { lfGrid, lfStaggered, lfDiamond, lfTriangle, lfCircle };
// "grid", "staggered", "diamond", "triangle", "circle".
std::string ShearLayoutFamilyName(TShearLayoutFamily aFamily);

struct TShearPosition {
  std::string Json;  // the text of a project file with this one position
  TShearLayoutFamily Family = TShearLayoutFamily::lfGrid;
  bool Adhesive = false;
  bool Metric = false;
};

// The position of aSeed (the same seed, the same position), built through aDataModule's project model.
TShearPosition GenerateShearPosition(core::TdmAnchor& aDataModule, std::uint64_t aSeed);

}  // namespace tools
