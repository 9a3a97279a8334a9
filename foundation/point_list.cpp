// Point lists, the binary point-list stream, point generators and polygon sign tests.
#include "foundation/point_list.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <numeric>
#include <string>

#include "foundation/matrix.h"

namespace foundation {

namespace {

constexpr double cPi = 3.14159265358979323846;
constexpr double cTwoPi = 2.0 * cPi;
// Serves as the start value of the min/max searches below, and is what several of them return when
// no point qualifies.
constexpr double cInf = std::numeric_limits<double>::infinity();

// Ascending order of keys that is a strict weak ordering even for NaN (sorted last), so the sort
// is well defined; keys within the SameValue tolerance keep whatever order this gives them.
bool KeyLess(double a, double b) {
  // Without the two NaN tests, NaN would compare as equivalent to every number, which breaks the
  // ordering std::sort requires. Keys 3, NaN, 1 come out as 1, 3, NaN.
  if (std::isnan(a)) return false;
  if (std::isnan(b)) return true;
  return a < b;
}

// Computes each key once, sorts key/point pairs and then copies the points back. The list is
// written only in the last loop, so a throwing key function leaves it unchanged. std::sort is not
// stable: points with equal keys may swap places.
template <typename Point>
void SortByKey(std::vector<Point>& aList, const std::function<double(const Point&)>& aKey) {
  std::vector<std::pair<double, Point>> keyed;
  keyed.reserve(aList.size());
  for (const Point& p : aList) keyed.emplace_back(aKey(p), p);
  std::sort(keyed.begin(), keyed.end(),
            [](const auto& a, const auto& b) { return KeyLess(a.first, b.first); });
  for (std::size_t i = 0; i < keyed.size(); ++i) aList[i] = keyed[i].second;
}

// Strict check for access to an existing element: valid indices run from 0 to size - 1, so an
// empty list rejects every index.
template <typename Point>
void CheckIndex(const std::vector<Point>& aList, int aIndex) {
  if (aIndex < 0 || static_cast<std::size_t>(aIndex) >= aList.size()) throw EListError(aIndex);
}

// Copies aCount points from aStartIndex, and throws instead of shortening the range. The start may
// equal the size, so an empty slice at the end is allowed. With 5 points, start 3 and count 2
// gives points 3 and 4.
template <typename Point>
std::vector<Point> Slice(const std::vector<Point>& aList, int aStartIndex, int aCount) {
  if (aStartIndex < 0 || static_cast<std::size_t>(aStartIndex) > aList.size()) throw EListError(aStartIndex);
  if (aCount < 0) throw EListError(aCount);
  // Added in 64 bits, because start plus count can exceed the int range.
  const long long last = static_cast<long long>(aStartIndex) + aCount;
  // The error carries the last index asked for: 5 points, start 3, count 3 gives last = 6 and
  // reports index 5.
  if (static_cast<std::size_t>(last) > aList.size()) throw EListError(last - 1);
  return {aList.begin() + aStartIndex, aList.begin() + static_cast<std::ptrdiff_t>(last)};
}

// Appends the low byte first by shifting, so the result does not depend on the byte order of the
// machine. The value 0x0102 in 4 bytes becomes 02 01 00 00.
void PutLE(TPointStreamBytes& out, std::uint64_t bits, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>((bits >> (8 * i)) & 0xFFU));
}

// Inverse of PutLE. The caller must ensure that the given number of bytes is readable. Each byte
// is widened to 64 bits before the shift, since shifting a promoted int by 32 or more is
// undefined.
std::uint64_t GetLE(const std::uint8_t* in, int bytes) {
  std::uint64_t bits = 0;
  for (int i = 0; i < bytes; ++i) bits |= static_cast<std::uint64_t>(in[i]) << (8 * i);
  return bits;
}

// A rounded count of generated points, checked before it becomes an integer.
int GuardedPointCount(double aCount, const char* aRoutine) {
  // The negated comparison also catches NaN, for which every ordered comparison is false; infinity
  // fails the upper bound. The test works on the double because converting an out-of-range double
  // to int is undefined.
  if (!(aCount >= 0.0) || aCount > TPointUtils::cMaxGeneratedPoints) {
    throw EFoundationError(std::string(aRoutine) + ": the number of points is not a finite count up to " +
                           std::to_string(TPointUtils::cMaxGeneratedPoints));
  }
  return static_cast<int>(aCount);
}

// Callers divide a full turn by this count, so zero has to be stopped before that division.
void CheckSegments(int aSegments, const char* aRoutine) {
  if (aSegments < 1) {
    throw EFoundationError(std::string(aRoutine) + ": the number of segments must be at least 1, not " +
                           std::to_string(aSegments));
  }
}

}  // namespace

// ---- TPoint3DList ----

void TPoint3DList::SetCapacity(int aValue) {
  if (aValue < 0) throw EListError(aValue);
  // A capacity below the current count drops points from the end: 10 points with capacity 4 keep
  // the first 4. A larger capacity only reserves memory and leaves the count alone.
  if (static_cast<std::size_t>(aValue) < FList.size()) {
    FList.resize(static_cast<std::size_t>(aValue));
    FList.shrink_to_fit();
  } else {
    FList.reserve(static_cast<std::size_t>(aValue));
  }
}

// Appending a list to itself doubles it. The copy is needed because vector::insert must not
// receive iterators into the vector it is growing.
void TPoint3DList::AddList(const TPoint3DList& aList) {
  const std::vector<TPoint3D> copy = aList.FList;  // safe when aList is this list
  FList.insert(FList.end(), copy.begin(), copy.end());
}

void TPoint3DList::AddList(const TPointList& aList) {
  FList.reserve(FList.size() + aList.size());
  FList.insert(FList.end(), aList.begin(), aList.end());
}

void TPoint3DList::Assign(const TPoint3DList& aSource) {
  if (&aSource != this) FList = aSource.FList;
}

// Later points move down by one index, so a loop that deletes several by index should run from the
// back.
void TPoint3DList::Delete(int aIndex) {
  CheckIndex(FList, aIndex);
  FList.erase(FList.begin() + aIndex);
}

// Has three outcomes. With 3 points, index 3 appends, index 4 returns false and changes nothing,
// and index -1 throws.
bool TPoint3DList::Insert(int aIndex, const TPoint3D& aItem) {
  if (aIndex < 0) throw EListError(aIndex);
  if (static_cast<std::size_t>(aIndex) > FList.size()) return false;
  FList.insert(FList.begin() + aIndex, aItem);
  return true;
}

// Reading past the end yields the origin, which a caller cannot tell from a stored origin; only a
// negative index throws. SetItem is stricter and throws in both cases.
TPoint3D TPoint3DList::GetItem(int aIndex) const {
  if (aIndex < 0) throw EListError(aIndex);
  if (static_cast<std::size_t>(aIndex) >= FList.size()) return {};
  return FList[static_cast<std::size_t>(aIndex)];
}

void TPoint3DList::SetItem(int aIndex, const TPoint3D& aItem) {
  CheckIndex(FList, aIndex);
  FList[static_cast<std::size_t>(aIndex)] = aItem;
}

// Uses the tolerant comparison of Equals, so a nearly equal point counts as contained.
bool TPoint3DList::Contains(const TPoint3D& aValue) const {
  return std::any_of(FList.begin(), FList.end(), [&](const TPoint3D& p) { return p.Equals(aValue, 0.0F); });
}

// The loop does not stop at a match, so the last matching index wins: in A, B, A the result for A
// is 2. Returns -1 if nothing matches.
int TPoint3DList::IndexOf(const TPoint3D& aValue) const {
  int result = -1;
  for (int i = 0; i < Count(); ++i) {
    if (FList[static_cast<std::size_t>(i)].Equals(aValue, 0.0F)) result = i;
  }
  return result;
}

// Mean of the points, not the centroid of an outline: a duplicated point pulls the result towards
// itself.
TPoint3D TPoint3DList::GetCenter() const {
  return GetPointListCenter(FList);
}

// An empty list returns false and leaves the minima at +infinity and the maxima at -infinity, so
// check the result before using the bounds.
bool TPoint3DList::GetBoundingCube(double& aMinX, double& aMinY, double& aMinZ, double& aMaxX, double& aMaxY,
                                   double& aMaxZ) const {
  // Starting from opposite infinities lets the first point replace both bounds. A NaN coordinate
  // loses every comparison and is skipped.
  aMinX = aMinY = aMinZ = cInf;
  aMaxX = aMaxY = aMaxZ = -cInf;
  for (const TPoint3D& p : FList) {
    aMinX = std::min(aMinX, p.x);
    aMinY = std::min(aMinY, p.y);
    aMinZ = std::min(aMinZ, p.z);
    aMaxX = std::max(aMaxX, p.x);
    aMaxY = std::max(aMaxY, p.y);
    aMaxZ = std::max(aMaxZ, p.z);
  }
  return !FList.empty();
}

namespace {
// Gives 0 for an empty list, unlike GetBoundingCube. The search is seeded with the first element,
// so a NaN there stays the result, while a later NaN is ignored.
template <typename Point, typename Get>
double Extreme(const std::vector<Point>& aList, Get aGet, bool aMax) {
  if (aList.empty()) return 0.0;
  double result = aGet(aList.front());
  for (const Point& p : aList) result = aMax ? std::max(result, aGet(p)) : std::min(result, aGet(p));
  return result;
}
}  // namespace

double TPoint3DList::MinX() const {
  return Extreme(
      FList, [](const TPoint3D& p) { return p.x; }, false);
}
double TPoint3DList::MinY() const {
  return Extreme(
      FList, [](const TPoint3D& p) { return p.y; }, false);
}
double TPoint3DList::MinZ() const {
  return Extreme(
      FList, [](const TPoint3D& p) { return p.z; }, false);
}
double TPoint3DList::MaxX() const {
  return Extreme(
      FList, [](const TPoint3D& p) { return p.x; }, true);
}
double TPoint3DList::MaxY() const {
  return Extreme(
      FList, [](const TPoint3D& p) { return p.y; }, true);
}
double TPoint3DList::MaxZ() const {
  return Extreme(
      FList, [](const TPoint3D& p) { return p.z; }, true);
}

// Smallest x among the points whose y matches aFixedY within the SameValue tolerance. For (1,0),
// (3,0), (0,5) and aFixedY 0 the result is 1. With no match it is +infinity, whereas the overload
// without an argument gives 0 for an empty list.
double TPoint3DList::MinX(double aFixedY) const {
  double result = cInf;
  for (const TPoint3D& p : FList) {
    if (SameValue(p.y, aFixedY, 0.0)) result = std::min(result, p.x);
  }
  return result;
}

// Counterpart of MinX(aFixedY); no match gives -infinity.
double TPoint3DList::MaxX(double aFixedY) const {
  double result = -cInf;
  for (const TPoint3D& p : FList) {
    if (SameValue(p.y, aFixedY, 0.0)) result = std::max(result, p.x);
  }
  return result;
}

// Here x selects the points and y is measured; no match gives +infinity.
double TPoint3DList::MinY(double aFixedX) const {
  double result = cInf;
  for (const TPoint3D& p : FList) {
    if (SameValue(p.x, aFixedX, 0.0)) result = std::min(result, p.y);
  }
  return result;
}

// Selects by x like MinY(aFixedX); no match gives -infinity.
double TPoint3DList::MaxY(double aFixedX) const {
  double result = -cInf;
  for (const TPoint3D& p : FList) {
    if (SameValue(p.x, aFixedX, 0.0)) result = std::max(result, p.y);
  }
  return result;
}

// Compares each pair once, so the cost grows with the square of the count: 1000 points need 499500
// distances. Fewer than two points give 0.
double TPoint3DList::MaxDistance() const {
  double result = 0.0;
  for (std::size_t i = 0; i < FList.size(); ++i) {
    for (std::size_t j = i + 1; j < FList.size(); ++j) result = std::max(result, FList[i].Distance(FList[j]));
  }
  return result;
}

void TPoint3DList::Move(const TPoint3D& aVector) {
  for (TPoint3D& p : FList) p = p.Add(aVector);
}

// Scales about the origin, not the centre of the list, so a list centred at (10,0,0) scaled by 2
// ends up centred at (20,0,0).
void TPoint3DList::Scale(double aValue) {
  for (TPoint3D& p : FList) p = p.Scale(aValue);
}

// Pushes each point aDelta away from the centre along its own direction: x values 0 and 4 with
// delta 1 become -1 and 5. A point exactly at the centre stays, because Normalize returns the
// origin for it. A negative delta pulls inwards and can carry a point past the centre.
void TPoint3DList::GrowFromCenter(double aDelta) {
  // Taken once before the loop; recomputing it while points move would shift the reference for the
  // later ones.
  const TPoint3D c = GetCenter();
  for (TPoint3D& p : FList) p = p.Add(p.Subtract(c).Normalize().Scale(aDelta));
}

void TPoint3DList::Rotate(const TPoint3D& aCenter, const TPoint3D& aAxis, double aAngleInDeg) {
  for (TPoint3D& p : FList) p = p.Rotate(aCenter, aAxis, aAngleInDeg);
}

void TPoint3DList::SetX(double aNewXValue) {
  for (TPoint3D& p : FList) p.x = aNewXValue;
}

void TPoint3DList::SetY(double aNewYValue) {
  for (TPoint3D& p : FList) p.y = aNewYValue;
}

void TPoint3DList::SetZ(double aNewZValue) {
  for (TPoint3D& p : FList) p.z = aNewZValue;
}

void TPoint3DList::Transform(const Matrix& aMatrix) {
  for (TPoint3D& p : FList) p = TransformPoint(p, aMatrix);
}

// Inverts a local copy once for the whole list, so the caller's matrix stays unchanged.
void TPoint3DList::Untransform(const Matrix& aMatrix) {
  Matrix inverse = aMatrix;
  inverse.CADInvert(cSingleTinyEpsilon);
  for (TPoint3D& p : FList) p = TransformPoint(p, inverse);
}

void TPoint3DList::FromOcsToWcs(const TPoint3D& aOcsAxis) {
  for (TPoint3D& p : FList) p = p.FromOcsToWcs(aOcsAxis);
}

void TPoint3DList::FromWcsToOcs(const TPoint3D& aOcsAxis) {
  for (TPoint3D& p : FList) p = p.FromWcsToOcs(aOcsAxis);
}

// Replaces points in place and in order. If aFunc throws, the earlier points are already changed.
// aFunc must not add to or remove from this list, as that would invalidate the loop's iterators.
void TPoint3DList::UpdateAll(const TPoint3DFunc& aFunc) {
  for (TPoint3D& p : FList) p = aFunc(p);
}

// Orders by projection onto aVector: (1,0,0) sorts by x, and its negation reverses that. The
// vector needs no unit length, since a positive factor does not affect the order. A zero vector
// gives finite points equal keys and thus no defined order.
void TPoint3DList::SortByVector(const TPoint3D& aVector) {
  SortByKey<TPoint3D>(FList, [&](const TPoint3D& p) { return p.Dot(aVector); });
}

// aVector is the centre the angles are measured around, not a direction. Points are ordered
// counter-clockwise from +X in the XY plane; z is ignored.
void TPoint3DList::SortByAngle(const TPoint3D& aVector) {
  constexpr double r = static_cast<double>(1.0F / 360.0F);
  SortByKey<TPoint3D>(FList, [&](const TPoint3D& p) {
    const TPoint3D q = p.Subtract(aVector);
    double a = TPoint2D{q.x, q.y}.AngleInDegree();
    // Removes whole turns, then lifts negative angles by 360. A point straight below the centre
    // has -90 and gets key 270, so it sorts after one straight above with 90.
    a = a - std::trunc(a * r) * 360.0;
    if (a < 0.0) a += 360.0;
    return a;
  });
}

TPointList TPoint3DList::ToPointList(int aStartIndex, int aCount) const {
  return Slice(FList, aStartIndex, aCount);
}

TPointList2D TPoint3DList::ToPointList2D(TConversionStategy2D3D aConversionStrategy) const {
  TPointList2D result;
  result.reserve(FList.size());
  for (const TPoint3D& p : FList) result.push_back(TPoint2D::FromPoint3D(p, aConversionStrategy));
  return result;
}

// aW is attached to each point as it is; the coordinates are not multiplied by it.
TPointList4D TPoint3DList::ToPointList4D(double aW) const {
  TPointList4D result;
  result.reserve(FList.size());
  for (const TPoint3D& p : FList) result.push_back(p.ToPoint4d(aW));
  return result;
}

// Writes a 4-byte signed count, then x, y and z of each point as 8-byte doubles, all
// little-endian: 2 points take 52 bytes. Previous stream content is replaced. LoadFromSream does
// not undo aFaktor, so a factor other than 1 persists in the reloaded points.
void TPoint3DList::SaveToStream(TPointStreamBytes& aStream, double aFaktor) const {
  // Checked before the stream is cleared, so a list too large for the signed 32-bit count leaves
  // the stream untouched.
  if (FList.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    throw EPointStreamError("Point list stream: too many points to write (" + std::to_string(FList.size()) +
                            ")");
  }
  aStream.clear();
  aStream.reserve(4 + 24 * FList.size());
  PutLE(aStream, static_cast<std::uint32_t>(static_cast<std::int32_t>(FList.size())), 4);
  for (const TPoint3D& p : FList) {
    PutLE(aStream, std::bit_cast<std::uint64_t>(p.x * aFaktor), 8);
    PutLE(aStream, std::bit_cast<std::uint64_t>(p.y * aFaktor), 8);
    PutLE(aStream, std::bit_cast<std::uint64_t>(p.z * aFaktor), 8);
  }
}

// The old points are discarded first, even if the stream is then rejected. Bytes beyond the
// announced points are ignored.
void TPoint3DList::LoadFromSream(std::span<const std::uint8_t> aStream) {
  FList.clear();
  if (aStream.size() < 4) {
    throw EPointStreamError("Point list stream: " + std::to_string(aStream.size()) +
                            " bytes are too few for the point count");
  }
  const auto n = static_cast<std::int32_t>(static_cast<std::uint32_t>(GetLE(aStream.data(), 4)));
  if (n < 0) throw EPointStreamError("Point list stream: negative point count " + std::to_string(n));
  // Counts complete points only. A 60-byte stream announcing 3 points holds (60 - 4) / 24 = 2; the
  // 8 leftover bytes are not read. The size check above keeps the subtraction from wrapping.
  const std::size_t present = (aStream.size() - 4) / 24;
  const std::size_t readable = std::min(present, static_cast<std::size_t>(n));
  FList.reserve(readable);  // bounded by the stream's size, never by the announced count
  for (std::size_t i = 0; i < readable; ++i) {
    const std::uint8_t* at = aStream.data() + 4 + 24 * i;
    FList.emplace_back(std::bit_cast<double>(GetLE(at, 8)), std::bit_cast<double>(GetLE(at + 8, 8)),
                       std::bit_cast<double>(GetLE(at + 16, 8)));
  }
  // Thrown after the loop, so a caller that catches it still finds the complete points in the
  // list.
  if (readable < static_cast<std::size_t>(n)) {
    throw EPointStreamError("Point list stream: announces " + std::to_string(n) + " points but holds only " +
                            std::to_string(readable));
  }
}

// ---- TPoint2DList ----

void TPoint2DList::AddRange(const TPoint2DList& aList) {
  // The copy allows a list to be appended to itself, as in TPoint3DList::AddList.
  const std::vector<TPoint2D> copy = aList.FList;
  FList.insert(FList.end(), copy.begin(), copy.end());
}

void TPoint2DList::AddRange(const TPointList2D& aList) {
  FList.insert(FList.end(), aList.begin(), aList.end());
}

// A null source empties the list. The self test must come before the clear, which would otherwise
// wipe the source as well.
void TPoint2DList::Assign(const TPoint2DList* aSource) {
  if (aSource == this) return;
  FList.clear();
  if (aSource != nullptr) FList = aSource->FList;
}

void TPoint2DList::FromPointList(const TPointList& aList, TConversionStategy2D3D aConversionStrategy) {
  FList.clear();
  for (const TPoint3D& p : aList) FList.push_back(TPoint2D::FromPoint3D(p, aConversionStrategy));
}

void TPoint2DList::FromPointList2D(const TPointList2D& aList) {
  FList = aList;
}

void TPoint2DList::Delete(int aIndex) {
  CheckIndex(FList, aIndex);
  FList.erase(FList.begin() + aIndex);
}

TPoint2D TPoint2DList::GetItem(int aIndex) const {
  if (aIndex < 0) throw EListError(aIndex);
  if (static_cast<std::size_t>(aIndex) >= FList.size()) return {};
  return FList[static_cast<std::size_t>(aIndex)];
}

void TPoint2DList::SetItem(int aIndex, const TPoint2D& aItem) {
  CheckIndex(FList, aIndex);
  FList[static_cast<std::size_t>(aIndex)] = aItem;
}

// The tolerance is an absolute difference per coordinate, unlike the relative one used by the 3D
// list.
bool TPoint2DList::Contains(const TPoint2D& aValue, double aEpsilon) const {
  const float eps = ToSingle(aEpsilon);
  return std::any_of(FList.begin(), FList.end(), [&](const TPoint2D& p) { return p.Equals(aValue, eps); });
}

TPoint2D TPoint2DList::GetCenter() const {
  if (FList.empty()) return {};
  TPoint2D sum;
  for (const TPoint2D& p : FList) sum = sum.Add(p);
  return sum / static_cast<double>(FList.size());
}

double TPoint2DList::MinX() const {
  return Extreme(
      FList, [](const TPoint2D& p) { return p.x; }, false);
}
double TPoint2DList::MinY() const {
  return Extreme(
      FList, [](const TPoint2D& p) { return p.y; }, false);
}
double TPoint2DList::MaxX() const {
  return Extreme(
      FList, [](const TPoint2D& p) { return p.x; }, true);
}
double TPoint2DList::MaxY() const {
  return Extreme(
      FList, [](const TPoint2D& p) { return p.y; }, true);
}

// Sums the cross products of successive corners and halves the total. Counter-clockwise outlines
// give a positive area, clockwise a negative one. The square (0,0), (2,0), (2,2), (0,2) sums 0 + 0
// + 4 + 4 = 8, so the area is 4. Fewer than three points give 0.
double TPoint2DList::Area() const {
  double sum = 0.0;
  for (std::size_t i = 0; i < FList.size(); ++i) {
    // The first corner is paired with the last, which closes the outline; repeating the first
    // point at the end merely adds a zero term.
    const TPoint2D& prev = FList[i == 0 ? FList.size() - 1 : i - 1];
    const TPoint2D& cur = FList[i];
    sum += prev.x * cur.y - cur.x * prev.y;
  }
  return sum / 2.0;
}

// Area centroid of the closed outline, unlike GetCenter, which averages the corners. s is twice
// the signed area, hence the division by 3 instead of 6. For the square (0,0) to (2,2), sx = 24
// and s = 8 give x = 1. Direction does not matter, because the signs cancel.
TPoint2D TPoint2DList::CenterOfGravity() const {
  double s = 0.0;
  double sx = 0.0;
  double sy = 0.0;
  for (std::size_t i = 0; i < FList.size(); ++i) {
    const TPoint2D& prev = FList[i == 0 ? FList.size() - 1 : i - 1];
    const TPoint2D& cur = FList[i];
    const double c = prev.x * cur.y - cur.x * prev.y;
    s += c;
    sx += c * (cur.x + prev.x);
    sy += c * (cur.y + prev.y);
  }
  // An outline without area, such as collinear points, would divide by about zero; the origin is
  // returned wherever the points lie.
  if (IsZero(s)) return {};
  return {sx / s / 3.0, sy / s / 3.0};
}

// Reversing the order flips the sign of Area.
void TPoint2DList::Reverse() {
  std::reverse(FList.begin(), FList.end());
}

void TPoint2DList::Move(const TPoint2D& aVector) {
  for (TPoint2D& p : FList) p = p.Add(aVector);
}

void TPoint2DList::Scale(double aValue) {
  for (TPoint2D& p : FList) p = p.Scale(aValue);
}

void TPoint2DList::GrowFromCenter(double aDelta) {
  const TPoint2D c = GetCenter();
  for (TPoint2D& p : FList) p = p.Add(p.Subtract(c).Normalize().Scale(aDelta));
}

TPointList2D TPoint2DList::ToPointList2D(int aStartIndex, int aCount) const {
  return Slice(FList, aStartIndex, aCount);
}

TPointList TPoint2DList::ToPointList(TConversionStategy2D3D aConversionStrategy) const {
  TPointList result;
  result.reserve(FList.size());
  for (const TPoint2D& p : FList) result.push_back(p.ToPoint3D(aConversionStrategy));
  return result;
}

// ---- TPointUtils ----

TPointList TPointUtils::GetCirclePoints(const TPoint3D& aCenter, double aRadius, int aSegments) {
  CheckSegments(aSegments, "GetCirclePoints");
  const double step = cTwoPi / aSegments;
  TPointList result;
  result.reserve(static_cast<std::size_t>(aSegments) + 1);
  // The inclusive bound adds a closing point that repeats the first up to rounding: 4 segments
  // give 5 points.
  for (int i = 0; i <= aSegments; ++i) {
    const double t = i * step;
    result.emplace_back(aCenter.x + aRadius * std::cos(t), aCenter.y + aRadius * std::sin(t), aCenter.z);
  }
  return result;
}

TPointList TPointUtils::GetCirclePoints(double aRadius, int aSegments) {
  return GetCirclePoints(TPoint3D{}, aRadius, aSegments);
}

TPointList2D TPointUtils::GetCirclePoints(const TPoint2D& aCenter, double aRadius, int aSegments) {
  const TPointList points = GetCirclePoints(aCenter.ToPoint3D(0.0), aRadius, aSegments);
  TPointList2D result;
  result.reserve(points.size());
  for (const TPoint3D& p : points) result.emplace_back(p.x, p.y);
  return result;
}

void TPointUtils::GetCirclePoints(TPoint2DList& aTarget, const TPoint2D& aCenter, double aRadius,
                                  int aSegments) {
  // Generated before the target is cleared, so an invalid segment count throws with the target
  // intact.
  const TPointList2D points = GetCirclePoints(aCenter, aRadius, aSegments);
  aTarget.Clear();
  aTarget.AddRange(points);
}

TPointList TPointUtils::GetArcPoints(const TPoint3D& aCenter, double aRadius, double aStartAngle,
                                     double aEndAngle, int aSegments, bool aClockwise) {
  double e = aEndAngle;
  double s = aStartAngle;
  // When both angles exceed a full turn, one turn is taken off each; their difference stays the
  // same.
  if (CompareValue(e, cTwoPi) == 1 && CompareValue(s, cTwoPi) == 1) {
    e -= cTwoPi;
    s -= cTwoPi;
  }
  // Gives the sweep its sign: positive counter-clockwise, negative clockwise. From 3pi/2 to pi/2
  // counter-clockwise, e becomes 5pi/2 and the sweep pi; clockwise, the sweep is -pi.
  if (!aClockwise) {
    if (e < s) e += cTwoPi;
  } else {
    if (s < e) s += cTwoPi;
  }
  const double sweep = e - s;
  int n = 0;
  if (SameValue(std::fabs(sweep), cTwoPi, 1e-6)) {
    n = aSegments;
  } else {
    // Takes the arc's share of a full circle's segments, plus one for the end point: 36 segments
    // over pi/2 give 9 + 1 = 10 points. A NaN count fails the test below 2 and so reaches
    // GuardedPointCount, which throws.
    const double count = std::nearbyint(aSegments * std::fabs(sweep) / cTwoPi) + 1.0;
    n = count < 2.0 ? 2 : GuardedPointCount(count, "GetArcPoints");
  }
  // Catches small or negative aSegments in the full-turn case and keeps n - 1 from being zero in
  // the division below.
  if (n < 2) n = 2;
  TPointList result;
  result.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double t = s + i * sweep / (n - 1);
    result.emplace_back(aCenter.x + aRadius * std::cos(t), aCenter.y + aRadius * std::sin(t), aCenter.z);
  }
  return result;
}

TPointList TPointUtils::GetArcPoints(double aRadius, double aStartAngle, double aEndAngle, int aSegments,
                                     bool aClockwise) {
  return GetArcPoints(TPoint3D{}, aRadius, aStartAngle, aEndAngle, aSegments, aClockwise);
}

// Corners lie on a circle of the given diameter around the origin, counter-clockwise from the
// start angle. Unlike GetCirclePoints, the first point is not repeated.
TPointList TPointUtils::GetRegularPolygon(int aVertices, double aDiameter, double aStartAngleRad) {
  CheckSegments(aVertices, "GetRegularPolygon");
  const double step = cTwoPi / aVertices;
  const double r = aDiameter / 2.0;
  TPointList result;
  result.reserve(static_cast<std::size_t>(aVertices));
  for (int i = 0; i < aVertices; ++i) {
    const double t = aStartAngleRad + i * step;
    result.emplace_back(r * std::cos(t), r * std::sin(t), 0.0);
  }
  return result;
}

// aLength is the side length. The four corners run counter-clockwise and the outline is left open.
TPointList TPointUtils::GetSquarePoints(const TPoint3D& aCenter, double aLength) {
  const double h = aLength / 2.0;
  return {{aCenter.x - h, aCenter.y - h, aCenter.z},
          {aCenter.x + h, aCenter.y - h, aCenter.z},
          {aCenter.x + h, aCenter.y + h, aCenter.z},
          {aCenter.x - h, aCenter.y + h, aCenter.z}};
}

// ---- free routines ----

TPoint2D ConvertPoint3DTo2D(const TPoint3D& aPoint, TConversionStategy2D3D aConversionStrategy) {
  return TPoint2D::FromPoint3D(aPoint, aConversionStrategy);
}

TPoint3D GetPointListCenter(const TPointList& aList) {
  if (aList.empty()) return {};
  TPoint3D sum;
  for (const TPoint3D& p : aList) sum = sum.Add(p);
  return sum / static_cast<double>(aList.size());
}

void MovePointList(TPointList& aList, const TPoint3D& aOffset) {
  for (TPoint3D& p : aList) p = p.Add(aOffset);
}

void MovePointList(TPointList& aList, double aX, double aY, double aZ) {
  MovePointList(aList, TPoint3D{aX, aY, aZ});
}

// Returns a rotated copy, whereas MovePointList changes its argument.
TPointList RotatePointList(const TPointList& aList, const TPoint3D& aCenter, const TPoint3D& aAxis,
                           double aAngleInDeg) {
  TPointList result;
  result.reserve(aList.size());
  for (const TPoint3D& p : aList) result.push_back(p.Rotate(aCenter, aAxis, aAngleInDeg));
  return result;
}

// Covers x and y only. An empty list gives zeros, not the infinities of GetBoundingCube.
void GetPointListExtents(const TPointList& aList, double& aMinX, double& aMinY, double& aMaxX,
                         double& aMaxY) {
  aMinX = aMinY = aMaxX = aMaxY = 0.0;
  if (aList.empty()) return;
  aMinX = aMaxX = aList.front().x;
  aMinY = aMaxY = aList.front().y;
  for (const TPoint3D& p : aList) {
    aMinX = std::min(aMinX, p.x);
    aMaxX = std::max(aMaxX, p.x);
    aMinY = std::min(aMinY, p.y);
    aMaxY = std::max(aMaxY, p.y);
  }
}

// Distance to the nearest edge, positive inside and negative outside. For the square (0,0) to
// (2,2), point (1,1) gives 1 and (3,1) gives -1. An empty polygon gives -infinity.
double SignedDistanceToPolygon(const TPointList2D& aPolygon, const TPoint2D& aPoint) {
  double distance = cInf;
  for (std::size_t i = 0; i < aPolygon.size(); ++i) {
    const TPoint2D& prev = aPolygon[i == 0 ? aPolygon.size() - 1 : i - 1];
    distance = std::min(distance, aPoint.DistanceToLineSegment(prev, aPolygon[i]));
  }
  const int sign = PointInPolygonSign(aPolygon, aPoint, 0.0);
  if (sign == 0) return 0.0;  // also keeps 0 x infinity from becoming NaN
  return sign * distance;
}

// Returns 1 inside, 0 on the outline and -1 outside. The result starts at -1 and flips for each
// edge crossed by a ray towards +X, so an odd number of crossings means inside. A factor of 0 ends
// the loop.
int PointInPolygonSign(const TPointList2D& aPolygon, const TPoint2D& aPoint, double aEpsilon) {
  int result = -1;
  for (std::size_t i = 0; i < aPolygon.size() && result != 0; ++i) {
    const TPoint2D& prev = aPolygon[i == 0 ? aPolygon.size() - 1 : i - 1];
    const TPoint2D& cur = aPolygon[i];
    // A horizontal edge never counts as a crossing; it is only tested for containing the point.
    // The two range tests cover both edge directions.
    if (CompareValue(prev.y, cur.y) == 0) {
      const bool onHeight = SameValue(aPoint.y, cur.y, aEpsilon);
      const bool within1 = cur.x - aEpsilon <= aPoint.x && aPoint.x <= prev.x + aEpsilon;
      const bool within2 = prev.x - aEpsilon <= aPoint.x && aPoint.x <= cur.x + aEpsilon;
      if (onHeight && (within1 || within2)) result = 0;
      continue;
    }
    const TPoint2D& lo = prev.y < cur.y ? prev : cur;
    const TPoint2D& hi = prev.y < cur.y ? cur : prev;
    int factor = 0;
    if (IsZero(aPoint.DistanceToLineSegment(prev, cur), aEpsilon)) {
      factor = 0;
    } else if (CompareValue(aPoint.y, lo.y) <= 0 || CompareValue(aPoint.y, hi.y) == 1) {
      // An edge counts only for heights above its lower end up to and including its upper end. A
      // ray through a corner shared by a rising pair of edges therefore flips once, not twice.
      factor = 1;
    } else {
      // Sign of a cross product: -1 if the edge lies to the right of the point, 1 if to the left.
      // For point (1,1) and the edge from (2,0) to (2,2), it compares -1 with 1 and gives -1, a
      // crossing.
      factor = CompareValue((lo.y - aPoint.y) * (hi.x - aPoint.x), (lo.x - aPoint.x) * (hi.y - aPoint.y));
    }
    result *= factor;
  }
  return result;
}

}  // namespace foundation
