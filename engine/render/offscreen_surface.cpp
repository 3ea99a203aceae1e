// Off-screen drawing through EGL without any window system: Mesa's surfaceless platform, which
// falls back to its software renderer (llvmpipe) on machines without a GPU.
#include "engine/render/offscreen_surface.h"

#include <dlfcn.h>
#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <cstring>

#include "engine/render/gl/context_switch.h"

namespace engine {

namespace {

// One EGL display for the process, shared by every off-screen surface.
struct SharedDisplay {
    // Meaningful only while users is above 0: the first acquire sets it and the last release puts
    // EGL_NO_DISPLAY back.
    EGLDisplay display = EGL_NO_DISPLAY;
    int users = 0;
};

SharedDisplay& Shared() {
    static SharedDisplay d;
    return d;
}

// Matches whole names in a space-separated list. A hit inside a longer name is passed over:
// EGL_KHR_surfaceless is not found in "EGL_KHR_surfaceless_context", because the character after
// it is an underscore. A null list counts as empty.
bool HasExtension(const char* list, const char* name) {
    if (!list) return false;
    size_t n = std::strlen(name);
    for (const char* p = std::strstr(list, name); p; p = std::strstr(p + n, name))
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

// The first user opens the display and later ones only raise the count, so each success must be
// paired with one ReleaseDisplay. On failure the count stays 0 and error holds the reason.
EGLDisplay AcquireDisplay(std::string& error) {
    SharedDisplay& s = Shared();
    if (s.users > 0) {
        ++s.users;
        return s.display;
    }
    // libepoxy aborts when it cannot find a library, so look before it leaps.
    void* lib = dlopen("libEGL.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (!lib) {
        error = "there is no EGL library (libEGL.so.1)";
        return EGL_NO_DISPLAY;
    }
    // The handle was only a probe; libepoxy opens the library itself at the first EGL call.
    dlclose(lib);
    // Asked without a display, this gives the client extensions. An EGL that has none may return
    // null, which HasExtension takes as an empty list.
    const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    EGLDisplay d = EGL_NO_DISPLAY;
    if (HasExtension(client, "EGL_MESA_platform_surfaceless"))
        d = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (d == EGL_NO_DISPLAY) d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    EGLint major = 0, minor = 0;
    if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor)) {
        error = "EGL cannot be initialised here";
        return EGL_NO_DISPLAY;
    }
    s.display = d;
    s.users = 1;
    return d;
}

void ReleaseDisplay() {
    SharedDisplay& s = Shared();
    if (s.users > 0 && --s.users == 0) {
        eglTerminate(s.display);
        eglReleaseThread();
        s.display = EGL_NO_DISPLAY;
    }
}

}  // namespace

struct OffscreenSurface::Impl {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
};

// No EGL surface is made; the size is only recorded. Until impl_ holds the display and context,
// each failing step has to give the display back itself; after that the destructor does it.
std::unique_ptr<OffscreenSurface> OffscreenSurface::Create(int width, int height, std::string& error) {
    if (width < 1 || height < 1) {
        error = "an off-screen surface needs a size of at least 1x1";
        return nullptr;
    }
    EGLDisplay d = AcquireDisplay(error);
    if (d == EGL_NO_DISPLAY) return nullptr;
    const char* ext = eglQueryString(d, EGL_EXTENSIONS);
    // The first extension allows a context to be current with EGL_NO_SURFACE, the second allows
    // creating it with EGL_NO_CONFIG_KHR. Both are relied on below.
    if (!HasExtension(ext, "EGL_KHR_surfaceless_context") || !HasExtension(ext, "EGL_KHR_no_config_context")) {
        error = "the EGL driver cannot draw without a window (no surfaceless contexts)";
        ReleaseDisplay();
        return nullptr;
    }
    // eglCreateContext makes a context for the API bound on this thread, which is OpenGL ES unless
    // changed.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        error = "the EGL driver offers no desktop OpenGL";
        ReleaseDisplay();
        return nullptr;
    }
    const EGLint attributes[] = {
        EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    EGLContext c = eglCreateContext(d, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (c == EGL_NO_CONTEXT) {
        error = "no OpenGL 3.3 core context can be made (EGL error " + std::to_string(eglGetError()) + ")";
        ReleaseDisplay();
        return nullptr;
    }
    std::unique_ptr<OffscreenSurface> s(new OffscreenSurface());
    s->impl_ = std::make_unique<Impl>();
    s->impl_->display = d;
    s->impl_->context = c;
    s->width_ = width;
    s->height_ = height;
    // No ReleaseDisplay here: returning destroys s, whose destructor frees the context and gives
    // the display back. A second release would take away another surface's use.
    if (!s->MakeCurrent()) {
        error = "the OpenGL context cannot be made current";
        return nullptr;
    }
    // glGetString needs a current context, so this has to follow MakeCurrent.
    auto text = [](GLenum name) {
        const GLubyte* v = glGetString(name);
        return v ? std::string(reinterpret_cast<const char*>(v)) : std::string("?");
    };
    s->description_ = "OpenGL " + text(GL_VERSION) + ", " + text(GL_RENDERER);
    return s;
}

OffscreenSurface::~OffscreenSurface() {
    if (!impl_) return;
    // Goes first, while the context still exists; the steps below destroy it.
    ReleaseDevice();
    if (impl_->context != EGL_NO_CONTEXT) {
        // EGL puts off destroying a context that is still current, so it is unbound first.
        if (eglGetCurrentContext() == impl_->context)
            eglMakeCurrent(impl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(impl_->display, impl_->context);
    }
    ReleaseDisplay();
}

namespace render_detail {

void ReleaseOffscreenContext() {
    // Only once EGL is in use: asking it anything loads it.
    if (Shared().users > 0 && eglGetCurrentContext() != EGL_NO_CONTEXT)
        eglMakeCurrent(Shared().display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

}  // namespace render_detail

bool OffscreenSurface::MakeCurrent() {
    if (!impl_ || impl_->context == EGL_NO_CONTEXT) return false;
    // Returning early avoids letting go of the window context and rebinding when nothing has
    // changed.
    if (eglGetCurrentContext() == impl_->context) return true;
    render_detail::ReleaseWindowContext();
    return eglMakeCurrent(impl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, impl_->context) == EGL_TRUE;
}

// Only the numbers change, as the context has no surface to resize. A size below 1 is ignored and
// the old one stays.
void OffscreenSurface::Resize(int width, int height) {
    if (width < 1 || height < 1) return;
    width_ = width;
    height_ = height;
}

}  // namespace engine
