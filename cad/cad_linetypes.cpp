#include "cad/cad_linetypes.h"

#include <cmath>

#include "cad/cad_dialogs.h"
#include "cad/cad_globals.h"
#include "cad/cad_layers.h"
#include "cad/cad_styles.h"
#include "cad/cad_table_interfaces.h"
#include "cad/uni_cad_object.h"
#include "foundation/cad_utilities.h"
#include "foundation/matrix.h"
#include "foundation/point_list.h"
#include "foundation/tolerance.h"

namespace cad {

using foundation::TPoint3D;
using foundation::TPointList;

namespace {

struct TStandardLType {
  const char* FName;
  const char* FDescription;
  double FPatternLength;
  std::vector<double> FDashes;
};

const std::vector<TStandardLType>& StandardLTypes() {
  static const std::vector<TStandardLType> table = {
      {"Continuous", "Solid __________", 0.0, {}},
      {"Dashed line", "Dashed line - - - - - ", 10.0, {5.0, -5.0}},
      {"Dotted line", "Dotted line . . . . . . .", 5.0, {-5.0, 0.0}},
      {"Dash-dotted line", "Dash-dotted line - . - . - . - ", 15.0, {5.0, -5.0, 0.0, -5.0}},
      {"Dash-dot-dotted line", "Dash-dot-dotted line - . . - . .", 20.0, {5.0, -5.0, 0.0, -5.0, 0.0, -5.0}},
  };
  return table;
}

template <typename Item, typename Test>
int LastIndexOf(const std::vector<std::unique_ptr<Item>>& aItems, const Test& aTest) {
  int result = -1;
  for (std::size_t i = 0; i < aItems.size(); ++i)
    if (aTest(*aItems[i])) result = static_cast<int>(i);
  return result;
}

// Puts the document's current colour, entity handle, line type and layer back however the
// expansion ends: the pieces borrow them, the drawing's next entities must not.
class TCurrentValuesGuard {
 public:
  explicit TCurrentValuesGuard(ICADTablesDocument* aDocument) : FDocument(aDocument) {
    if (FDocument == nullptr) return;
    FColIndex = FDocument->CurrentColIndex();
    FEntityhandle = FDocument->CurrentEntityhandle();
    FLType = FDocument->CurrentLType();
    FLayer = FDocument->CurrentLayer();
  }
  ~TCurrentValuesGuard() {
    if (FDocument == nullptr) return;
    FDocument->SetCurrentLType(FLType);
    FDocument->SetCurrentLayer(FLayer);
    FDocument->SetCurrentColIndex(FColIndex);
    FDocument->SetCurrentEntityhandle(FEntityhandle);
  }
  TCurrentValuesGuard(const TCurrentValuesGuard&) = delete;
  TCurrentValuesGuard& operator=(const TCurrentValuesGuard&) = delete;

 private:
  ICADTablesDocument* FDocument;
  std::int16_t FColIndex = 0;
  std::string FEntityhandle;
  TCAD_LType* FLType = nullptr;
  TCAD_Layer* FLayer = nullptr;
};

TPointList Transformed(const TPointList& aPoints, const foundation::Matrix& aMatrix,
                       const TPoint3D& aDisplacement = {}) {
  TPointList result;
  result.reserve(aPoints.size());
  for (const TPoint3D& p : aPoints)
    result.push_back(foundation::TransformPointUnscaled(p + aDisplacement, aMatrix));
  return result;
}

}  // namespace

// One expansion of one entity into one list (the cursor lives in the line type).
class TLTypeExpansion {
 public:
  TLTypeExpansion(TCAD_LType& aLType, const ICADLTypeEntity& aEntity, ICADLTypeEntityList& aList,
                  ICADTablesDocument* aDocument)
      : FLType(aLType), FEntity(aEntity), FList(aList), FDocument(aDocument) {
    const double global = aDocument == nullptr ? 1.0 : aDocument->Globals().LTScale();
    FScale = aEntity.LineTypeScale() * global;
    FVisibility = aEntity.Visibility() ? 0 : 1;
    FCycle = CycleLength();
  }

  void Run();

 private:
  void Segment(const TPoint3D& A, const TPoint3D& B);
  void Chain(const TPointList& aPoints, bool aPolylineRule, TPointList* aPosts);
  void StartSource() {
    FLType.FCurDashIndex = 0;
    FRest = 0.0;
  }
  // A segment is drawn solid when the pattern would repeat more than 500 times on it, and when
  // one pass through the pattern does not move along the line at all (all dots, a zero or
  // non-finite scale), which would otherwise never reach the end.
  bool DrawSolid(double aLength) const {
    const auto& ls = FLType.Linestyle();
    if (ls.dashlength.empty() || !(FCycle * FScale > 0.0) || !std::isfinite(FCycle * FScale)) return true;
    if (!std::isfinite(aLength)) return true;
    return aLength * 0.002 > ls.PatternLength * FScale || aLength * 0.002 > FCycle * FScale;
  }
  // The length one pass through the pattern walks before the cursor comes back to 0.
  double CycleLength() const {
    const int elements = std::max<int>(1, FLType.Linestyle().Flag73);
    double result = 0.0;
    for (int i = 0; i < elements; ++i) result += std::fabs(FLType.DashAt(i));
    return result;
  }
  void Line(const TPoint3D& P1, const TPoint3D& P2, TPointList* aPosts) {
    FList.AddLine(FEntity.LineWidth(), 1.0, FVisibility, foundation::AxisZ3D, 0.0, P1, P2);
    if (aPosts != nullptr) {
      aPosts->push_back(P1);
      aPosts->push_back(P2);
    }
  }
  void Dot(const TPoint3D& P, bool aWithLineWidth, TPointList* aPosts) {
    ICADLTypePiece* piece = FList.AddPoint(1.0, FVisibility, foundation::AxisZ3D, 0.0, 0.0, P);
    if (aWithLineWidth && piece != nullptr) piece->SetLineWidth(FEntity.LineWidth());
    if (aPosts != nullptr) aPosts->push_back(P);
  }
  const TComplexLineType* Element() const {
    const auto& elements = FLType.Linestyle().complexelement;
    const int i = FLType.FCurDashIndex;
    return i >= 0 && i < elements.Count() ? elements.GetItem(i) : nullptr;
  }
  bool IsTextElement() const {
    const TComplexLineType* x = Element();
    return x != nullptr && (x->Flag74 & 2) != 0;
  }
  void Text(const TPoint3D& P1, const TPoint3D& P2);

  TCAD_LType& FLType;
  const ICADLTypeEntity& FEntity;
  ICADLTypeEntityList& FList;
  ICADTablesDocument* FDocument;
  double FScale = 1.0;
  double FCycle = 0.0;
  double FRest = 0.0;
  std::uint8_t FVisibility = 0;
};

void TLTypeExpansion::Run() {
  const std::uint8_t kind = FEntity.EntityKind();
  const foundation::Matrix ocs = FEntity.OCS_WCS();
  const auto chain = [&](const TPointList& aPoints, bool aPolylineRule, TPointList* aPosts = nullptr) {
    StartSource();
    Chain(aPoints, aPolylineRule, aPosts);
  };
  switch (kind) {
    case cEntityLine:
      Segment(FEntity.P1(), FEntity.P2());
      break;
    case cEntityRay:
      Segment(FEntity.P1(), FEntity.CalculatedP2());
      break;
    case cEntityXLine:
      Segment(FEntity.CalculatedP1(), FEntity.CalculatedP2());
      break;
    case cEntityCircle: {
      const TPointList points = FEntity.VirtualPoints();
      if (points.empty()) break;
      const bool rings = (FEntity.TKFlag() & 2) != 0 && FEntity.Segments() > 0;
      const TPoint3D top{0.0, 0.0, FEntity.Thickness()};
      chain(Transformed(points, ocs), false);
      if (rings)
        chain(Transformed(foundation::TPointUtils::GetCirclePoints(FEntity.Angle(), FEntity.Segments()), ocs),
              false);
      if (FEntity.Thickness() != 0.0 && FEntity.TopRadius() != FEntity.Radius() && FEntity.Segments() > 0) {
        chain(Transformed(foundation::TPointUtils::GetCirclePoints(FEntity.TopRadius(), FEntity.Segments()),
                          ocs, top),
              false);
        if (rings)
          chain(Transformed(foundation::TPointUtils::GetCirclePoints(FEntity.Angle(), FEntity.Segments()),
                            ocs, top),
                false);
      }
      break;
    }
    case cEntityArc:
    case cEntityEllipse:
    case cEntityLWCircle:
    case cEntityDisc: {
      const TPointList points = FEntity.VirtualPoints();
      if (points.empty()) break;
      chain(Transformed(points, ocs), false);
      if (kind == cEntityDisc && !FEntity.InnerPoints().empty())
        chain(Transformed(FEntity.InnerPoints(), ocs), false);
      break;
    }
    case cEntitySpline: {
      // A spline is drawn as the chain of its curve points; without this case a dashed spline would
      // expand into nothing and vanish from the drawing.
      const TPointList points = FEntity.VirtualPoints();
      if (points.size() < 2) break;
      chain(Transformed(points, ocs), false);
      break;
    }
    case cEntityPolyline: {
      TPointList points = FEntity.PolyPoints();
      if ((FEntity.Flag70() & 1) != 0 && !points.empty()) points.push_back(points.front());
      chain(Transformed(points, ocs), true);
      break;
    }
    case cEntityLWPolyline: {
      const TPointList points = FEntity.VirtualPoints();
      if (points.size() < 2) break;
      const TPoint3D rise = FEntity.Extrusion() * FEntity.Thickness();
      TPointList posts;
      chain(Transformed(points, ocs), true, &posts);
      if (FEntity.Thickness() != 0.0) chain(Transformed(points, ocs, rise), true);
      for (const TPoint3D& q : posts) Line(q, q + rise, nullptr);
      break;
    }
    default:
      break;
  }
}

void TLTypeExpansion::Segment(const TPoint3D& A, const TPoint3D& B) {
  if (foundation::SamePoint3D(A, B, 1e-10)) return;
  const double len = A.Distance(B);
  const TPoint3D dir = (B - A).Normalize();
  FLType.FCurDashIndex = 0;
  if (DrawSolid(len)) {
    Line(A, B, nullptr);
    return;
  }
  double done = 0.0;
  TPoint3D P2 = A;
  double cur = FLType.DashAt(FLType.FCurDashIndex);
  while (true) {
    const TPoint3D P1 = P2;
    // The walked length grows by the element itself, not by the distance between rounded points,
    // which far from the origin may not grow at all.
    const double step = std::fabs(cur) * FScale;
    P2 = P1 + dir * step;
    done += step;
    if (done > len) P2 = B;
    if (cur > 0.0)
      Line(P1, P2, nullptr);
    else if (std::fabs(cur) < 1e-8)
      Dot(P1, FEntity.EntityKind() == cEntityLine, nullptr);
    else if (len - done > std::fabs(cur) * FScale && IsTextElement())
      Text(P1, P2);
    cur = FLType.NextDash();
    if (done > len || len == 0.0) break;
  }
}

void TLTypeExpansion::Chain(const TPointList& aPoints, bool aPolylineRule, TPointList* aPosts) {
  for (std::size_t i = 0; i + 1 < aPoints.size(); ++i) {
    const TPoint3D& A = aPoints[i];
    const TPoint3D& B = aPoints[i + 1];
    const double len = A.Distance(B);
    if (len == 0.0) continue;
    if (DrawSolid(len)) {
      Line(A, B, aPosts);
      continue;
    }
    const TPoint3D dir = (B - A).Normalize();
    double done = 0.0;
    TPoint3D P2 = A;
    double cur = FLType.DashAt(FLType.FCurDashIndex);
    while (true) {
      const TPoint3D P1 = P2;
      const double step = FRest <= 0.0 ? std::fabs(cur) * FScale : FRest;
      P2 = P1 + dir * step;
      done += step;
      FRest = done > len ? done - len : 0.0;
      if (FRest > 0.0) P2 = B;
      if (cur > 0.0)
        Line(P1, P2, aPosts);
      else if (std::fabs(cur) < 1e-8)
        Dot(P1, false, aPosts);
      else if ((!aPolylineRule || len - done > std::fabs(cur) * FScale) && std::fabs(FRest) < 1e-8 &&
               IsTextElement())
        Text(P1, P2);
      // An element cut at the segment's end keeps the cursor: the next segment finishes it.
      if (FRest <= 0.0) cur = FLType.NextDash();
      if (done > len) break;
    }
  }
}

void TLTypeExpansion::Text(const TPoint3D& P1, const TPoint3D& P2) {
  const TComplexLineType& x = *Element();
  if (x.Flag9.empty()) return;
  const double lts = FEntity.LineTypeScale();
  const double rotation = (x.Flag74 & 1) != 0 ? x.Flag50 : foundation::GetVectorAngle(P2 - P1) + x.Flag50;
  const TCAD_Style* style = FDocument == nullptr ? nullptr : FDocument->Styles().GetStyle_ByHandle(x.Flag340);
  double height = lts;
  if (style != nullptr) height = style->Height > 0.0 ? style->Height * x.Flag46 * lts : x.Flag46 * lts;
  const TPoint3D offset =
      foundation::RotatePoint2D(foundation::Origin3D, {lts * x.Flag44, lts * x.Flag45, 0.0}, rotation);
  const TPoint3D position = P2 + offset;
  FList.AddText(FEntity.LineWidth(), 1.0, FVisibility, foundation::AxisZ3D, 0.0, rotation, position, position,
                x.Flag9, "", height, 1.0, 0.0, 0, 0, 0);
}

int TComplexLineTypeComparer::Compare(const TComplexLineType& Left, const TComplexLineType& Right) {
  const double l = std::hypot(Left.Flag44, Left.Flag45);
  const double r = std::hypot(Right.Flag44, Right.Flag45);
  if (foundation::SameValue(l, r, 0.0F)) return 0;
  return l < r ? -1 : 1;
}

void TComplexLineTypeList::Assign(const TComplexLineTypeList& Source) {
  std::vector<std::unique_ptr<TComplexLineType>> copies;
  for (const auto& element : Source.FList) copies.push_back(std::make_unique<TComplexLineType>(*element));
  FList = std::move(copies);
}

int TComplexLineTypeList::Add(std::unique_ptr<TComplexLineType> ComplexLineType) {
  FList.push_back(std::move(ComplexLineType));
  return Count() - 1;
}

TComplexLineType* TComplexLineTypeList::NewItem() {
  FList.push_back(std::make_unique<TComplexLineType>());
  return FList.back().get();
}

void TComplexLineTypeList::Delete(int Index) {
  CheckIndex(Index);
  FList.erase(FList.begin() + Index);
}

void TComplexLineTypeList::Remove(const TComplexLineType& Value) {
  const int i = IndexOf(Value);
  if (i != -1) Delete(i);
}

int TComplexLineTypeList::IndexOf(const TComplexLineType& ComplexLineType) const {
  for (std::size_t i = 0; i < FList.size(); ++i)
    if (TComplexLineTypeComparer::Compare(*FList[i], ComplexLineType) == 0) return static_cast<int>(i);
  return -1;
}

TComplexLineType* TComplexLineTypeList::GetItem(int Index) const {
  CheckIndex(Index);
  return FList[static_cast<std::size_t>(Index)].get();
}

void TComplexLineTypeList::SetItem(int Index, std::unique_ptr<TComplexLineType> Value) {
  CheckIndex(Index);
  FList[static_cast<std::size_t>(Index)] = std::move(Value);
}

void TComplexLineTypeList::CheckIndex(int Index) const {
  if (Index < 0 || Index >= Count()) throw foundation::EListError(Index);
}

void TCAD_LType::Assign(const TCAD_LType& source) {
  FName = source.FName;
  FID = source.FID;
  FFlag70 = source.FFlag70;
  FDescription = source.FDescription;
  FFlag72 = source.FFlag72;
  FHandle = source.FHandle;
  FLinestyle.Assign(source.FLinestyle);
}

bool TCAD_LType::IsLTypeUsed() const {
  if (FHandle.empty() && FID < 5) return true;
  ICADTablesDocument* doc = FParentlist == nullptr ? nullptr : FParentlist->Document();
  return doc != nullptr && doc->Floors() != nullptr && doc->Floors()->IsLTypeUsed(FID);
}

double TCAD_LType::DashAt(std::int32_t aIndex) const {
  const auto& dashes = FLinestyle.dashlength;
  return aIndex >= 0 && static_cast<std::size_t>(aIndex) < dashes.size()
             ? dashes[static_cast<std::size_t>(aIndex)]
             : 0.0;
}

double TCAD_LType::NextDash() {
  FCurDashIndex = FCurDashIndex + 1 < FLinestyle.Flag73 ? FCurDashIndex + 1 : 0;
  return DashAt(FCurDashIndex);
}

void TCAD_LType::GetLTypePoints(const ICADLTypeEntity& Entity, ICADLTypeEntityList* Entitylist) {
  if (Entitylist == nullptr) return;
  Entitylist->SetListType(TEntityListType::eltLinetype);
  ICADTablesDocument* doc = Entity.Document();
  if (doc == nullptr && FParentlist != nullptr) doc = FParentlist->Document();
  const TCurrentValuesGuard guard(doc);
  if (doc != nullptr) {
    // The pieces take the entity's colour and layer, the solid line type and new handles.
    doc->SetCurrentColIndex(Entity.ColIndex());
    doc->SetCurrentEntityhandle("");
    doc->SetCurrentLType(doc->LTypes().GetItem(0));
    TCAD_LayerList& layers = doc->Layers();
    doc->SetCurrentLayer(layers.GetLayer(layers.IndexOfID(Entity.LayerID())));
  }
  Entitylist->Clear();
  TLTypeExpansion(*this, Entity, *Entitylist, doc).Run();
}

int TCAD_LTypeComparer::Compare(const TCAD_LType& Left, const TCAD_LType& Right) {
  return Left.ID() < Right.ID() ? -1 : (Left.ID() > Right.ID() ? 1 : 0);
}

void TCAD_LTypeList::Clear(bool CreateStandard) {
  if (FDocument != nullptr) FDocument->SetCurrentLType(nullptr);
  FLTypes.clear();
  if (!CreateStandard) return;
  CreateStandardLTypes();
  if (FDocument != nullptr) FDocument->SetCurrentLType(FLTypes.front().get());
}

void TCAD_LTypeList::CreateStandardLTypes() {
  for (const TStandardLType& row : StandardLTypes()) {
    TCAD_LType& ltype = *NewLType(row.FName);
    ltype.SetFlag70(0);
    ltype.SetDescription(row.FDescription);
    TLinestyle& style = ltype.Linestyle();
    style.PatternLength = row.FPatternLength;
    style.Flag73 = static_cast<std::uint8_t>(row.FDashes.size());
    if (FDocument != nullptr) ltype.SetHandle(FDocument->Globals().IncHandseed());
    style.dashlength = row.FDashes;
    for (std::size_t i = 0; i < row.FDashes.size(); ++i) style.complexelement.NewItem();
  }
}

int TCAD_LTypeList::Add(std::unique_ptr<TCAD_LType> LType) {
  FLTypes.push_back(std::move(LType));
  return Count() - 1;
}

TCAD_LType* TCAD_LTypeList::NewLType(const std::string& LType_Name) {
  auto ltype = std::make_unique<TCAD_LType>(LType_Name, this);
  ltype->SetID(GetLocalFree_LTypeID());
  TCAD_LType* result = ltype.get();
  Add(std::move(ltype));
  return result;
}

bool TCAD_LTypeList::Delete(int Index) {
  const TCAD_LType* current = FDocument == nullptr ? nullptr : FDocument->CurrentLType();
  const bool isCurrent = current != nullptr && (Index == IndexOfID(current->ID()) ||
                                                (Index >= 0 && Index < Count() && At(Index) == current));
  if (Index == IndexOfName("Continuous") || isCurrent) {
    if (FDocument != nullptr)
      FDocument->Dialogs().MessageDlg("Can not delete LType", TCADMsgDlgType::mtWarning,
                                      TCADMsgDlgButtons::mbOK);
    return false;
  }
  CheckIndex(Index);
  FLTypes.erase(FLTypes.begin() + Index);
  return true;
}

int TCAD_LTypeList::IndexOfName(const std::string& LTypeName) const {
  return LastIndexOf(FLTypes, [&](const TCAD_LType& l) { return l.Name() == LTypeName; });
}

int TCAD_LTypeList::IndexOfHandle(const std::string& LTypeHandle) const {
  return LastIndexOf(FLTypes, [&](const TCAD_LType& l) { return l.Handle() == LTypeHandle; });
}

int TCAD_LTypeList::IndexOfID(std::int32_t LTypeID) const {
  return LastIndexOf(FLTypes, [&](const TCAD_LType& l) { return l.ID() == LTypeID; });
}

std::int32_t TCAD_LTypeList::GetLocalFree_LTypeID() const {
  std::int32_t candidate = 0;
  while (IndexOfID(candidate) != -1) ++candidate;
  return candidate;
}

TCAD_LType* TCAD_LTypeList::GetItem(int Index) const {
  CheckIndex(Index);
  return At(Index);
}

void TCAD_LTypeList::SetItem(int Index, std::unique_ptr<TCAD_LType> Value) {
  CheckIndex(Index);
  if (FDocument != nullptr && FDocument->CurrentLType() == FLTypes[static_cast<std::size_t>(Index)].get())
    FDocument->SetCurrentLType(Value.get());
  FLTypes[static_cast<std::size_t>(Index)] = std::move(Value);
}

void TCAD_LTypeList::CheckIndex(int Index) const {
  if (Index < 0 || Index >= Count()) throw foundation::EListError(Index);
}

}  // namespace cad
