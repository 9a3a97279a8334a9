#include "cad/gl/scene_offscreen.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <optional>
#include <string_view>

#include "cad/gl/scene_gl_renderer.h"
#include "cad/scene_frame.h"
#include "foundation/dovetta_error.h"

namespace cad {

namespace {

bool HasExtension(const char* aExtensions, std::string_view aName) {
  if (aExtensions == nullptr) return false;
  std::string_view rest(aExtensions);
  while (!rest.empty()) {
    const std::size_t end = rest.find(' ');
    if (rest.substr(0, end) == aName) return true;
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return false;
}

// The process's display on Mesa's surfaceless platform, initialised once and kept to the end (a
// terminated display would take every other renderer's context with it). EGL_NO_DISPLAY without
// an EGL driver that offers the platform.
EGLDisplay SurfacelessDisplay() {
  static const EGLDisplay display = [] {
    if (!HasExtension(eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS), "EGL_MESA_platform_surfaceless"))
      return EGL_NO_DISPLAY;
    EGLDisplay d = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (d == EGL_NO_DISPLAY || eglInitialize(d, nullptr, nullptr) != EGL_TRUE) return EGL_NO_DISPLAY;
    return d;
  }();
  return display;
}

// The frame-buffer entries of OpenGL 3.0, which the legacy headers do not declare for linking.
struct TFramebufferFunctions {
  PFNGLGENFRAMEBUFFERSPROC GenFramebuffers;
  PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers;
  PFNGLBINDFRAMEBUFFERPROC BindFramebuffer;
  PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus;
  PFNGLGENRENDERBUFFERSPROC GenRenderbuffers;
  PFNGLDELETERENDERBUFFERSPROC DeleteRenderbuffers;
  PFNGLBINDRENDERBUFFERPROC BindRenderbuffer;
  PFNGLRENDERBUFFERSTORAGEPROC RenderbufferStorage;
  PFNGLFRAMEBUFFERRENDERBUFFERPROC FramebufferRenderbuffer;
  PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC RenderbufferStorageMultisample;
  PFNGLBLITFRAMEBUFFERPROC BlitFramebuffer;
};

template <typename Function>
void Resolve(Function& aFunction, const char* aName) {
  aFunction = reinterpret_cast<Function>(eglGetProcAddress(aName));
  if (aFunction == nullptr) throw foundation::EDovettaError("No off-screen frame buffer for rendering");
}

TFramebufferFunctions ResolveFramebufferFunctions() {
  TFramebufferFunctions f{};
  Resolve(f.GenFramebuffers, "glGenFramebuffers");
  Resolve(f.DeleteFramebuffers, "glDeleteFramebuffers");
  Resolve(f.BindFramebuffer, "glBindFramebuffer");
  Resolve(f.CheckFramebufferStatus, "glCheckFramebufferStatus");
  Resolve(f.GenRenderbuffers, "glGenRenderbuffers");
  Resolve(f.DeleteRenderbuffers, "glDeleteRenderbuffers");
  Resolve(f.BindRenderbuffer, "glBindRenderbuffer");
  Resolve(f.RenderbufferStorage, "glRenderbufferStorage");
  Resolve(f.FramebufferRenderbuffer, "glFramebufferRenderbuffer");
  Resolve(f.RenderbufferStorageMultisample, "glRenderbufferStorageMultisample");
  Resolve(f.BlitFramebuffer, "glBlitFramebuffer");
  return f;
}

// A frame buffer of w x h pixels, RGBA colour and a combined depth and stencil buffer, with aSamples
// samples per pixel (0: one), bound while it lives. Needs its context current for its whole life.
class TFrameBuffer {
 public:
  TFrameBuffer(const TFramebufferFunctions& aGL, int aWidth, int aHeight, int aSamples = 0)
      : FGL(aGL), FSamples(aSamples) {
    FGL.GenFramebuffers(1, &FFramebuffer);
    FGL.GenRenderbuffers(2, FRenderbuffers);
    FGL.BindFramebuffer(GL_FRAMEBUFFER, FFramebuffer);
    Attach(FRenderbuffers[0], GL_RGBA8, GL_COLOR_ATTACHMENT0, aWidth, aHeight);
    Attach(FRenderbuffers[1], GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL_ATTACHMENT, aWidth, aHeight);
    if (FGL.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      Free();
      throw foundation::EDovettaError("No off-screen frame buffer for rendering");
    }
  }
  ~TFrameBuffer() { Free(); }
  TFrameBuffer(const TFrameBuffer&) = delete;
  TFrameBuffer& operator=(const TFrameBuffer&) = delete;

  GLuint Name() const { return FFramebuffer; }

 private:
  void Attach(GLuint aBuffer, GLenum aFormat, GLenum aAttachment, int aWidth, int aHeight) {
    FGL.BindRenderbuffer(GL_RENDERBUFFER, aBuffer);
    if (FSamples > 1)
      FGL.RenderbufferStorageMultisample(GL_RENDERBUFFER, FSamples, aFormat, aWidth, aHeight);
    else
      FGL.RenderbufferStorage(GL_RENDERBUFFER, aFormat, aWidth, aHeight);
    FGL.FramebufferRenderbuffer(GL_FRAMEBUFFER, aAttachment, GL_RENDERBUFFER, aBuffer);
  }
  void Free() {
    FGL.BindFramebuffer(GL_FRAMEBUFFER, 0);
    FGL.DeleteRenderbuffers(2, FRenderbuffers);
    FGL.DeleteFramebuffers(1, &FFramebuffer);
  }

  const TFramebufferFunctions& FGL;
  int FSamples = 0;
  GLuint FFramebuffer = 0;
  GLuint FRenderbuffers[2] = {0, 0};
};

// The frame buffer read back as the picture: rows from the top, as the screen shows them. The
// alpha channel is premultiplied as OpenGL blends it, and 32-bit RGB keeps the colour as blended.
QImage ReadPixels(int aWidth, int aHeight) {
  QImage image(aWidth, aHeight, QImage::Format_RGBA8888_Premultiplied);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, aWidth, aHeight, GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
  return image.mirrored(false, true).convertToFormat(QImage::Format_RGB32);
}

}  // namespace

// The context of one renderer: no surface of its own, made current only for a frame.
struct TSceneOffscreenRenderer::TContext {
  EGLDisplay Display = EGL_NO_DISPLAY;
  EGLContext Context = EGL_NO_CONTEXT;
  TFramebufferFunctions GL{};

  TContext() : Display(SurfacelessDisplay()) {
    if (Display == EGL_NO_DISPLAY || eglBindAPI(EGL_OPENGL_API) != EGL_TRUE ||
        !HasExtension(eglQueryString(Display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context"))
      throw foundation::EDovettaError("No OpenGL context for off-screen rendering");
    const EGLint legacy[] = {EGL_CONTEXT_MAJOR_VERSION, 2, EGL_CONTEXT_MINOR_VERSION, 1, EGL_NONE};
    Context = eglCreateContext(Display, Config(), EGL_NO_CONTEXT, legacy);
    if (Context == EGL_NO_CONTEXT)
      throw foundation::EDovettaError("No OpenGL context for off-screen rendering");
  }
  ~TContext() { eglDestroyContext(Display, Context); }
  TContext(const TContext&) = delete;
  TContext& operator=(const TContext&) = delete;

  EGLConfig Config() const {
    const EGLint wanted[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (eglChooseConfig(Display, wanted, &config, 1, &count) == EGL_TRUE && count > 0) return config;
    if (HasExtension(eglQueryString(Display, EGL_EXTENSIONS), "EGL_KHR_no_config_context"))
      return EGL_NO_CONFIG_KHR;
    throw foundation::EDovettaError("No OpenGL context for off-screen rendering");
  }

  void MakeCurrent() {
    if (eglBindAPI(EGL_OPENGL_API) != EGL_TRUE ||
        eglMakeCurrent(Display, EGL_NO_SURFACE, EGL_NO_SURFACE, Context) != EGL_TRUE)
      throw foundation::EDovettaError("The off-screen OpenGL context cannot be made current");
    if (GL.GenFramebuffers == nullptr) GL = ResolveFramebufferFunctions();
  }
  void DoneCurrent() { eglMakeCurrent(Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT); }
};

namespace {

// Keeps the context current for a scope.
template <typename Context>
class TCurrentContext {
 public:
  explicit TCurrentContext(Context& aContext) : FContext(aContext) { FContext.MakeCurrent(); }
  ~TCurrentContext() { FContext.DoneCurrent(); }
  TCurrentContext(const TCurrentContext&) = delete;
  TCurrentContext& operator=(const TCurrentContext&) = delete;

 private:
  Context& FContext;
};

}  // namespace

TSceneOffscreenRenderer::TSceneOffscreenRenderer()
    : FContext(std::make_unique<TContext>()), FRenderer(std::make_unique<TGLRenderer>()) {}

TSceneOffscreenRenderer::~TSceneOffscreenRenderer() {
  // The renderer's textures belong to the context: free them while it is current.
  try {
    TCurrentContext current(*FContext);
    FRenderer.reset();
  } catch (const foundation::EDovettaError&) {
    // The context cannot be made current: destroying it frees its textures all the same.
  }
}

IGLRenderer& TSceneOffscreenRenderer::Renderer() {
  return *FRenderer;
}

QImage TSceneOffscreenRenderer::Render(TCAD_ViewTransforms& aView, const TGLColor4f& aBackground,
                                       int aSamples) {
  const int w = aView.ViewerWidth();
  const int h = aView.ViewerHeight();
  if (w <= 0 || h <= 0) return {};
  TCurrentContext current(*FContext);
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  const int samples = std::min(aSamples, static_cast<int>(maxSamples));
  TFrameBuffer frame(FContext->GL, w, h);
  std::optional<TFrameBuffer> multisampled;
  if (samples > 1) multisampled.emplace(FContext->GL, w, h, samples);
  glViewport(0, 0, w, h);
  TRenderContextInfo rci{FRenderer.get(), w, h};
  RenderFrame(aView, rci, nullptr, aBackground);
  if (multisampled) {
    // The samples are averaged into the single-sample frame that is read back.
    FContext->GL.BindFramebuffer(GL_READ_FRAMEBUFFER, multisampled->Name());
    FContext->GL.BindFramebuffer(GL_DRAW_FRAMEBUFFER, frame.Name());
    FContext->GL.BlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    FContext->GL.BindFramebuffer(GL_FRAMEBUFFER, frame.Name());
  }
  glFinish();
  return ReadPixels(w, h);
}

}  // namespace cad
