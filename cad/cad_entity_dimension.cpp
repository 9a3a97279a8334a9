/*
 * Draws a dimension as ordinary entities inside a block that the dimension owns and finds again by
 * name. A change to what is drawn only sets a dirty flag; the next DoRender or RebuildExtents then
 * calls RebuildDimension, which adds the text, measures it, has Layout return the pieces and the
 * text position, and emits them into the block. Rendering, hit tests and extents work on that
 * block, carrying its coordinates through GetOCS_WCS. The free helpers ahead of the class work out
 * rounding, text and fit from their arguments alone, and the factory at the end picks the derived
 * class from the entity kind and type bits.
 */
#include "cad/cad_entity_dimension.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>

#include "cad/cad_blocks.h"
#include "cad/cad_dimstyles.h"
#include "cad/cad_document.h"
#include "cad/cad_entity_circle.h"
#include "cad/cad_entity_dimaligned.h"
#include "cad/cad_entity_dimangular.h"
#include "cad/cad_entity_dimlinear.h"
#include "cad/cad_entity_list.h"
#include "cad/cad_entity_mtext.h"
#include "cad/cad_layers.h"
#include "cad/cad_xml.h"
#include "foundation/cad_utilities.h"
#include "foundation/number_format.h"
#include "geometry/cad_entity_utils.h"

namespace cad {

using foundation::Matrix;
using foundation::TPoint;
using foundation::TPoint3D;

namespace {

constexpr double cPi = 3.14159265358979323846;
// The pieces are laid out in the dimension's own plane and turned by GetOCS_WCS when the block is
// drawn, so each one gets the plain z axis and not FExtrusion, which would turn it twice.
constexpr TPoint3D cZAxis{0, 0, 1};

// A 16-bit value from an "int" element; 0 for one that does not fit.
std::int16_t XMLReadSmallInt(pugi::xml_node aElement) {
  const std::int32_t value = XMLReadInt(aElement, 0);
  return value >= INT16_MIN && value <= INT16_MAX ? static_cast<std::int16_t>(value) : std::int16_t{0};
}

// The result is copied out, so a caller can keep it in a local and hand its address to a context.
Matrix CombinedWith(const Matrix& aOwn, const Matrix* aContext) {
  return *foundation::CombineMatrices(&aOwn, aContext);
}

std::string UpperAscii(std::string aText) {
  // The cast matters: toupper is undefined for a negative char, which a UTF-8 byte above 127 can
  // be.
  for (char& c : aText) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return aText;
}

}  // namespace

// --- pure helpers ------------------------------------------------------------------------------

int EffectiveDimTad(int aDimTad) {
  // A value outside 0 to 3 counts as 0, so 4 or -1 lays out like 0.
  return aDimTad >= 0 && aDimTad <= 3 ? aDimTad : 0;
}

// Rounds halves away from zero, with negative decimals counted as 0. For 12.34 and one decimal, q
// is 123.4 + 0.5 = 123.9, cut to 123, which gives 12.3; for -2.5 and none, q is -3, which gives
// -3.
double RoundDimensionValue(double aValue, int aDecimals) {
  const double step = std::pow(10.0, -std::max(aDecimals, 0));
  const double q = aValue >= 0 ? aValue / step + 0.5 : aValue / step - 0.5;
  return std::trunc(q) * step;
}

std::string DimensionMeasurementText(double aRounded, const std::string& aDimPost, bool aAngular) {
  std::string text = foundation::FloatToStr(aRounded);
  // With a "<>" the number takes its place with a space on either side, so "~<>mm" and 25 give "~
  // 25 mm". Without it DIMPOST is a plain suffix and "mm" gives "25mm".
  if (!aDimPost.empty()) {
    const std::size_t at = aDimPost.find("<>");
    if (at != std::string::npos)
      text = aDimPost.substr(0, at) + " " + text + " " + aDimPost.substr(at + 2);
    else
      text += aDimPost;
  }
  // The UTF-8 bytes of the degree sign, added after any DIMPOST suffix.
  if (aAngular) text += "\xC2\xB0";
  return text;
}

// An empty override shows the measurement, and one without "<>" replaces it altogether. Otherwise
// the first "<>" gives way to the measurement with no spaces added: "about <>" and "25" give
// "about 25". A second "<>" stays as typed.
std::string DimensionDisplayText(const std::string& aOverride, const std::string& aMeasurement) {
  if (aOverride.empty()) return aMeasurement;
  const std::size_t at = aOverride.find("<>");
  if (at == std::string::npos) return aOverride;
  return aOverride.substr(0, at) + aMeasurement + aOverride.substr(at + 2);
}

// Compares the text length aT and the length of both arrows aA, plus the gap G on the two sides of
// the text, with the room aSpacing. aBreak is only ever raised here, so the caller has to start it
// at false.
TDimFit CalcTextArrowFit(const TCAD_DimStyle& Style, double aSpacing, bool& aBreak, double aT, double aA) {
  TDimFit fit;
  const double S = aSpacing;
  const double G = 2 * std::fabs(Style.DIMGAP()) * Style.DIMSCALE();
  const int tad = EffectiveDimTad(Style.DIMTAD());
  // Here only the arrows can move out. Text off the line (tad not 0) competes with nothing, while
  // text in the line shares the room with the arrows. With S = 10, G = 1, aT = 6 and aA = 5 the
  // first test is 7 > 10, so the arrows stay in; the second is 12 > 10, so they go out.
  if (Style.DIMTIX() == 1) {
    if (tad != 0) {
      fit.ArrowsOutside = G + aT > S;
    } else {
      aBreak = true;
      fit.ArrowsOutside = G + aT + aA > S;
    }
    return fit;
  }
  // The break depends on the text placement alone and is set even when everything fits.
  if (tad != 1) aBreak = true;
  // An exact fit counts as fitting: with G + aT + aA equal to S, text and arrows both stay inside.
  if (!(G + aT + aA > S)) return fit;
  switch (Style.DIMATFIT()) {
    case 0:
      fit = {true, true};
      break;
    case 1:
      // The arrows leave first, and the text follows only if it does not fit alone. With S = 10
      // and G = 1, a text of 6 stays in (7) and one of 9.5 goes out too (10.5).
      fit = G + aT > S ? TDimFit{true, true} : TDimFit{true, false};
      break;
    case 2:
      // The mirror of case 1: the text leaves first, and the arrows follow only if they do not fit
      // alone.
      fit = G + aA > S ? TDimFit{true, true} : TDimFit{false, true};
      break;
    case 3: {
      // If not even the smaller of the two fits, both leave; otherwise the text stays whenever it
      // fits. With S = 10, G = 1, aT = 12 and aA = 4, the smaller needs 5 and fits, the text needs
      // 13 and does not, so only the text leaves.
      const double m = aT <= aA ? aT : aA;
      if (G + m > S)
        fit = {true, true};
      else if (G + aT > S)
        fit = {false, true};
      else
        fit = {true, false};
      break;
    }
    default:
      break;
  }
  return fit;
}

// Returns the corners around the origin, not around the text position, turned to aDirection. They
// run round the rectangle in order, which AddTextFrame relies on to join neighbours. For aL = 10,
// DIMTXT = 2.5, DIMGAP = -0.5 and scale 1, g is 0.5 and h is 1.75, so the unturned corners lie at
// x = ±5.5 and y = ±1.75. The sign of DIMGAP plays no part in the size.
std::vector<TPoint3D> BuildTextFrame(const TCAD_DimStyle& Style, double aL, const TPoint3D& aDirection) {
  const double g = std::fabs(Style.DIMGAP() * Style.DIMSCALE());
  const double h = Style.DIMTXT() * Style.DIMSCALE() / 2 + g;
  std::vector<TPoint3D> frame{
      {-aL / 2 - g, h, 0}, {-aL / 2 - g, -h, 0}, {aL / 2 + g, -h, 0}, {aL / 2 + g, h, 0}};
  const double angle = foundation::GetVectorAngle(aDirection) * cPi / 180;
  const double c = std::cos(angle), s = std::sin(angle);
  for (TPoint3D& p : frame) p = {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
  return frame;
}

// Gives the frame's length along aDirection as the largest projection of the distance between two
// corners; fewer than two corners give 0. An unturned frame of 11 by 3.5 measures 11 along x, but
// (11 + 3.5) * 0.7071, about 10.25, along a 45° direction, where a diagonal decides.
double TextFrameExtent(const std::vector<TPoint3D>& aFrame, const TPoint3D& aDirection) {
  const TPoint3D d = aDirection.Normalize();
  double best = 0.0;
  for (std::size_t i = 0; i < aFrame.size(); ++i)
    for (std::size_t j = i + 1; j < aFrame.size(); ++j)
      best = std::max(best, std::fabs((aFrame[i] - aFrame[j]).Dot(d)));
  return best;
}

// --- TDimension_ -------------------------------------------------------------------------------

TDimension_::TDimension_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, std::int16_t ColIndex,
                         std::int32_t LayerID, std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_,
                         std::uint8_t EntityKind_, const std::string& Entityhandle)
    : TCAD_Entity(LW, LTS, Visi, Extr, ColIndex, LayerID, LinetypeID, 0.0, ParentEntityList_, EntityKind_,
                  Entityhandle) {
  // Has to follow the base constructor, since the block list is reached through CADDocument().
  CreateOwnBlock();
}

TDimension_::~TDimension_() {
  // The block belongs to this dimension alone and goes with it.
  FreeOwnBlock();
}

// Null without a document or while the document has no block list; the callers here test for both
// at once.
TCAD_BlockList* TDimension_::BlockList() const {
  TCAD_Document* doc = CADDocument();
  return doc != nullptr ? doc->BlocklisteIfAny() : nullptr;
}

// FBlockhandle ends up holding the block's name, which is what the later lookups use. It is stored
// only once the block exists, so a failed NewItem leaves no name that points nowhere.
void TDimension_::CreateOwnBlock() {
  TCAD_BlockList* blocks = BlockList();
  if (blocks == nullptr) return;
  const std::string name = blocks->GetUniqueName();
  TCAD_Block* block = blocks->NewItem();
  if (block == nullptr) return;
  block->SetBlockName(name);
  block->SetHandle(FBlockhandle);
  FBlockhandle = name;
}

// By name: when the block list was cleared first, the block is gone already and nothing is freed
// twice.
void TDimension_::FreeOwnBlock() {
  TCAD_BlockList* blocks = BlockList();
  if (blocks == nullptr || FBlockhandle.empty()) return;
  if (TCAD_Block* block = blocks->GetBlockByName(FBlockhandle)) blocks->Remove(block);
}

// Looked up afresh on each call instead of keeping a pointer, so a block list cleared in the
// meantime yields null and not a dangling pointer.
TCAD_Block* TDimension_::Block() const {
  TCAD_BlockList* blocks = BlockList();
  if (blocks == nullptr || FBlockhandle.empty()) return nullptr;
  return blocks->GetBlockByName(FBlockhandle);
}

TCAD_EntityList* TDimension_::BlockEntities() const {
  TCAD_Block* block = Block();
  return block != nullptr ? &block->EntityList() : nullptr;
}

// An unknown style handle falls back to the document's global style, so null means there is no
// document. The style remains the document's; don't keep the pointer beyond the call at hand.
const TCAD_DimStyle* TDimension_::GetDimStyle() const {
  TCAD_Document* doc = CADDocument();
  if (doc == nullptr) return nullptr;
  if (const TCAD_DimStyle* style = doc->DimStyles().GetDimStyle_ByHandle(FStylehandle)) return style;
  return &doc->Globals().Dimstyle();
}

double TDimension_::GetRoundedDimensionValue(const TCAD_DimStyle& Style) const {
  return RoundDimensionValue(DimensionValue(), Style.DIMDEC());
}

std::string TDimension_::GetDimensionText(const TCAD_DimStyle& Style) const {
  // The low four bits hold the type and the higher ones are flags, so they are masked off before
  // comparing: 162 & 0x0F is 2, an angular dimension.
  const bool angular =
      (FDimensionType & 0x0F) == cDimTypeAngular || (FDimensionType & 0x0F) == cDimTypeAngular3Point;
  return DimensionDisplayText(
      FText, DimensionMeasurementText(GetRoundedDimensionValue(Style), Style.DIMPOST(), angular));
}

// "00" and an unknown handle both count as taking room, because AddArrowHeadPair draws the
// built-in head for them. Only a block with one of the listed names, in whatever case, takes none.
bool TDimension_::ArrowTakesRoom(const std::string& aBlockHandle) const {
  if (aBlockHandle == "00") return true;
  TCAD_BlockList* blocks = BlockList();
  const TCAD_Block* block = blocks != nullptr ? blocks->GetBlockByHandle(aBlockHandle) : nullptr;
  if (block == nullptr) return true;
  static const std::array<std::string, 6> flat{"_NONE",     "_ARCHTICK", "_OBLIQUE",
                                               "_INTEGRAL", "_DOTSMALL", "_SMALL"};
  return std::find(flat.begin(), flat.end(), UpperAscii(block->BlockName())) == flat.end();
}

std::string TDimension_::ArrowBlockName(const std::string& aBlockHandle) const {
  // Found as ArrowTakesRoom finds it (ignoring case), so the room given and the head drawn agree.
  TCAD_BlockList* blocks = BlockList();
  const TCAD_Block* block = blocks != nullptr ? blocks->GetBlockByHandle(aBlockHandle) : nullptr;
  return block != nullptr ? block->BlockName() : std::string{};
}

TDimArrowSpace TDimension_::GetArrowSpace(const TCAD_DimStyle& Style) const {
  TDimArrowSpace space;
  const double a = Style.DIMASZ() * Style.DIMSCALE();
  // Ticks count as flat on both sides yet still reserve the length of two heads, and the arrow
  // blocks are not looked at.
  if (Style.DIMTSZ() != 0.0) return {2 * a, true, true};
  if (Style.DIMSAH() == 1) {
    space.Flat1 = !ArrowTakesRoom(Style.DIMBLK1());
    space.Flat2 = !ArrowTakesRoom(Style.DIMBLK2());
    space.Length = (space.Flat1 ? 0 : a) + (space.Flat2 ? 0 : a);
  } else {
    const bool room = ArrowTakesRoom(Style.DIMBLK());
    space = {room ? 2 * a : 0.0, !room, !room};
  }
  return space;
}

// --- setters -------------------------------------------------------------------------------------

void TDimension_::GeometryChanged() {
  // Set before the notifications, so whoever reacts to them already finds the dimension dirty.
  FDimOptions |= doDimensionDirty;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TDimension_::SetLineDefPoint(const TPoint3D& aValue) {
  // A move within 1e-10 is dropped without being stored, so setting the same point again causes no
  // rebuild and no notification.
  if (foundation::SamePoint3D(aValue, Flinedefpt, 1e-10)) return;
  Flinedefpt = aValue;
  GeometryChanged();
}

void TDimension_::SetTextMidPoint(const TPoint3D& aValue) {
  if (foundation::SamePoint3D(aValue, Ftextmidpt, 1e-10)) return;
  // A rebuild writes this field again through PlaceText, so a value set here gives way to the
  // laid-out position if the layout computes its own.
  Ftextmidpt = aValue;
  GeometryChanged();
}

void TDimension_::SetP2(const TPoint3D& aValue) {
  if (foundation::SamePoint3D(aValue, Fp2, 1e-10)) return;
  Fp2 = aValue;
  GeometryChanged();
}

void TDimension_::SetP3(const TPoint3D& aValue) {
  if (foundation::SamePoint3D(aValue, Fp3, 1e-10)) return;
  Fp3 = aValue;
  GeometryChanged();
}

void TDimension_::SetP4(const TPoint3D& aValue) {
  if (aValue.Equals(Fp4)) return;
  Fp4 = aValue;
  GeometryChanged();
}

// Clones are placed by it; the block does not show it.
void TDimension_::SetCloneInsertionPoint(const TPoint3D& aValue) {
  if (aValue.Equals(Fcloneinspt)) return;
  Fcloneinspt = aValue;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

void TDimension_::SetTextAngle(double aValue) {
  if (aValue == FTextAngle) return;
  FTextAngle = aValue;
  GeometryChanged();
}

void TDimension_::SetText(const std::string& aValue) {
  if (aValue == FText) return;
  FText = aValue;
  GeometryChanged();
}

void TDimension_::SetStyleHandle(const std::string& aValue) {
  if (aValue == FStylehandle) return;
  FStylehandle = aValue;
  GeometryChanged();
}

void TDimension_::SetDimensionType(std::int16_t aValue) {
  if (aValue == FDimensionType) return;
  FDimensionType = aValue;
  GeometryChanged();
}

void TDimension_::FillCopyArgs(TEntityBuildArgs& aArgs) const {
  // MakeDimensionEntity tells an angular dimension from a linear one by this value, so a copy
  // needs it to come out as the same class. The points are left to Assign.
  aArgs.Flag70 = FDimensionType;
}

// The element names must match those in LoadFromXML. The drawn pieces and the text frame are not
// written here, since loading marks the dimension dirty and they are laid out again.
bool TDimension_::SaveToXML(pugi::xml_node aParentNode, const std::string& aName) {
  if (!TCAD_Entity::SaveToXML(aParentNode, aName)) return false;
  const pugi::xml_node e = EntityXMLNode();
  XMLWriteInt(FDimensionType, e, "FDimensionType");
  XMLWritePoint3D(Flinedefpt, e, "Flinedefpt");
  XMLWritePoint3D(Ftextmidpt, e, "Ftextmidpt");
  XMLWritePoint3D(Fcloneinspt, e, "Fcloneinspt");
  XMLWritePoint3D(Fp2, e, "Fp2");
  XMLWritePoint3D(Fp3, e, "Fp3");
  XMLWritePoint3D(Fp4, e, "Fp4");
  XMLWriteFloat(e, "FTextAngle", FTextAngle);
  XMLWriteStr(FText, e, "FText");
  XMLWriteStr(FStylehandle, e, "FStylehandle");
  return true;
}

bool TDimension_::LoadFromXML(pugi::xml_node aEntityNode) {
  if (!TCAD_Entity::LoadFromXML(aEntityNode)) return false;
  std::string name;
  for (pugi::xml_node child : aEntityNode.children()) {
    // Children may come in any order; unknown names are passed over, and a field with no element
    // keeps its present value.
    if (!XMLGetName(child, name)) continue;
    if (name == "FDimensionType")
      FDimensionType = XMLReadSmallInt(child);
    else if (name == "Flinedefpt")
      XMLReadPoint3D(child, Flinedefpt);
    else if (name == "Ftextmidpt")
      XMLReadPoint3D(child, Ftextmidpt);
    else if (name == "Fcloneinspt")
      XMLReadPoint3D(child, Fcloneinspt);
    else if (name == "Fp2")
      XMLReadPoint3D(child, Fp2);
    else if (name == "Fp3")
      XMLReadPoint3D(child, Fp3);
    else if (name == "Fp4")
      XMLReadPoint3D(child, Fp4);
    else if (name == "FTextAngle")
      FTextAngle = XMLReadFloat(child, 0.0);
    else if (name == "FText")
      XMLReadStr(child, "", FText);
    else if (name == "FStylehandle")
      XMLReadStr(child, "", FStylehandle);
  }
  // The fields were written past the setters, so the flag has to be set here, or the block would
  // keep showing the earlier layout.
  FDimOptions |= doDimensionDirty;
  return true;
}

// For the factory: stores the points and marks the layout dirty without notifying anyone.
void TDimension_::InitPoints(const TPoint3D& aLineDefPoint, const TPoint3D& aP2, const TPoint3D& aP3) {
  Flinedefpt = aLineDefPoint;
  Fp2 = aP2;
  Fp3 = aP3;
  FDimOptions |= doDimensionDirty;
}

// --- pieces and rebuild -----------------------------------------------------------------------

void AddPieceLine(TDimLayout& L, const TPoint3D& A, const TPoint3D& B, std::int16_t aColor) {
  // Pieces are mere records in the layout; the block's entities come into being later, in
  // EmitPieces.
  TDimPiece p;
  p.Kind = TDimPiece::dpLine;
  p.P[0] = A;
  p.P[1] = B;
  p.Color = aColor;
  L.Pieces.push_back(p);
}

void TDimension_::AddLine(TDimLayout& L, const TPoint3D& A, const TPoint3D& B, std::int16_t aColor) {
  AddPieceLine(L, A, B, aColor);
}

void TDimension_::AddPoint(TDimLayout& L, const TPoint3D& A, std::int16_t aColor) {
  TDimPiece p;
  p.Kind = TDimPiece::dpPoint;
  p.P[0] = A;
  p.Color = aColor;
  L.Pieces.push_back(p);
}

void TDimension_::AddSolid(TDimLayout& L, const TPoint3D& A, const TPoint3D& B, const TPoint3D& C,
                           const TPoint3D& D, std::int16_t aColor) {
  TDimPiece p;
  p.Kind = TDimPiece::dpSolid;
  p.P[0] = A;
  p.P[1] = B;
  p.P[2] = C;
  p.P[3] = D;
  p.Color = aColor;
  L.Pieces.push_back(p);
}

void TDimension_::AddArrowBlock(TDimLayout& L, const TPoint3D& aAt, const TPoint3D& aScale,
                                std::int16_t aColor, double aRotation, const std::string& aBlockName) {
  TDimPiece p;
  p.Kind = TDimPiece::dpArrowBlock;
  p.P[0] = aAt;
  p.Scale = aScale;
  p.Color = aColor;
  p.Rotation = aRotation;
  p.BlockName = aBlockName;
  L.Pieces.push_back(p);
}

// Each line starts DIMEXO away from its measured point and runs DIMEXE past the dimension line.
// With Fp3 at (0,0), v at (0,10), e = (0,1), DIMEXO = 0.5, DIMEXE = 1 and scale 1, it goes from
// (0,0.5) to (0,11). Both ends share one direction e, so the two lines are parallel.
void TDimension_::AddExtensionLinePair(TDimLayout& L, const TCAD_DimStyle& Style, const TPoint3D& w,
                                       const TPoint3D& v) const {
  const TPoint3D e = GetExtensionDirection();
  const TPoint3D o = e * (Style.DIMEXO() * Style.DIMSCALE());
  const TPoint3D x = e * (Style.DIMEXE() * Style.DIMSCALE());
  if (Style.DIMSE1() != 1) AddLine(L, Fp3 + o, v + x, Style.DIMCLRE());
  if (Style.DIMSE2() != 1) AddLine(L, Fp2 + o, w + x, Style.DIMCLRE());
}

// Puts a tick or a head at each end w and v of the dimension line. DIMSD1 and DIMSD2 suppress them
// one by one, and a non-zero DIMTSZ makes ticks take precedence over heads, flip and rotations.
void TDimension_::AddArrowHeadPair(TDimLayout& L, const TCAD_DimStyle& Style, const TPoint3D& w,
                                   const TPoint3D& v, bool aFlip, double aRotation, double aRotationBack,
                                   double aBlockScaleZ) const {
  const TPoint3D d = GetDimensionDirection(), e = GetExtensionDirection();
  const double s = Style.DIMSCALE(), k = Style.DIMASZ() * s;
  const TPoint3D A = d * k;
  const bool show1 = Style.DIMSD1() != 1, show2 = Style.DIMSD2() != 1;
  if (Style.DIMTSZ() != 0.0) {
    // With d = (1,0), e = (0,1), DIMTSZ = 2 and scale 1, r is (1,1), so the tick is a 45° stroke
    // from w + (1,1) to w - (1,1).
    const TPoint3D r = (e + d) * (Style.DIMTSZ() * s / 2);
    if (show1) AddLine(L, w + r, w - r, Style.DIMCLRD());
    if (show2) AddLine(L, v + r, v - r, Style.DIMCLRD());
    return;
  }
  const std::string& blk1 = Style.DIMSAH() == 1 ? Style.DIMBLK1() : Style.DIMBLK();
  const std::string& blk2 = Style.DIMSAH() == 1 ? Style.DIMBLK2() : Style.DIMBLK();
  auto head = [&](const TPoint3D& tip, const TPoint3D& base, const std::string& handle, double rotation) {
    // An unknown block handle draws the built-in arrowhead.
    const std::string name = handle == "00" ? std::string{} : ArrowBlockName(handle);
    if (name.empty()) {
      // Half the width of the base, so the head is a third as wide as it is long: k = 3 gives a
      // base 1 wide. Passing the tip twice turns the four-cornered solid into a triangle.
      const TPoint3D b = e * (k / 6);
      AddSolid(L, tip, tip, base + b, base - b, Style.DIMCLRD());
    } else {
      AddArrowBlock(L, tip, {k, k, k * aBlockScaleZ}, Style.DIMCLRD(), rotation, name);
    }
  };
  // aFlip moves the bases to the other side of the tips, and the rotations swap with them. With w
  // at x = 0, v at x = 10, d = (1,0) and k = 2, the bases lie at 2 and 8 unflipped and at -2 and
  // 12 flipped.
  if (show1) head(w, aFlip ? w - A : w + A, blk1, aFlip ? aRotation : aRotationBack);
  if (show2) head(v, aFlip ? v + A : v - A, blk2, aFlip ? aRotationBack : aRotation);
}

void TDimension_::AddTextFrame(TDimLayout& L, const TCAD_DimStyle& Style) {
  // A negative DIMGAP is what asks for a frame; its size went into BuildTextFrame as an absolute
  // value. A layout without exactly four corners draws none.
  if (!(Style.DIMGAP() < 0) || L.Frame.size() != 4) return;
  for (std::size_t i = 0; i < 4; ++i) AddLine(L, L.Frame[i], L.Frame[(i + 1) % 4], Style.DIMCLRD());
}

void TDimension_::EmitPieces(TCAD_EntityList& aList, const TDimLayout& aLayout) {
  // New pieces take over the present lighting state, because EnableLightning reaches only those
  // already in the block.
  const bool lit = (FEntityOptions & eoNoLightning) == 0;
  for (const TDimPiece& p : aLayout.Pieces) {
    TCAD_Entity* e = nullptr;
    switch (p.Kind) {
      case TDimPiece::dpLine:
        e = aList.AddLine(1, 1.0, 0, cZAxis, 0, p.P[0], p.P[1]);
        break;
      case TDimPiece::dpPoint:
        e = aList.AddPoint(1.0, 0, cZAxis, 0, 0, p.P[0]);
        break;
      case TDimPiece::dpSolid:
        e = aList.AddSolid(1, 1.0, 0, p.P[0], p.P[1], p.P[2], p.P[3], cZAxis, 0);
        break;
      case TDimPiece::dpArrowBlock:
        e = aList.AddInsert(1, 1.0, 0, cZAxis, 0, p.Rotation, p.BlockName, p.P[0], p.Scale, 0.0, 0.0, 0, 1,
                            1);
        break;
      case TDimPiece::dpArc:
        e = aList.AddArc(1, 1.0, 0, cZAxis, 0, p.StartAngle, p.EndAngle, p.P[0], p.Radius);
        if (auto* arc = dynamic_cast<TCircle_*>(e)) arc->SetSegments(64);
        break;
    }
    // A piece that could not be added is skipped and the rest still go in.
    if (e == nullptr) continue;
    e->SetColIndex(p.Color);
    e->SetLayerID(FLayerID);
    e->EnableLightning(lit);
  }
}

// Adds the text at the last known midpoint, since the final place depends on its measured size;
// RebuildDimension moves it afterwards. Null means no text was made, and the layout then goes on
// with an empty measure.
TMText_* TDimension_::AddDimText(TCAD_EntityList& aList, const TCAD_DimStyle& Style,
                                 const std::string& aText) {
  const double height = Style.DIMTXT() * Style.DIMSCALE();
  TCAD_Entity* e = aList.AddMText(1, 1.0, 0, cZAxis, 0, 0, Ftextmidpt, GetTextDirection(Style), aText, "",
                                  height, 0, 0.0, 0.0, 1.0, 0, 5, 0, 1);
  auto* text = dynamic_cast<TMText_*>(e);
  if (text == nullptr) return nullptr;
  text->SetColIndex(Style.DIMCLRD());
  text->SetLayerID(FLayerID);
  text->EnableLightning((FEntityOptions & eoNoLightning) == 0);
  return text;
}

TDimTextMeasure TDimension_::MeasureText(TMText_& aText, TRenderContextInfo* rci) const {
  // The runs take their fonts in the renderer's context; without one they measure nothing.
  if (rci != nullptr && rci->Renderer != nullptr) aText.DoRender(*rci, false, false, TParentDrawStates{});
  const TGLTextLines& lines = aText.DecodedText();
  // Only the first line is measured; a text with no lines gives an empty measure.
  if (lines.Count() == 0 || lines.GetItem(0) == nullptr) return {};
  return {1.25 * LineTextWidth(*lines.GetItem(0)), LineAscent(*lines.GetItem(0))};
}

void TDimension_::PlaceText(const TDimLayout& aLayout) {
  // The layout works in the dimension's plane while Ftextmidpt is kept in world coordinates. It is
  // assigned directly, because SetTextMidPoint would mark the dimension dirty in the middle of its
  // own rebuild.
  Ftextmidpt = aLayout.TextPosition.FromOcsToWcs(FExtrusion);
}

void TDimension_::RebuildDimension(TRenderContextInfo* rci) {
  TCAD_EntityList* list = BlockEntities();
  const TCAD_DimStyle* style = GetDimStyle();
  if (list == nullptr || style == nullptr) {
    // With no block or style there is nothing to lay out, and a flag left set would bring the
    // attempt back on every frame.
    FDimOptions &= static_cast<TDimensionOptions>(~doDimensionDirty);
    return;
  }
  // Runs on each way out, exceptions included: the list never stays in its write state, the dirty
  // flag goes down so a failing layout is not retried each frame, and the extents are marked stale
  // because the contents have changed. It is created after BeginWrite, so EndWrite pairs with a
  // begin that went through.
  struct TBracket {
    TDimension_& D;
    TCAD_EntityList& L;
    ~TBracket() {
      D.FDimOptions &= static_cast<TDimensionOptions>(~doDimensionDirty);
      D.FEntityOptions |= eoExtentsDirty;
      L.EndWrite();
    }
  };
  list->BeginWrite();
  TBracket bracket{*this, *list};
  list->Clear();
  // The text goes in before the layout, as Layout needs its measured size to decide on fit and
  // position.
  TMText_* text = AddDimText(*list, *style, GetDimensionText(*style));
  const TDimTextMeasure measure = text != nullptr ? MeasureText(*text, rci) : TDimTextMeasure{};
  const TDimLayout layout = Layout(*style, measure);
  PlaceText(layout);
  FTextFramePoints = layout.Frame;
  if (text != nullptr) {
    // The text was added with a provisional place and direction; the layout's values replace them,
    // and its extents are then computed anew.
    text->NotifyChange(nullptr);
    text->SetP1(layout.TextPosition);
    text->SetAngle(foundation::GetVectorAngle(layout.TextDirection));
    text->ForceRebuildExtents();
  }
  EmitPieces(*list, layout);
}

// --- entity operations -------------------------------------------------------------------------

void TDimension_::DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren,
                           TParentDrawStates aParentDrawStates) {
  // Ahead of the base render and the block, so this frame already shows the new layout.
  if (DimensionDirty()) RebuildDimension(&rci);
  TCAD_Entity::DoRender(rci, renderSelf, renderChildren, aParentDrawStates);
  // The change is stored in the entity and not just used for this frame.
  if (FColIndex == 0) SetColIndex(7);
  TCAD_Block* block = Block();
  // The early return comes before PushMatrix, so the matrix stack stays balanced.
  if (block == nullptr || rci.Renderer == nullptr) return;
  IGLRenderer& gl = *rci.Renderer;
  gl.PushMatrix();
  gl.MultMatrix(GetOCS_WCS());
  TCAD_EntityList& list = block->EntityList();
  std::int32_t color = FColIndex;
  // 256 means the colour of the layer. If the layer is not found, 256 itself is passed on.
  if (FColIndex == 256) {
    TCAD_Document* doc = CADDocument();
    const TCAD_Layer* layer = doc != nullptr ? doc->Layers().GetLayer_ByID(FLayerID) : nullptr;
    color = layer != nullptr ? layer->ColIndex() : color;
  }
  list.SetBlockColInx(color);
  if (FParentEntityList != nullptr) list.SetDrawStyle(FParentEntityList->DrawStyle());
  TParentDrawStates states = aParentDrawStates;
  // A chosen dimension shows its pieces as chosen, while a choice made further up is left as it
  // is.
  if (!states.ParentChoosed) states.ParentChoosed = Choosed();
  block->Render(rci, states);
  gl.PopMatrix();
}

void TDimension_::NotifyChange(void* aSender) {
  TCAD_Entity::NotifyChange(aSender);
  // The pieces sit in the block's own list, so they are told separately that their drawing is out
  // of date.
  if (TCAD_EntityList* list = BlockEntities())
    for (int i = 0; i < list->Count(); ++i) list->GetItem(i)->StructureChanged();
}

void TDimension_::EnableLightning(bool Value) {
  TCAD_Entity::EnableLightning(Value);
  if (TCAD_EntityList* list = BlockEntities())
    for (int i = 0; i < list->Count(); ++i) list->GetItem(i)->EnableLightning(Value);
}

// Only widens what it is given, so the caller must start with an inverted box. The text midpoint
// counts once a layout has placed it; while dirty it may still be an old position.
void TDimension_::DefinitionPointExtents(TPoint3D& aMax, TPoint3D& aMin) const {
  auto widen = [&](const TPoint3D& p) {
    aMax = {std::max(aMax.x, p.x), std::max(aMax.y, p.y), std::max(aMax.z, p.z)};
    aMin = {std::min(aMin.x, p.x), std::min(aMin.y, p.y), std::min(aMin.z, p.z)};
  };
  for (const TPoint3D& p : {Fp2, Fp3, Flinedefpt}) widen(p);
  if (!DimensionDirty()) widen(Ftextmidpt);
}

void TDimension_::RebuildExtents() {
  // Before its first frame the block is still to be laid out: lay it out now, texts measured as the
  // frame will measure them, so a zoom to everything fits the texts and arrows too.
  TCAD_Document* doc = CADDocument();
  // The guard stops a second layout from starting if the running one asks for extents itself.
  if (DimensionDirty() && doc != nullptr && !FInLayoutForExtents) {
    FInLayoutForExtents = true;
    try {
      doc->WithMeasuringContext([this](TRenderContextInfo& rci) { RebuildDimension(&rci); });
    } catch (...) {
      // Without this reset a single failure would keep later calls from ever laying out here
      // again.
      FInLayoutForExtents = false;
      throw;
    }
    FInLayoutForExtents = false;
  }
  const Matrix& m = GetOCS_WCS();
  // Starts inverted, so the first point sets both ends of the box.
  TPoint3D emax{-cEmptyExtent, -cEmptyExtent, -cEmptyExtent}, emin{cEmptyExtent, cEmptyExtent, cEmptyExtent};
  const TCAD_EntityList* list = BlockEntities();
  if (list != nullptr && list->Count() > 0) {
    if (!list->max_min_extents(emax, emin)) {
      // The extents stay marked stale, so a later call tries again.
      FEntityOptions |= eoExtentsDirty;
      return;
    }
  } else {
    DefinitionPointExtents(emax, emin);
  }
  foundation::TPointList corners;
  foundation::GetTransformedBoxPoints(emax, emin, m, corners);
  // All the transformed corners are needed, not just the two extremes. A box from (0,0) to (2,1)
  // turned by 45° reaches x = 1.41 and x = -0.71 at its other two corners, which the extremes
  // alone would miss.
  for (const TPoint3D& p : corners) WidenExtents(p);
  FEntityOptions &= static_cast<TEntityOptions>(~eoExtentsDirty);
}

void TDimension_::Assign(const TGLQMVSceneObject& Source) {
  TCAD_Entity::Assign(Source);
  const auto* src = dynamic_cast<const TDimension_*>(&Source);
  // A source that is no dimension gives only the base fields, and assigning to itself ends here.
  if (src == nullptr || src == this) return;
  Fcloneinspt = src->Fcloneinspt;
  Flinedefpt = src->Flinedefpt;
  Ftextmidpt = src->Ftextmidpt;
  FTextAngle = src->FTextAngle;
  FText = src->FText;
  FStylehandle = src->FStylehandle;
  FDimensionType = src->FDimensionType;
  Fp2 = src->Fp2;
  Fp3 = src->Fp3;
  // The angular dimension's second line: a copy without it would measure another angle.
  Fp4 = src->Fp4;
  FTextFramePoints = src->FTextFramePoints;
  // The dirty flag comes along with the pieces copied below: a source already laid out gives a
  // copy that needs no rebuild, a dirty one leaves the copy to lay itself out.
  FDimOptions = src->FDimOptions;
  // FBlockhandle is deliberately not copied. Each dimension keeps its own block and receives the
  // source's pieces; a shared name would let one destructor remove the block the other still uses.
  TCAD_EntityList* own = BlockEntities();
  const TCAD_EntityList* theirs = src->BlockEntities();
  if (own != nullptr && theirs != nullptr && own != theirs) own->assign(theirs);
  NotifyChange(this);
}

bool TDimension_::IsInsideRect3D(TFangContextInfo&, TPoint&, TPoint&) {
  return false;
}

// Touched as soon as one piece is. Nothing is rebuilt here, so a dirty dimension is tested against
// the pieces of its last layout.
bool TDimension_::IsTouchRect3D(TFangContextInfo& FangContext, TPoint& RectP1, TPoint& RectP2) {
  TCAD_EntityList* list = BlockEntities();
  if (list == nullptr) return false;
  const Matrix m = CombinedWith(GetOCS_WCS(), FangContext.OCS);
  TFangContextInfo context = FangContext;
  // The copied context points at the local matrix and is valid only within this call; the caller's
  // context keeps its own OCS.
  context.OCS = &m;
  for (int i = 0; i < list->Count(); ++i)
    if (list->GetItem(i)->IsTouchRect3D(context, RectP1, RectP2)) return true;
  return false;
}

bool TDimension_::Is_Point_Inside_Object3D(const TPoint& aPoint, TFangContextInfo& FangContext) {
  TCAD_EntityList* list = BlockEntities();
  if (list == nullptr) return false;
  const Matrix m = CombinedWith(GetOCS_WCS(), FangContext.OCS);
  TFangContextInfo context = FangContext;
  context.OCS = &m;
  for (int i = 0; i < list->Count(); ++i)
    if (list->GetItem(i)->Is_Point_Inside_Object3D(aPoint, context)) return true;
  return false;
}

void TDimension_::ClosestVertex(const TPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult) {
  // Integer half: around (100,50) a width of 10 or 11 gives H = 5 and corners (95,55) and
  // (105,45).
  const int H = FCI.Fangrectwidth / 2;
  TPoint r1{P_.X - H, P_.Y + H}, r2{P_.X + H, P_.Y - H};
  // IsTouchRect3D takes a non-const context, but the version in this class changes only its own
  // copy.
  auto& context = const_cast<TFangContextInfo&>(FCI);
  // The definition points are offered only when a drawn piece touches the square, so one lying
  // apart from the drawing does not snap by itself.
  if (!IsTouchRect3D(context, r1, r2)) return;
  // An excluded entity is kept off the list, yet its points can still be snapped to below.
  if (FCI.ExcludeEntity != static_cast<const ICADTreeEntity*>(this)) Fangresult.EntityList.push_back(this);
  if ((DocumentOSMode() & osmInsertion) == 0 || !FCI.map_fn) return;
  const Matrix combined = CombinedWith(GetOCS_WCS(), FCI.OCS);
  // The screen position needs the whole chain of matrices; the returned point uses it only for a
  // dimension inside a block list, and the dimension's own matrix otherwise.
  const Matrix& world = InBlockList() ? combined : GetOCS_WCS();
  for (const TPoint3D& p : {Flinedefpt, Ftextmidpt, Fp2, Fp3}) {
    const TPoint screen = FCI.map_fn(p, &combined);
    if (Check_closest_vertex(screen, P_, Fangresult, osmInsertion,
                             foundation::TransformPointUnscaled(p, world)))
      Fangresult.Entity = this;
  }
}

}  // namespace cad

// --- factory -----------------------------------------------------------------------------------

namespace cad {

// The low four bits of Flag70 count only for ek::Dimension: 34 & 0x0F is 2, so 34 gives an angular
// dimension, and types other than the two angular ones become linear. The entity is handed to the
// caller and not added to aList here.
std::unique_ptr<TCAD_Entity> MakeDimensionEntity(TCAD_EntityList& aList, std::uint8_t aKind,
                                                 const TEntityBuildArgs& a) {
  const int type = a.Flag70 & 0x0F;
  std::unique_ptr<TDimension_> made;
  if (aKind == ek::Dimension && (type == cDimTypeAngular || type == cDimTypeAngular3Point)) {
    auto angular =
        std::make_unique<TDimensionAngular_>(a.LineWidth, a.LineTypeScale, a.Visible, a.Extrusion, a.ColIndex,
                                             a.LayerID, a.LinetypeID, &aList, aKind, a.Entityhandle);
    // Only the angular class has an arc point, so it is set before the pointer turns into the base
    // type; InitPoints then serves all three classes.
    angular->InitArc(a.P4, a.AlignmentPoint);
    made = std::move(angular);
  } else if (aKind == ek::DimensionAligned) {
    made =
        std::make_unique<TDimensionAligned_>(a.LineWidth, a.LineTypeScale, a.Visible, a.Extrusion, a.ColIndex,
                                             a.LayerID, a.LinetypeID, &aList, aKind, a.Entityhandle);
  } else {
    made =
        std::make_unique<TDimensionLinear_>(a.LineWidth, a.LineTypeScale, a.Visible, a.Extrusion, a.ColIndex,
                                            a.LayerID, a.LinetypeID, &aList, aKind, a.Entityhandle);
  }
  made->InitPoints(a.P1, a.P2, a.P3);
  return made;
}

namespace {
// Both kinds share one function, which tells them apart by aKind. The registrars do their work
// when they are constructed, during static initialisation.
const TEntityKindRegistrar cDimensionKind(ek::Dimension, MakeDimensionEntity);
const TEntityKindRegistrar cDimensionAlignedKind(ek::DimensionAligned, MakeDimensionEntity);
}  // namespace

}  // namespace cad
