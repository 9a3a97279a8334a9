// Whether this machine has an EGL driver with Mesa's surfaceless platform, so that a test of drawing
// without any display can run (scripts/install-deps installs Mesa's, so only a machine set up
// otherwise lacks it). Header-only: only tests that link EGL include it.
#pragma once

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

namespace test_support {

inline bool HasSurfacelessEgl() {
  const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (extensions == nullptr || std::strstr(extensions, "EGL_MESA_platform_surfaceless") == nullptr)
    return false;
  EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  return display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr) == EGL_TRUE;
}

}  // namespace test_support
