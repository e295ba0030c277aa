/*
 * Fills the function table `sdl` from libraries opened at run time and keeps the first attempt's
 * outcome for later calls. The define keeps the header's SDL_ macros off, as they would replace
 * the names looked up here.
 */
#define QMX_SDL_LIBRARY_ITSELF
#include "platform/host/sdl/sdl_library.h"

#include <dlfcn.h>

namespace host::sdl_library {

Functions sdl;

namespace {

void* x11 = nullptr;
bool tried = false, loaded = false;
std::string reason;

bool open_libraries() {
    // Global, so that the libX11 SDL's X11 driver opens later is this one.
    x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
    // The comma stores the reason first, then returns false.
    if (!x11) return reason = dlerror(), false;
    void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) return reason = dlerror(), false;
#define QMX_SDL_LOOK_UP(name)                                                       \
    sdl.name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name));         \
    if (!sdl.name) return reason = std::string("libSDL2 lacks ") + #name, false;
    QMX_SDL_FUNCTIONS(QMX_SDL_LOOK_UP)
#undef QMX_SDL_LOOK_UP
    return true;
}

}  // namespace

bool load(std::string& error) {
    // A failure is kept as well: later calls don't try again.
    if (!tried) {
        tried = true;
        loaded = open_libraries();
    }
    if (!loaded) error = reason;
    return loaded;
}

void* x11_function(const char* name) { return x11 ? dlsym(x11, name) : nullptr; }

}  // namespace host::sdl_library
