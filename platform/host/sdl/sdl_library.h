// SDL and Xlib, opened at run time the first time a window opens: a headless run never
// loads them and the hundred libraries behind them (sound, Wayland, X11...). The SDL
// files include this after <SDL.h>; their SDL_ calls go through the table it fills.
#pragma once

#include <SDL.h>

#include <string>

namespace host::sdl_library {

#define QMX_SDL_FUNCTIONS(X)                                                                                     \
    X(SDL_CloseAudioDevice) X(SDL_ConvertPixels) X(SDL_CreateWindow) X(SDL_DestroyWindow) X(SDL_FillRect)         \
    X(SDL_FlushEvent) X(SDL_GetCurrentVideoDriver) X(SDL_GetError) X(SDL_GetModState) X(SDL_GetQueuedAudioSize)   \
    X(SDL_GetTicks) X(SDL_GetWindowFlags) X(SDL_GetWindowSize) X(SDL_GetWindowSurface) X(SDL_Init)               \
    X(SDL_InitSubSystem) X(SDL_LockSurface) X(SDL_MapRGB) X(SDL_OpenAudioDevice) X(SDL_PauseAudioDevice)         \
    X(SDL_PollEvent) X(SDL_QueueAudio) X(SDL_Quit) X(SDL_SetHint) X(SDL_SetWindowFullscreen)                     \
    X(SDL_SetWindowMinimumSize) X(SDL_StartTextInput) X(SDL_UnlockSurface) X(SDL_UpdateWindowSurface)            \
    X(SDL_UpdateWindowSurfaceRects) X(SDL_WaitEventTimeout) X(SDL_getenv)

struct Functions {
#define QMX_SDL_POINTER(name) decltype(&::name) name = nullptr;
    QMX_SDL_FUNCTIONS(QMX_SDL_POINTER)
#undef QMX_SDL_POINTER
};
extern Functions sdl;

// Opens libSDL2 and libX11 once and fills the table; false (with the reason) when
// either is missing or lacks a function.
bool load(std::string& error);

// A function of the libX11 that SDL's X11 video driver uses (after load()), or null.
void* x11_function(const char* name);

}  // namespace host::sdl_library

#ifndef QMX_SDL_LIBRARY_ITSELF
#define SDL_CloseAudioDevice (::host::sdl_library::sdl.SDL_CloseAudioDevice)
#define SDL_ConvertPixels (::host::sdl_library::sdl.SDL_ConvertPixels)
#define SDL_CreateWindow (::host::sdl_library::sdl.SDL_CreateWindow)
#define SDL_DestroyWindow (::host::sdl_library::sdl.SDL_DestroyWindow)
#define SDL_FillRect (::host::sdl_library::sdl.SDL_FillRect)
#define SDL_FlushEvent (::host::sdl_library::sdl.SDL_FlushEvent)
#define SDL_GetCurrentVideoDriver (::host::sdl_library::sdl.SDL_GetCurrentVideoDriver)
#define SDL_GetError (::host::sdl_library::sdl.SDL_GetError)
#define SDL_GetModState (::host::sdl_library::sdl.SDL_GetModState)
#define SDL_GetQueuedAudioSize (::host::sdl_library::sdl.SDL_GetQueuedAudioSize)
#define SDL_GetTicks (::host::sdl_library::sdl.SDL_GetTicks)
#define SDL_GetWindowFlags (::host::sdl_library::sdl.SDL_GetWindowFlags)
#define SDL_GetWindowSize (::host::sdl_library::sdl.SDL_GetWindowSize)
#define SDL_GetWindowSurface (::host::sdl_library::sdl.SDL_GetWindowSurface)
#define SDL_Init (::host::sdl_library::sdl.SDL_Init)
#define SDL_InitSubSystem (::host::sdl_library::sdl.SDL_InitSubSystem)
#define SDL_LockSurface (::host::sdl_library::sdl.SDL_LockSurface)
#define SDL_MapRGB (::host::sdl_library::sdl.SDL_MapRGB)
#define SDL_OpenAudioDevice (::host::sdl_library::sdl.SDL_OpenAudioDevice)
#define SDL_PauseAudioDevice (::host::sdl_library::sdl.SDL_PauseAudioDevice)
#define SDL_PollEvent (::host::sdl_library::sdl.SDL_PollEvent)
#define SDL_QueueAudio (::host::sdl_library::sdl.SDL_QueueAudio)
#define SDL_Quit (::host::sdl_library::sdl.SDL_Quit)
#define SDL_SetHint (::host::sdl_library::sdl.SDL_SetHint)
#define SDL_SetWindowFullscreen (::host::sdl_library::sdl.SDL_SetWindowFullscreen)
#define SDL_SetWindowMinimumSize (::host::sdl_library::sdl.SDL_SetWindowMinimumSize)
#define SDL_StartTextInput (::host::sdl_library::sdl.SDL_StartTextInput)
#define SDL_UnlockSurface (::host::sdl_library::sdl.SDL_UnlockSurface)
#define SDL_UpdateWindowSurface (::host::sdl_library::sdl.SDL_UpdateWindowSurface)
#define SDL_UpdateWindowSurfaceRects (::host::sdl_library::sdl.SDL_UpdateWindowSurfaceRects)
#define SDL_WaitEventTimeout (::host::sdl_library::sdl.SDL_WaitEventTimeout)
#define SDL_getenv (::host::sdl_library::sdl.SDL_getenv)
#endif
