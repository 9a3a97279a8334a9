#include "cad/gl/scene_gl_renderer.h"

#include <EGL/egl.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <QOpenGLContext>
#include <type_traits>
#include <utility>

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

// The context current on this thread, whichever window system or EGL made it.
TGLRenderer::TContextKey TGLRenderer::CurrentContext() {
  return {QOpenGLContext::currentContext(), eglGetCurrentContext()};
}

bool TGLRenderer::InOwnContext() {
  const TContextKey current = CurrentContext();
  if (!FOwnContext) FOwnContext = current;
  if (!(*FOwnContext == current)) return false;
  // Lists freed while another context was current go now, in their own.
  if (!FPendingLists.empty()) {
    const std::vector<std::uint32_t> pending = std::move(FPendingLists);
    FPendingLists.clear();
    for (std::uint32_t name : pending) glDeleteLists(name, 1);
  }
  if (!FPendingQueries.empty()) {
    const std::vector<std::uint32_t> pending = std::move(FPendingQueries);
    FPendingQueries.clear();
    for (std::uint32_t name : pending) Queries().DeleteQueries(1, &name);
  }
  return true;
}

std::uint32_t TGLRenderer::GenList() {
  InOwnContext();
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
  // A list freed while another context is current (a picture drawn off screen between two frames of
  // the view) would delete that context's list of the same name: it waits for its own context.
  if (InOwnContext())
    glDeleteLists(aName, 1);
  else
    FPendingLists.push_back(aName);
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
  KeepPendingError();
  GLfloat depth = 1.0f;
  glReadPixels(aX, aY, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
  if (glGetError() != GL_NO_ERROR) return std::nullopt;
  return depth;
}

namespace {

// A function of the current context by name (Qt's context, else EGL's), null when it has none.
template <typename Function>
Function ProcAddress(const char* aName) {
  void* address = nullptr;
  if (QOpenGLContext* qt = QOpenGLContext::currentContext())
    address = reinterpret_cast<void*>(qt->getProcAddress(aName));
  else
    address = reinterpret_cast<void*>(eglGetProcAddress(aName));
  return reinterpret_cast<Function>(address);
}

// Copies the region of a multisampled read buffer into a plain frame buffer of its size and reads
// that: a multisampled buffer cannot be read directly.
bool ReadResolved(int aX, int aY, int aWidth, int aHeight, std::uint8_t* aRgba) {
  const auto gen = ProcAddress<PFNGLGENFRAMEBUFFERSPROC>("glGenFramebuffers");
  const auto del = ProcAddress<PFNGLDELETEFRAMEBUFFERSPROC>("glDeleteFramebuffers");
  const auto bind = ProcAddress<PFNGLBINDFRAMEBUFFERPROC>("glBindFramebuffer");
  const auto genRb = ProcAddress<PFNGLGENRENDERBUFFERSPROC>("glGenRenderbuffers");
  const auto delRb = ProcAddress<PFNGLDELETERENDERBUFFERSPROC>("glDeleteRenderbuffers");
  const auto bindRb = ProcAddress<PFNGLBINDRENDERBUFFERPROC>("glBindRenderbuffer");
  const auto storage = ProcAddress<PFNGLRENDERBUFFERSTORAGEPROC>("glRenderbufferStorage");
  const auto attach = ProcAddress<PFNGLFRAMEBUFFERRENDERBUFFERPROC>("glFramebufferRenderbuffer");
  const auto blit = ProcAddress<PFNGLBLITFRAMEBUFFERPROC>("glBlitFramebuffer");
  if (!gen || !del || !bind || !genRb || !delRb || !bindRb || !storage || !attach || !blit) return false;
  GLint read = 0, draw = 0, renderbuffer = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
  glGetIntegerv(GL_RENDERBUFFER_BINDING, &renderbuffer);
  GLuint fbo = 0, rb = 0;
  gen(1, &fbo);
  genRb(1, &rb);
  bindRb(GL_RENDERBUFFER, rb);
  storage(GL_RENDERBUFFER, GL_RGBA8, aWidth, aHeight);
  bind(GL_DRAW_FRAMEBUFFER, fbo);
  attach(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb);
  blit(aX, aY, aX + aWidth, aY + aHeight, 0, 0, aWidth, aHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  bind(GL_READ_FRAMEBUFFER, fbo);
  glReadPixels(0, 0, aWidth, aHeight, GL_RGBA, GL_UNSIGNED_BYTE, aRgba);
  const bool ok = glGetError() == GL_NO_ERROR;
  bind(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read));
  bind(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(draw));
  bindRb(GL_RENDERBUFFER, static_cast<GLuint>(renderbuffer));
  delRb(1, &rb);
  del(1, &fbo);
  return ok;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> TGLRenderer::ReadPixels(int aX, int aY, int aWidth, int aHeight) {
  if (aWidth <= 0 || aHeight <= 0) return std::nullopt;
  KeepPendingError();
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(aWidth) * static_cast<std::size_t>(aHeight) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  GLint sampleBuffers = 0;
  glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
  if (sampleBuffers > 0) {
    if (!ReadResolved(aX, aY, aWidth, aHeight, rgba.data())) return std::nullopt;
    return rgba;
  }
  glReadPixels(aX, aY, aWidth, aHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  if (glGetError() != GL_NO_ERROR) return std::nullopt;
  return rgba;
}

int TGLRenderer::MaxTextureSize() {
  GLint size = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
  return size > 0 ? size : 0;
}

void TGLRenderer::DepthFunc(TGLDepthFunc aFunc) {
  glDepthFunc(aFunc == TGLDepthFunc::LEqual ? GL_LEQUAL : GL_LESS);
}

const TGLRenderer::TQueryFunctions& TGLRenderer::Queries() {
  if (FQueries) return *FQueries;
  TQueryFunctions f;
  const auto resolve = [](auto& aFunction, const char* aName) {
    aFunction = ProcAddress<std::remove_reference_t<decltype(aFunction)>>(aName);
  };
  resolve(f.GenQueries, "glGenQueries");
  resolve(f.DeleteQueries, "glDeleteQueries");
  resolve(f.BeginQuery, "glBeginQuery");
  resolve(f.EndQuery, "glEndQuery");
  resolve(f.GetQueryObjectuiv, "glGetQueryObjectuiv");
  if (!f.GenQueries || !f.DeleteQueries || !f.BeginQuery || !f.EndQuery || !f.GetQueryObjectuiv) f = {};
  FQueries = f;
  return *FQueries;
}

bool TGLRenderer::OcclusionQueriesSupported() {
  return Queries().GenQueries != nullptr;
}

std::uint32_t TGLRenderer::GenQuery() {
  InOwnContext();
  if (!OcclusionQueriesSupported()) return 0;
  std::uint32_t name = 0;
  Queries().GenQueries(1, &name);
  return name;
}

void TGLRenderer::DeleteQuery(std::uint32_t aName) {
  if (aName == 0 || !OcclusionQueriesSupported()) return;
  FEndedQueries.erase(aName);
  // Like a list, a query freed while another context is current waits for its own.
  if (InOwnContext())
    Queries().DeleteQueries(1, &aName);
  else
    FPendingQueries.push_back(aName);
}

void TGLRenderer::KeepPendingError() {
  // OpenGL may hold one pending error per kind; a bounded loop, as a lost context answers forever.
  for (int kind = 0; kind < 16; ++kind) {
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR) break;
    if (FKeptError == 0) FKeptError = error;
  }
}

std::uint32_t TGLRenderer::TakeError() {
  if (FKeptError != 0) return std::exchange(FKeptError, 0);
  return glGetError();
}

void TGLRenderer::BeginQuery(std::uint32_t aName) {
  if (aName == 0 || FActiveQuery != 0 || !OcclusionQueriesSupported()) return;
  Queries().BeginQuery(GL_SAMPLES_PASSED, aName);
  FActiveQuery = aName;
}

void TGLRenderer::EndQuery() {
  if (FActiveQuery == 0) return;
  Queries().EndQuery(GL_SAMPLES_PASSED);
  FEndedQueries.insert(FActiveQuery);
  FActiveQuery = 0;
}

std::optional<std::uint32_t> TGLRenderer::QueryPixelCount(std::uint32_t aName) {
  if (!FEndedQueries.contains(aName)) return std::nullopt;
  std::uint32_t count = 0;
  Queries().GetQueryObjectuiv(aName, GL_QUERY_RESULT, &count);
  return count;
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
