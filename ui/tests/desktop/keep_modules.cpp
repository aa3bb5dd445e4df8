// Preloaded into every process of the sanitizer build's real-desktop tiers: dlclose() that
// keeps the library loaded.
//
// A library that is unloaded takes its globals with it. LeakSanitizer looks for leaks at exit,
// after that, so whatever those globals still pointed to is reported as leaked from
// "<unknown module>": no stack names whose it is, and no suppression by name can reach it.
// (Mesa, where it falls back to its software driver, unloads that driver when Qt's Wayland
// plugin lets go of EGL, and 128 bytes the driver still held were reported so.) Kept loaded,
// such memory is either still reachable, and no leak, or reported with its library's name.
// Built without the sanitizers: the tiers' servers and tools, which have no sanitizer runtime,
// load it too.
#include <dlfcn.h>

extern "C" int dlclose(void*) noexcept
{
    return 0;
}
