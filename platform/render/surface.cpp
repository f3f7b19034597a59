/*
 * Opens the one GL surface of the process through SDL, keeps its size in step with GpuContext and
 * engine::Screen, and hands SDL events to listeners. There are two modes: a real window whose
 * buffers are swapped, or, under SDL's offscreen driver, a framebuffer of its own beside a tiny
 * hidden window. Both modes report size changes through UpdateScreen. A frame is expected to call
 * PollEvents for input and Present to show what was drawn.
 */
#include "render/surface.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <string>

#include "engine/application.h"
#include "engine/screen.h"
#include "logging/log.h"
#include "render/errors.h"
#include "render/gl.h"
#include "render/gl_state.h"
#include "render/gpu_context.h"

namespace render {
namespace {

Surface* g_current = nullptr;

// The first surface keeps the video subsystem and the GL driver loaded for the rest of the
// process (one reference of each that is never given back): later surfaces open fast, and the
// driver's own allocations stay attributable to it until exit (leak checkers name its module).
// The video driver chosen first therefore serves the whole process.
void KeepDriverLoaded() {
  // Set before the attempt, so a library that fails to load is warned about once and not tried
  // again.
  static bool kept = false;
  if (kept) return;
  kept = true;
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  if (SDL_GL_LoadLibrary(nullptr) != 0)
    logging::LogWarning(std::string("surface: the GL driver cannot be kept loaded: ") +
                        SDL_GetError());
}

std::string GlString(GLenum name) {
  // glGetString returns null on an error, and a std::string must not be built from null.
  const auto* s = reinterpret_cast<const char*>(glGetString(name));
  return s ? s : "";
}

}  // namespace

Surface::Surface(const SurfaceOptions& options) {
  // The checks run before any SDL call, so a throw here leaves nothing to undo.
  if (g_current) throw SurfaceError("a surface is already open");
  if (options.width < 1 || options.height < 1 || options.width > 8192 || options.height > 8192)
    throw SurfaceError("surface size " + std::to_string(options.width) + " x " +
                       std::to_string(options.height) + " is outside 1..8192");
  // SDL reads this hint while the video subsystem starts, so it has to be set first; the override
  // priority beats an environment variable.
  if (options.headless)
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw SurfaceError(std::string("no video driver: ") + SDL_GetError());
  // Asks which driver is really running instead of trusting options.headless: if the offscreen
  // driver was picked some other way, the framebuffer path is still taken.
  const char* driver = SDL_GetCurrentVideoDriver();
  driver_ = driver ? driver : "";
  // The offscreen driver's own surface cannot change size: draw into our own framebuffer.
  offscreen_ = driver_ == "offscreen";

  // These attributes shape both the window's pixel format and the context, so they must be set
  // before SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

  Uint32 flags = SDL_WINDOW_OPENGL;
  if (offscreen_) {
    flags |= SDL_WINDOW_HIDDEN;
  } else {
    flags |= SDL_WINDOW_SHOWN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.high_dpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  }
  // Offscreen, the window's own surface is never drawn to; keep it tiny.
  const int window_w = offscreen_ ? 16 : options.width;
  const int window_h = offscreen_ ? 16 : options.height;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             window_w, window_h, flags);
  if (!window_) {
    // Copied before the cleanup, because later SDL calls may overwrite the error text.
    const std::string reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw SurfaceError("cannot open a window (" + driver_ + "): " + reason);
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    const std::string reason = SDL_GetError();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw SurfaceError("cannot create a GLES 3.0 context (" + driver_ + "): " + reason);
  }
  SDL_GL_MakeCurrent(window_, context_);
  KeepDriverLoaded();
  if (!offscreen_) SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  // Remembered as the baseline, so options.vsync holds until Present sees a different count.
  vsync_count_seen_ = engine::Application::VSyncCount();
  gl_version_ = GlString(GL_VERSION);
  gl_renderer_ = GlString(GL_RENDERER);

  g_current = this;
  int w = options.width, h = options.height;
  // The drawable is measured in pixels and can be larger than the requested size on a high-DPI
  // display.
  if (!offscreen_) SDL_GL_GetDrawableSize(window_, &w, &h);
  GpuContext::Attach(0, w, h);
  // Must precede UpdateScreen, which passes the new framebuffer on to GpuContext in place of the 0
  // given to Attach.
  if (offscreen_) MakeOffscreenScreen(w, h);
  UpdateScreen(w, h);

  float dpi = options.dpi;
  // A positive options.dpi wins; otherwise a window uses its display's diagonal DPI. If neither
  // gives a value, engine::Screen keeps what it had.
  if (dpi <= 0) {
    float ddpi = 0, hdpi = 0, vdpi = 0;
    if (!offscreen_ &&
        SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, &hdpi, &vdpi) == 0)
      dpi = ddpi;
  }
  if (dpi > 0) engine::Screen::SetDpi(dpi);
}

Surface::~Surface() {
  // The GL objects go first, while their context is still current; then the context, and the
  // window it was made for after it.
  FreeOffscreenScreen();
  GpuContext::Detach();
  SDL_GL_MakeCurrent(window_, nullptr);
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (g_current == this) g_current = nullptr;
}

Surface* Surface::Current() {
  return g_current;
}

void Surface::MakeOffscreenScreen(int width, int height) {
  // Frees the previous buffers first, since the new ids overwrite the members that hold the old
  // ones.
  FreeOffscreenScreen();
  glGenRenderbuffers(1, &screen_color_);
  glBindRenderbuffer(GL_RENDERBUFFER, screen_color_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glGenRenderbuffers(1, &screen_depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, screen_depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glGenFramebuffers(1, &screen_fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, screen_fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, screen_color_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                            screen_depth_);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  // The raw binds above went around GlState. Invalidating before the status check covers the path
  // that throws as well.
  GlState::Invalidate();
  if (status != GL_FRAMEBUFFER_COMPLETE)
    throw SurfaceError("offscreen screen of " + std::to_string(width) + " x " +
                       std::to_string(height) + " is incomplete");
  // Start from black, as a new window would.
  glViewport(0, 0, width, height);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Surface::FreeOffscreenScreen() {
  if (!screen_fbo_) return;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &screen_fbo_);
  glDeleteRenderbuffers(1, &screen_color_);
  glDeleteRenderbuffers(1, &screen_depth_);
  screen_fbo_ = screen_color_ = screen_depth_ = 0;
  GlState::Invalidate();
}

void Surface::UpdateScreen(int width, int height) {
  width_ = width;
  height_ = height;
  // A framebuffer id of 0 is GL's default one, the window itself.
  GpuContext::SetScreen(screen_fbo_, width, height);
  engine::Screen::SetSize(width, height);
}

void Surface::Resize(int width, int height) {
  // Out-of-range sizes are clamped here, where the constructor throws: 0 becomes 1 and 10000
  // becomes 8192.
  width = std::clamp(width, 1, 8192);
  height = std::clamp(height, 1, 8192);
  if (offscreen_) {
    MakeOffscreenScreen(width, height);
    UpdateScreen(width, height);
    return;
  }
  SDL_SetWindowSize(window_, width, height);
  // The real pixel size is read back because it may differ from the request: 800 x 600 on a
  // display scaled by 2 can give 1600 x 1200.
  int w = width, h = height;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  UpdateScreen(w, h);
}

void Surface::PollEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) engine::Application::Quit();
    if (event.type == SDL_WINDOWEVENT && !offscreen_ &&
        (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
         event.window.event == SDL_WINDOWEVENT_RESIZED)) {
      int w = 0, h = 0;
      SDL_GL_GetDrawableSize(window_, &w, &h);
      // SDL can send both event kinds for one resize, so the repeat is dropped here, as is an
      // empty size.
      if (w > 0 && h > 0 && (w != width_ || h != height_)) UpdateScreen(w, h);
    }
    // The count is taken before the loop, so a listener added during an event first hears the next
    // one. The second bound covers a list that shrinks meanwhile, as when a listener calls
    // PollEvents itself.
    const std::size_t count = listeners_.size();
    for (std::size_t i = 0; i < count && i < listeners_.size(); ++i) {
      auto fn = listeners_[i].fn;  // a copy: a listener may add or remove listeners
      if (fn) fn(event);
    }
  }
  // Disposed listeners are only emptied while events are delivered and erased here, so indices do
  // not shift under the loop.
  listeners_.erase(
      std::remove_if(listeners_.begin(), listeners_.end(), [](const Listener& l) { return !l.fn; }),
      listeners_.end());
}

rx::Disposable Surface::AddEventListener(std::function<void(const SDL_Event&)> listener) {
  const std::uint64_t id = next_listener_++;
  listeners_.push_back({id, std::move(listener)});
  // Captures the id and not the surface, so disposing after the surface has closed touches no dead
  // object; with no surface open it does nothing.
  return rx::Disposable([id] {
    if (Surface* s = Surface::Current())
      for (auto& l : s->listeners_)
        if (l.id == id) l.fn = nullptr;
  });
}

void Surface::Present() {
  // The application's vsync count applies from its first change after the surface opened
  // (the quality tier switches it off and paces frames itself).
  if (engine::Application::VSyncCount() != vsync_count_seen_) {
    // Stored even when the change fails or the surface is offscreen, so a driver that refuses is
    // warned about once per change and not every frame. Any positive count means interval 1, so 2
    // does not halve the rate here.
    vsync_count_seen_ = engine::Application::VSyncCount();
    if (!offscreen_ && SDL_GL_SetSwapInterval(vsync_count_seen_ > 0 ? 1 : 0) != 0)
      logging::LogWarning(std::string("surface: cannot change the swap interval: ") +
                          SDL_GetError());
  }
  if (offscreen_) {
    // There is no window buffer to swap offscreen; the flush makes the driver start on the queued
    // commands without waiting for them.
    glFlush();
    return;
  }
  SDL_GL_SwapWindow(window_);
}

}  // namespace render
