// Feeds arbitrary bytes to the point-list stream reader; whatever points come out go through the
// polygon, hull and point-in-polygon routines. Any crash, sanitizer report or broken round trip is
// a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "foundation/cad_utilities.h"
#include "foundation/convex_hull.h"
#include "foundation/point_list.h"
#include "foundation/polygon.h"

using namespace foundation;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TPoint3DList list;
  try {
    list.LoadFromSream(std::span<const std::uint8_t>(data, size));
  } catch (const EPointStreamError&) {
    // The complete points before the damage stay; use them all the same.
  }
  if (list.Count() > 64) return 0;  // keep the quadratic routines quick

  TPointStreamBytes saved;
  list.SaveToStream(saved, 1.0);
  TPoint3DList again;
  again.LoadFromSream(saved);
  if (again.Count() != list.Count()) std::abort();

  const TPointList2D flat = list.ToPointList2D(TConversionStategy2D3D::csIgnoreZ);
  TPolygon polygon;
  for (const TPoint2D& p : flat) polygon.Add(p);
  const TPoint2D probe = flat.empty() ? TPoint2D{} : flat.front().Middle(flat.back());
  (void)polygon.Flaeche();
  (void)polygon.Schwerpunkt();
  (void)polygon.AllMomentValues(probe);
  (void)polygon.IsPointInPolygon(probe);
  TGerade line;
  line.SetKonstanten(1.0, -0.5, 0.25);
  TPolygon cut;
  polygon.CutAboveLine(line, cut);
  polygon.CutOutsideRect(TDblRect{-1.0, 1.0, 1.0, -1.0});
  TPointList2D hull;
  ConvexHull2D(flat, false, hull);
  ConvexHull2D(flat, true, hull);
  (void)SignedDistanceToPolygon(flat, probe);
  (void)IsPointInPointList(probe.ToPoint3D(0.0), list.ToPointList());
  TPoint2DList list2D;
  list2D.FromPointList2D(flat);
  (void)list2D.CenterOfGravity();
  list.SortByAngle(list.GetCenter());
  list.SortByVector({1.0, 2.0, 3.0});
  for (const TPoint3D& p : list) (void)NormalizeAngle(p.x);
  return 0;
}
