#include "cad/scene_recorder.h"

#include <charconv>
#include <utility>

namespace cad {

namespace {

std::string Num(double aValue) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, aValue);
  return std::string(buf, r.ptr);
}

std::string Nums(std::initializer_list<double> aValues) {
  std::string s;
  for (double v : aValues) s += " " + Num(v);
  return s;
}

const char* PrimitiveName(TGLPrimitive p) {
  static const char* const names[] = {"Points", "Lines",   "LineStrip",     "LineLoop",    "Triangles",
                                      "Quads",  "Polygon", "TriangleStrip", "TriangleFan", "QuadStrip"};
  return names[static_cast<int>(p)];
}

const char* CapabilityName(TGLCapability c) {
  static const char* const names[] = {"DepthTest",        "Lighting",    "Blend",     "CullFace", "AlphaTest",
                                      "TextureGenS",      "TextureGenT", "Normalize", "Fog",      "Texture2D",
                                      "PolygonOffsetFill"};
  return names[static_cast<int>(c)];
}

const char* StencilOpName(TGLStencilOp aOp) {
  static const char* const names[] = {"Keep", "Replace", "Zero"};
  return names[static_cast<int>(aOp)];
}

std::string MatrixText(const foundation::Matrix& m) {
  std::string s;
  for (double v : m.val) s += " " + Num(v);
  return s;
}

}  // namespace

void TGLRecordingRenderer::Add(std::string aCall) {
  if (FCompiling != 0)
    FLists[FCompiling].push_back(std::move(aCall));
  else
    FCalls.push_back(std::move(aCall));
}

std::uint32_t TGLRecordingRenderer::GenList() {
  const std::uint32_t name = FNextName++;
  FLists[name];
  return name;
}

void TGLRecordingRenderer::NewList(std::uint32_t aName) {
  FLists[aName].clear();
  FCompiling = aName;
  ++FCompileCount;
}

void TGLRecordingRenderer::EndList() {
  FCompiling = 0;
}

void TGLRecordingRenderer::CallList(std::uint32_t aName) {
  Add("CallList " + std::to_string(aName));
  const auto it = FLists.find(aName);
  if (it == FLists.end()) return;
  const std::vector<std::string> body = it->second;
  for (const std::string& call : body) Add(call);
}

void TGLRecordingRenderer::DeleteList(std::uint32_t aName) {
  FLists.erase(aName);
}

void TGLRecordingRenderer::Clear(const TGLColor4f& c) {
  Add("Clear" + Nums({c.R, c.G, c.B, c.A}));
}

void TGLRecordingRenderer::MatrixMode(TGLMatrixMode aMode) {
  Add(aMode == TGLMatrixMode::ModelView ? "MatrixMode ModelView" : "MatrixMode Projection");
}
void TGLRecordingRenderer::PushMatrix() {
  Add("PushMatrix");
}
void TGLRecordingRenderer::PopMatrix() {
  Add("PopMatrix");
}
void TGLRecordingRenderer::LoadIdentity() {
  Add("LoadIdentity");
}
void TGLRecordingRenderer::LoadMatrix(const foundation::Matrix& aMatrix) {
  Add("LoadMatrix" + MatrixText(aMatrix));
}
void TGLRecordingRenderer::MultMatrix(const foundation::Matrix& aMatrix) {
  Add("MultMatrix" + MatrixText(aMatrix));
}
void TGLRecordingRenderer::Enable(TGLCapability aCapability) {
  Add(std::string("Enable ") + CapabilityName(aCapability));
}
void TGLRecordingRenderer::Disable(TGLCapability aCapability) {
  Add(std::string("Disable ") + CapabilityName(aCapability));
}
void TGLRecordingRenderer::Light(int aIndex, const TSceneLight& l) {
  Add("Light " + std::to_string(aIndex) + (l.Shining ? " on" : " off") +
      Nums({l.Position[0], l.Position[1], l.Position[2], l.Position[3]}));
}
void TGLRecordingRenderer::Color(const TGLColor4f& c) {
  Add("Color" + Nums({c.R, c.G, c.B, c.A}));
}
void TGLRecordingRenderer::Material(TGLFace aFace, const TGLMaterial& m) {
  if (FCompiling == 0) FMaterialCalls.push_back({aFace, m});
  Add("Material emission" + Nums({m.Emission.R, m.Emission.G, m.Emission.B, m.Emission.A}));
}
void TGLRecordingRenderer::LineWidth(float aWidth) {
  Add("LineWidth" + Nums({aWidth}));
}
void TGLRecordingRenderer::PointSize(float aSize) {
  Add("PointSize" + Nums({aSize}));
}
void TGLRecordingRenderer::Begin(TGLPrimitive aPrimitive) {
  Add(std::string("Begin ") + PrimitiveName(aPrimitive));
}
void TGLRecordingRenderer::Vertex(double aX, double aY, double aZ) {
  Add("Vertex" + Nums({aX, aY, aZ}));
}
void TGLRecordingRenderer::Normal(double aX, double aY, double aZ) {
  Add("Normal" + Nums({aX, aY, aZ}));
}
void TGLRecordingRenderer::End() {
  Add("End");
}

void TGLRecordingRenderer::PolygonMode(TGLFace aFace, TGLPolygonMode aMode) {
  static const char* const faces[] = {"Front", "Back", "FrontAndBack"};
  static const char* const modes[] = {"Fill", "Line", "Point"};
  Add(std::string("PolygonMode ") + faces[static_cast<int>(aFace)] + " " + modes[static_cast<int>(aMode)]);
}
void TGLRecordingRenderer::PushAttrib(TGLAttrib aAttrib) {
  static const char* const names[] = {"Line", "Point", "Enable"};
  Add(std::string("PushAttrib ") + names[static_cast<int>(aAttrib)]);
}
void TGLRecordingRenderer::PopAttrib() {
  Add("PopAttrib");
}
void TGLRecordingRenderer::BlendFunc(TGLBlendFactor aSource, TGLBlendFactor aDestination) {
  static const char* const names[] = {"One", "SrcAlpha", "OneMinusSrcAlpha"};
  Add(std::string("BlendFunc ") + names[static_cast<int>(aSource)] + " " +
      names[static_cast<int>(aDestination)]);
}
void TGLRecordingRenderer::TexCoord(double aS, double aT) {
  Add("TexCoord" + Nums({aS, aT}));
}
void TGLRecordingRenderer::BindTexture(const TGLTextureImage* aImage) {
  if (aImage == nullptr) {
    Add("BindTexture none");
    return;
  }
  Add("BindTexture " + std::to_string(aImage->Width()) + "x" + std::to_string(aImage->Height()) +
      Nums({aImage->RepeatLength()}));
}
void TGLRecordingRenderer::TexGenEyePlane(TGLTexCoord aCoord, const double (&p)[4]) {
  Add(std::string("TexGenEyePlane ") + (aCoord == TGLTexCoord::S ? "S" : "T") +
      Nums({p[0], p[1], p[2], p[3]}));
}
void TGLRecordingRenderer::LoadName(std::uint32_t aName) {
  Add("LoadName " + std::to_string(aName));
}
void TGLRecordingRenderer::ColorMask(bool aRed, bool aGreen, bool aBlue, bool aAlpha) {
  Add(std::string("ColorMask") + Nums({double(aRed), double(aGreen), double(aBlue), double(aAlpha)}));
}
void TGLRecordingRenderer::StencilTest(bool aOn) {
  Add(aOn ? "StencilTest 1" : "StencilTest 0");
}
void TGLRecordingRenderer::ClearStencil() {
  Add("ClearStencil");
}
void TGLRecordingRenderer::StencilFunc(TGLStencilFunc aFunc, int aRef, std::uint32_t aMask) {
  Add(std::string("StencilFunc ") + (aFunc == TGLStencilFunc::Always ? "Always" : "Equal") +
      Nums({double(aRef), double(aMask)}));
}
void TGLRecordingRenderer::StencilOp(TGLStencilOp aOp) {
  Add(std::string("StencilOp ") + StencilOpName(aOp));
}
void TGLRecordingRenderer::StencilOps(TGLStencilOp aFail, TGLStencilOp aDepthFail, TGLStencilOp aPass) {
  Add(std::string("StencilOps ") + StencilOpName(aFail) + " " + StencilOpName(aDepthFail) + " " +
      StencilOpName(aPass));
}
void TGLRecordingRenderer::ScissorTest(bool aOn) {
  Add(aOn ? "ScissorTest 1" : "ScissorTest 0");
}
void TGLRecordingRenderer::Scissor(int aLeft, int aBottom, int aWidth, int aHeight) {
  Add(std::string("Scissor") + Nums({double(aLeft), double(aBottom), double(aWidth), double(aHeight)}));
}
void TGLRecordingRenderer::DepthMask(bool aOn) {
  Add(aOn ? "DepthMask 1" : "DepthMask 0");
}
void TGLRecordingRenderer::DepthRange(double aNear, double aFar) {
  Add(std::string("DepthRange") + Nums({aNear, aFar}));
}
void TGLRecordingRenderer::PolygonOffset(float aFactor, float aUnits) {
  Add(std::string("PolygonOffset") + Nums({aFactor, aUnits}));
}
std::optional<float> TGLRecordingRenderer::ReadDepth(int aX, int aY) {
  Add(std::string("ReadDepth") + Nums({double(aX), double(aY)}));
  return FDepth;
}
std::optional<std::vector<std::uint8_t>> TGLRecordingRenderer::ReadPixels(int aX, int aY, int aWidth,
                                                                          int aHeight) {
  Add(std::string("ReadPixels") + Nums({double(aX), double(aY), double(aWidth), double(aHeight)}));
  if (!FPixels || aWidth <= 0 || aHeight <= 0) return std::nullopt;
  std::vector<std::uint8_t> rgba;
  rgba.reserve(static_cast<std::size_t>(aWidth) * static_cast<std::size_t>(aHeight) * 4);
  for (int i = 0; i < aWidth * aHeight; ++i) rgba.insert(rgba.end(), FPixels->begin(), FPixels->end());
  return rgba;
}
void TGLRecordingRenderer::DepthFunc(TGLDepthFunc aFunc) {
  Add(aFunc == TGLDepthFunc::LEqual ? "DepthFunc LEqual" : "DepthFunc Less");
}
std::uint32_t TGLRecordingRenderer::GenQuery() {
  if (!FQueries) return 0;
  const std::uint32_t name = FNextQuery++;
  Add("GenQuery " + std::to_string(name));
  ++FLiveQueries;
  return name;
}
void TGLRecordingRenderer::DeleteQuery(std::uint32_t aName) {
  Add("DeleteQuery " + std::to_string(aName));
  FEndedQueries.erase(aName);
  if (aName != 0) --FLiveQueries;
}
std::uint32_t TGLRecordingRenderer::TakeError() {
  Add("TakeError");
  return std::exchange(FError, 0);
}
void TGLRecordingRenderer::BeginQuery(std::uint32_t aName) {
  Add("BeginQuery " + std::to_string(aName));
  FActiveQuery = aName;
}
void TGLRecordingRenderer::EndQuery() {
  Add("EndQuery");
  if (FActiveQuery != 0) FEndedQueries.insert(FActiveQuery);
  FActiveQuery = 0;
}
std::optional<std::uint32_t> TGLRecordingRenderer::QueryPixelCount(std::uint32_t aName) {
  Add("QueryPixelCount " + std::to_string(aName));
  if (!FEndedQueries.contains(aName)) return std::nullopt;
  return FQueryPixelCount;
}
std::uint32_t TGLRecordingRenderer::NewQuadric() {
  ++FLiveQuadrics;
  const std::uint32_t name = FNextQuadric++;
  Add("NewQuadric " + std::to_string(name));
  return name;
}
void TGLRecordingRenderer::DeleteQuadric(std::uint32_t aName) {
  --FLiveQuadrics;
  Add("DeleteQuadric " + std::to_string(aName));
}
void TGLRecordingRenderer::QuadricDrawStyle(std::uint32_t aName, TGLUDrawStyle aStyle) {
  static const char* const names[] = {"Fill", "Line", "Silhouette", "Point"};
  Add("QuadricDrawStyle " + std::to_string(aName) + " " + names[static_cast<int>(aStyle)]);
}
void TGLRecordingRenderer::QuadricNormals(std::uint32_t aName, TGLUNormals aNormals) {
  static const char* const names[] = {"None", "Flat", "Smooth"};
  Add("QuadricNormals " + std::to_string(aName) + " " + names[static_cast<int>(aNormals)]);
}
void TGLRecordingRenderer::QuadricOrientation(std::uint32_t aName, TGLUOrientation aOrientation) {
  Add("QuadricOrientation " + std::to_string(aName) +
      (aOrientation == TGLUOrientation::Inside ? " Inside" : " Outside"));
}
void TGLRecordingRenderer::QuadricTexture(std::uint32_t aName, bool aOn) {
  Add("QuadricTexture " + std::to_string(aName) + (aOn ? " on" : " off"));
}
void TGLRecordingRenderer::Cylinder(std::uint32_t aName, double aBase, double aTop, double aHeight,
                                    int aSlices, int aStacks) {
  Add("Cylinder " + std::to_string(aName) + Nums({aBase, aTop, aHeight}) + " " + std::to_string(aSlices) +
      " " + std::to_string(aStacks));
}
void TGLRecordingRenderer::Disk(std::uint32_t aName, double aInner, double aOuter, int aSlices, int aLoops) {
  Add("Disk " + std::to_string(aName) + Nums({aInner, aOuter}) + " " + std::to_string(aSlices) + " " +
      std::to_string(aLoops));
}
void TGLRecordingRenderer::PartialDisk(std::uint32_t aName, double aInner, double aOuter, int aSlices,
                                       int aLoops, double aStartDeg, double aSweepDeg) {
  Add("PartialDisk " + std::to_string(aName) + Nums({aInner, aOuter}) + " " + std::to_string(aSlices) + " " +
      std::to_string(aLoops) + Nums({aStartDeg, aSweepDeg}));
}
void TGLRecordingRenderer::Sphere(std::uint32_t aName, double aRadius, int aSlices, int aStacks) {
  Add("Sphere " + std::to_string(aName) + Nums({aRadius}) + " " + std::to_string(aSlices) + " " +
      std::to_string(aStacks));
}

std::vector<std::uint32_t> TGLRecordingRenderer::LiveLists() const {
  std::vector<std::uint32_t> names;
  for (const auto& [name, body] : FLists) names.push_back(name);
  return names;
}

}  // namespace cad
