#include "cad/gl/scene_gl_renderer.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace cad {

namespace {

GLenum Capability(TGLCapability c) {
  switch (c) {
    case TGLCapability::DepthTest:
      return GL_DEPTH_TEST;
    case TGLCapability::Lighting:
      return GL_LIGHTING;
    case TGLCapability::Blend:
      return GL_BLEND;
    case TGLCapability::CullFace:
      return GL_CULL_FACE;
    case TGLCapability::AlphaTest:
      return GL_ALPHA_TEST;
    case TGLCapability::TextureGenS:
      return GL_TEXTURE_GEN_S;
    case TGLCapability::TextureGenT:
      return GL_TEXTURE_GEN_T;
    case TGLCapability::Normalize:
      return GL_NORMALIZE;
    case TGLCapability::Fog:
      return GL_FOG;
    case TGLCapability::Texture2D:
      return GL_TEXTURE_2D;
    case TGLCapability::PolygonOffsetFill:
      return GL_POLYGON_OFFSET_FILL;
  }
  return GL_DEPTH_TEST;
}

GLenum StencilOpCode(TGLStencilOp aOp) {
  switch (aOp) {
    case TGLStencilOp::Keep:
      return GL_KEEP;
    case TGLStencilOp::Replace:
      return GL_REPLACE;
    case TGLStencilOp::Zero:
      return GL_ZERO;
  }
  return GL_KEEP;
}

GLenum Primitive(TGLPrimitive p) {
  static const GLenum modes[] = {GL_POINTS, GL_LINES,   GL_LINE_STRIP,     GL_LINE_LOOP,    GL_TRIANGLES,
                                 GL_QUADS,  GL_POLYGON, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN, GL_QUAD_STRIP};
  return modes[static_cast<int>(p)];
}

static_assert(sizeof(TGLColor4f) == 4 * sizeof(float), "colours are handed to GL as four floats");

GLenum Face(TGLFace f) {
  return f == TGLFace::Front ? GL_FRONT : f == TGLFace::Back ? GL_BACK : GL_FRONT_AND_BACK;
}

GLenum BlendFactor(TGLBlendFactor f) {
  return f == TGLBlendFactor::One        ? GL_ONE
         : f == TGLBlendFactor::SrcAlpha ? GL_SRC_ALPHA
                                         : GL_ONE_MINUS_SRC_ALPHA;
}

}  // namespace

TGLRenderer::~TGLRenderer() {
  for (const auto& [name, quadric] : FQuadrics) gluDeleteQuadric(static_cast<GLUquadric*>(quadric));
}

TGLRenderer::TTextureName::TTextureName() {
  GLuint name = 0;
  glGenTextures(1, &name);
  FName = name;
}

TGLRenderer::TTextureName::~TTextureName() {
  const GLuint name = FName;
  if (name != 0) glDeleteTextures(1, &name);
}

void TGLRenderer::BindTexture(const TGLTextureImage* aImage) {
  if (aImage == nullptr) {
    glBindTexture(GL_TEXTURE_2D, 0);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    return;
  }
  auto& texture = FTextures[aImage->Id()];
  if (!texture) texture = std::make_unique<TTextureName>();
  glBindTexture(GL_TEXTURE_2D, texture->Name());
  // While a display list compiles, the picture goes into the list; it is kept as uploaded only once
  // it has been sent outside one.
  GLint listIndex = 0;
  glGetIntegerv(GL_LIST_INDEX, &listIndex);
  const bool compiling = listIndex != 0;
  if (!texture->Uploaded || compiling) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, aImage->Width(), aImage->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 aImage->Rgba().data());
    if (!compiling) texture->Uploaded = true;
  }
  // The picture is the surface's colour as made, lit or not.
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  const double scale = 1.0 / aImage->RepeatLength();
  glScaled(scale, scale, 1.0);
  glMatrixMode(GL_MODELVIEW);
}

void TGLRenderer::ReleaseTextures() {
  FTextures.clear();
}

std::uint32_t TGLRenderer::GenList() {
  return glGenLists(1);
}
void TGLRenderer::NewList(std::uint32_t aName) {
  glNewList(aName, GL_COMPILE);
}
void TGLRenderer::EndList() {
  glEndList();
}
void TGLRenderer::CallList(std::uint32_t aName) {
  glCallList(aName);
}
void TGLRenderer::DeleteList(std::uint32_t aName) {
  glDeleteLists(aName, 1);
}

void TGLRenderer::Clear(const TGLColor4f& c) {
  glClearColor(c.R, c.G, c.B, c.A);
  glClearDepth(1.0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void TGLRenderer::MatrixMode(TGLMatrixMode aMode) {
  glMatrixMode(aMode == TGLMatrixMode::ModelView ? GL_MODELVIEW : GL_PROJECTION);
}
void TGLRenderer::PushMatrix() {
  glPushMatrix();
}
void TGLRenderer::PopMatrix() {
  glPopMatrix();
}
void TGLRenderer::LoadIdentity() {
  glLoadIdentity();
}
// The row-major elements of a row-vector matrix are the column-major elements GL expects.
void TGLRenderer::LoadMatrix(const foundation::Matrix& aMatrix) {
  glLoadMatrixd(aMatrix.val.data());
}
void TGLRenderer::MultMatrix(const foundation::Matrix& aMatrix) {
  glMultMatrixd(aMatrix.val.data());
}
void TGLRenderer::Enable(TGLCapability aCapability) {
  glEnable(Capability(aCapability));
}
void TGLRenderer::Disable(TGLCapability aCapability) {
  glDisable(Capability(aCapability));
}
void TGLRenderer::Light(int aIndex, const TSceneLight& l) {
  if (aIndex < 0 || aIndex > 7) return;
  const GLenum light = GL_LIGHT0 + static_cast<GLenum>(aIndex);
  if (!l.Shining) {
    glDisable(light);
    return;
  }
  const GLfloat position[4] = {static_cast<GLfloat>(l.Position[0]), static_cast<GLfloat>(l.Position[1]),
                               static_cast<GLfloat>(l.Position[2]), static_cast<GLfloat>(l.Position[3])};
  const GLfloat spot[3] = {static_cast<GLfloat>(l.SpotDirection[0]), static_cast<GLfloat>(l.SpotDirection[1]),
                           static_cast<GLfloat>(l.SpotDirection[2])};
  glLightfv(light, GL_POSITION, position);
  glLightfv(light, GL_AMBIENT, &l.Ambient.R);
  glLightfv(light, GL_DIFFUSE, &l.Diffuse.R);
  glLightfv(light, GL_SPECULAR, &l.Specular.R);
  glLightfv(light, GL_SPOT_DIRECTION, spot);
  glLightf(light, GL_SPOT_EXPONENT, static_cast<GLfloat>(l.SpotExponent));
  glLightf(light, GL_SPOT_CUTOFF, static_cast<GLfloat>(l.SpotCutOff));
  glLightf(light, GL_CONSTANT_ATTENUATION, static_cast<GLfloat>(l.ConstantAttenuation));
  glLightf(light, GL_LINEAR_ATTENUATION, static_cast<GLfloat>(l.LinearAttenuation));
  glLightf(light, GL_QUADRATIC_ATTENUATION, static_cast<GLfloat>(l.QuadraticAttenuation));
  glEnable(light);
}

void TGLRenderer::Color(const TGLColor4f& c) {
  glColor4f(c.R, c.G, c.B, c.A);
}

void TGLRenderer::Material(TGLFace aFace, const TGLMaterial& m) {
  const GLenum face = Face(aFace);
  glMaterialfv(face, GL_EMISSION, &m.Emission.R);
  glMaterialfv(face, GL_AMBIENT, &m.Ambient.R);
  glMaterialfv(face, GL_DIFFUSE, &m.Diffuse.R);
  glMaterialfv(face, GL_SPECULAR, &m.Specular.R);
  glMaterialf(face, GL_SHININESS, m.Shininess);
}

void TGLRenderer::LineWidth(float aWidth) {
  glLineWidth(aWidth);
}
void TGLRenderer::PointSize(float aSize) {
  glPointSize(aSize);
}
void TGLRenderer::Begin(TGLPrimitive aPrimitive) {
  glBegin(Primitive(aPrimitive));
}
void TGLRenderer::Vertex(double aX, double aY, double aZ) {
  glVertex3d(aX, aY, aZ);
}
void TGLRenderer::Normal(double aX, double aY, double aZ) {
  glNormal3d(aX, aY, aZ);
}
void TGLRenderer::End() {
  glEnd();
}

void TGLRenderer::PolygonMode(TGLFace aFace, TGLPolygonMode aMode) {
  glPolygonMode(Face(aFace), aMode == TGLPolygonMode::Fill   ? GL_FILL
                             : aMode == TGLPolygonMode::Line ? GL_LINE
                                                             : GL_POINT);
}
void TGLRenderer::PushAttrib(TGLAttrib aAttrib) {
  glPushAttrib(aAttrib == TGLAttrib::Line    ? GL_LINE_BIT
               : aAttrib == TGLAttrib::Point ? GL_POINT_BIT
                                             : GL_ENABLE_BIT);
}
void TGLRenderer::PopAttrib() {
  glPopAttrib();
}
void TGLRenderer::BlendFunc(TGLBlendFactor aSource, TGLBlendFactor aDestination) {
  glBlendFunc(BlendFactor(aSource), BlendFactor(aDestination));
}
void TGLRenderer::TexCoord(double aS, double aT) {
  glTexCoord2d(aS, aT);
}
void TGLRenderer::TexGenEyePlane(TGLTexCoord aCoord, const double (&aPlane)[4]) {
  const GLenum coord = aCoord == TGLTexCoord::S ? GL_S : GL_T;
  glTexGeni(coord, GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
  glTexGendv(coord, GL_EYE_PLANE, aPlane);
}
void TGLRenderer::LoadName(std::uint32_t aName) {
  glLoadName(aName);
}
void TGLRenderer::ColorMask(bool aRed, bool aGreen, bool aBlue, bool aAlpha) {
  glColorMask(aRed ? GL_TRUE : GL_FALSE, aGreen ? GL_TRUE : GL_FALSE, aBlue ? GL_TRUE : GL_FALSE,
              aAlpha ? GL_TRUE : GL_FALSE);
}
void TGLRenderer::StencilTest(bool aOn) {
  if (aOn)
    glEnable(GL_STENCIL_TEST);
  else
    glDisable(GL_STENCIL_TEST);
}
void TGLRenderer::ClearStencil() {
  glClearStencil(0);
  glClear(GL_STENCIL_BUFFER_BIT);
}
void TGLRenderer::StencilFunc(TGLStencilFunc aFunc, int aRef, std::uint32_t aMask) {
  glStencilFunc(aFunc == TGLStencilFunc::Always ? GL_ALWAYS : GL_EQUAL, aRef, aMask);
}
void TGLRenderer::StencilOp(TGLStencilOp aOp) {
  const GLenum op = StencilOpCode(aOp);
  glStencilOp(op, op, op);
}
void TGLRenderer::StencilOps(TGLStencilOp aFail, TGLStencilOp aDepthFail, TGLStencilOp aPass) {
  glStencilOp(StencilOpCode(aFail), StencilOpCode(aDepthFail), StencilOpCode(aPass));
}
void TGLRenderer::ScissorTest(bool aOn) {
  if (aOn)
    glEnable(GL_SCISSOR_TEST);
  else
    glDisable(GL_SCISSOR_TEST);
}
void TGLRenderer::Scissor(int aLeft, int aBottom, int aWidth, int aHeight) {
  glScissor(aLeft, aBottom, aWidth, aHeight);
}
void TGLRenderer::DepthMask(bool aOn) {
  glDepthMask(aOn ? GL_TRUE : GL_FALSE);
}

void TGLRenderer::DepthRange(double aNear, double aFar) {
  glDepthRange(aNear, aFar);
}
void TGLRenderer::PolygonOffset(float aFactor, float aUnits) {
  glPolygonOffset(aFactor, aUnits);
}
std::optional<float> TGLRenderer::ReadDepth(int aX, int aY) {
  GLint bits = 0;
  glGetIntegerv(GL_DEPTH_BITS, &bits);
  if (bits <= 0) return std::nullopt;
  GLfloat depth = 1.0f;
  glReadPixels(aX, aY, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
  if (glGetError() != GL_NO_ERROR) return std::nullopt;
  return depth;
}

std::uint32_t TGLRenderer::NewQuadric() {
  GLUquadric* quadric = gluNewQuadric();
  if (quadric == nullptr) return 0;
  const std::uint32_t name = FNextQuadric++;
  FQuadrics[name] = quadric;
  return name;
}
void TGLRenderer::DeleteQuadric(std::uint32_t aName) {
  const auto it = FQuadrics.find(aName);
  if (it == FQuadrics.end()) return;
  gluDeleteQuadric(static_cast<GLUquadric*>(it->second));
  FQuadrics.erase(it);
}

namespace {
GLUquadric* Quadric(const std::map<std::uint32_t, void*>& aQuadrics, std::uint32_t aName) {
  const auto it = aQuadrics.find(aName);
  return it == aQuadrics.end() ? nullptr : static_cast<GLUquadric*>(it->second);
}
}  // namespace

void TGLRenderer::QuadricDrawStyle(std::uint32_t aName, TGLUDrawStyle aStyle) {
  static const GLenum styles[] = {GLU_FILL, GLU_LINE, GLU_SILHOUETTE, GLU_POINT};
  if (GLUquadric* q = Quadric(FQuadrics, aName)) gluQuadricDrawStyle(q, styles[static_cast<int>(aStyle)]);
}
void TGLRenderer::QuadricNormals(std::uint32_t aName, TGLUNormals aNormals) {
  static const GLenum normals[] = {GLU_NONE, GLU_FLAT, GLU_SMOOTH};
  if (GLUquadric* q = Quadric(FQuadrics, aName)) gluQuadricNormals(q, normals[static_cast<int>(aNormals)]);
}
void TGLRenderer::QuadricOrientation(std::uint32_t aName, TGLUOrientation aOrientation) {
  if (GLUquadric* q = Quadric(FQuadrics, aName))
    gluQuadricOrientation(q, aOrientation == TGLUOrientation::Inside ? GLU_INSIDE : GLU_OUTSIDE);
}
void TGLRenderer::QuadricTexture(std::uint32_t aName, bool aOn) {
  if (GLUquadric* q = Quadric(FQuadrics, aName)) gluQuadricTexture(q, aOn ? GL_TRUE : GL_FALSE);
}
void TGLRenderer::Cylinder(std::uint32_t aName, double aBase, double aTop, double aHeight, int aSlices,
                           int aStacks) {
  if (GLUquadric* q = Quadric(FQuadrics, aName)) gluCylinder(q, aBase, aTop, aHeight, aSlices, aStacks);
}
void TGLRenderer::Disk(std::uint32_t aName, double aInner, double aOuter, int aSlices, int aLoops) {
  if (GLUquadric* q = Quadric(FQuadrics, aName)) gluDisk(q, aInner, aOuter, aSlices, aLoops);
}
void TGLRenderer::PartialDisk(std::uint32_t aName, double aInner, double aOuter, int aSlices, int aLoops,
                              double aStartDeg, double aSweepDeg) {
  if (GLUquadric* q = Quadric(FQuadrics, aName))
    gluPartialDisk(q, aInner, aOuter, aSlices, aLoops, aStartDeg, aSweepDeg);
}
void TGLRenderer::Sphere(std::uint32_t aName, double aRadius, int aSlices, int aStacks) {
  if (GLUquadric* q = Quadric(FQuadrics, aName)) gluSphere(q, aRadius, aSlices, aStacks);
}

}  // namespace cad
