// The anchor picture of one position: a spot light, the anchors with nuts, slotted holes and numbers,
// the dimension chains, the load arrows with their labels, the concrete member with its edges or
// broken-off sides, the anchor plate and the centre marks, built into a CAD document as groups and
// constructions whose sort orders are the input ids they stand for; and what a hover or click on it
// means (a hint, an edge switched, an in-place editor for an input id).
//
// Picture coordinates are millimetres: x along the position's y axis (plate width), y along its z
// axis (plate length), z along the anchor axis out of the concrete surface (z = 0). Nothing of the
// position is kept between rebuilds. Broken sides come from a seeded random source, so a picture of
// the same position and seed is always the same. The shear rules come from an IShearLoadAbility
// (observed, may be null: every shear is shown). Interface thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "foundation/point.h"
#include "picture/custom_grafik.h"

namespace core {
class IShearLoadAbility;
class TAnchorPosition;
class TAnchorProject;
}  // namespace core

namespace picture {

// The n points of a broken edge from aStart to aEnd: the ends exact, the inner points moved across
// the line by aAmplitude * r / 10 with r a random integer 0..9 drawn from aRandom.
foundation::TPointList MakeBreakLine(const foundation::TPoint3D& aStart, const foundation::TPoint3D& aEnd,
                                     int aN, double aAmplitude, std::mt19937& aRandom);

// What a click on the picture asks for.
struct TGrafikClick {
  enum class TKind : unsigned char { ckNone, ckEdgeToggled, ckEditor };
  TKind Kind = TKind::ckNone;
  std::int32_t InputId = 0;  // the side's id (edge) or the edited input id (editor)
};

// The derived sizes of a position in millimetres (see grafik.cpp for the rules).
struct TGrafikMeasures {
  bool P = false;  // the plate is shown
  double W = 0, L = 0, t = 0, tStar = 0, zA = 0, zT = 0, zC = 0, e = 0, h = 0, hStar = 0;
  double Left = 0, Right = 0, Bottom = 0, Top = 0, ly = 0, lz = 0;
  double xL = 0, xR = 0, yB = 0, yT = 0;
};
TGrafikMeasures MeasuresOf(const core::TAnchorPosition& aPosition);

class TGrafik : public TCustomGrafik {
 public:
  using TTextLookup = std::function<std::string(std::int32_t aTextId)>;

  // aTexts answers the hint texts by text id (the language library when empty).
  explicit TGrafik(cad::TCAD_Document& aDocument, TTextLookup aTexts = {});

  // The seed of the broken sides: each side draws from a random source of its own started from the
  // seed and the side at every rebuild, so the same position and seed always give the same picture
  // (a switched edge leaves the other sides as they were).
  void SetRandomSeed(std::uint32_t aSeed) { FSeed = aSeed; }
  void SetShearLoadAbility(const core::IShearLoadAbility* aShear) { FShear = aShear; }

  // Rebuilds the whole picture from aPosition; the first rebuild zooms to all.
  void Aktualisize(const core::TAnchorPosition& aPosition);

  // The hint of the construction under the mouse after DoMouseMove; empty for none.
  const std::string& HoverHint() const { return FHoverHint; }
  bool HintVisible() const { return FHintVisible; }
  // The hint of a sort order ("%s [%s]" with the unit where it has one; load symbols of the last
  // rebuilt position's design method); empty for a sort order without hint.
  std::string HintFor(std::int32_t aSortOrder) const;
  // The load symbol of an input id 3002..3007: "Nu", "Vuy" ... for ACI 318, else "Nd", "Vyd" ...
  static std::string GetLoadName(std::int32_t aInputId, bool aAci318);

  // The project whose current position a click on a concrete side changes (observed, may be null:
  // then a side click does nothing). It must outlive the picture or be unset first.
  void SetProject(core::TAnchorProject* aProject) { FProject = aProject; }
  // Told what each click meant, after the click was reduced to one construction: a concrete side
  // has switched its edge in the project's current position (the project marked changed, the
  // side's id queued as change item) and the picture is rebuilt; an editable value asks for the
  // in-place editor of its input id at AktMousePoint.
  std::function<void(const TGrafikClick&)> OnClick;
  const TGrafikClick& LastClick() const { return FLastClick; }

  static bool IsConcreteSide(std::int32_t aSortOrder);
  static bool IsEditable(std::int32_t aSortOrder);
  static void ToggleConcreteEdge(core::TAnchorProject& aProject, std::int32_t aSortOrder);

  void DoMouseMove(int aX, int aY) override;
  void DoConstructionsSelected() override;

 private:
  void AddLight();
  void AddAnchors(const core::TAnchorPosition& aPosition, const TGrafikMeasures& aM);
  void AddDimensionChains(const core::TAnchorPosition& aPosition, const TGrafikMeasures& aM);
  void AddOffsetMarks(const core::TAnchorPosition& aPosition, const TGrafikMeasures& aM);
  void AddLoads(const core::TAnchorPosition& aPosition, const TGrafikMeasures& aM);
  void AddConcrete(const core::TAnchorPosition& aPosition, const TGrafikMeasures& aM);
  void AddAnchorPlate(const core::TAnchorPosition& aPosition, const TGrafikMeasures& aM);
  void AddCentreMarks(const core::TAnchorPosition& aPosition, const TGrafikMeasures& aM);
  void AddDashedMark(const foundation::TPoint3D& aFrom, const foundation::TPoint3D& aTo,
                     const std::string& aLabel);
  std::string Text(std::int32_t aTextId) const;

  TTextLookup FTexts;
  std::uint32_t FSeed = 1;
  const core::IShearLoadAbility* FShear = nullptr;
  core::TAnchorProject* FProject = nullptr;
  bool FAci318Symbols = true;  // the load symbols of the last rebuilt position's design method
  TGrafikClick FLastClick;
  std::string FHoverHint;
  bool FHintVisible = false;
};

}  // namespace picture
