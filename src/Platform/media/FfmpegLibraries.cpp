/*
 * Opens FFmpeg's shared libraries one by one as their functions are asked for, and looks those
 * functions up by name. The handles are kept and not closed, so the pointers that call sites hold
 * stay valid. A failed open or look-up aborts the process.
 */
#include "FfmpegLibraries.h"

#include <dlfcn.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace media
{

namespace
{

using Library = FfmpegLibraries::Library;

// Relies on SwResample being the last enumerator; the file names below must keep the enum's order,
// since its value is their index.
constexpr int kLibraries = int(Library::SwResample) + 1;

// The major versions the sources were compiled against.
constexpr std::array<const char *, kLibraries> kFileNames = {
    "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR),
    "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR),
    "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR),
    "libavdevice.so." AV_STRINGIFY(LIBAVDEVICE_VERSION_MAJOR),
    "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR),
    "libswresample.so." AV_STRINGIFY(LIBSWRESAMPLE_VERSION_MAJOR),
};

[[noreturn]] void missing(const char *what, const char *error)
{
    std::fprintf(stderr,
        "media: cannot load FFmpeg's %s (%s); is FFmpeg installed (scripts/setup)?\n", what,
        error ? error : "unknown error");
    std::fflush(stderr);
    std::abort();
}

void *handle(Library library)
{
    static std::array<std::once_flag, kLibraries> opened;
    static std::array<void *, kLibraries> handles {};
    const int index = int(library);
    // Threads that arrive together wait for one dlopen and then share its handle; each library has
    // its own flag.
    std::call_once(opened[index], [index] {
        handles[index] = dlopen(kFileNames[index], RTLD_LAZY | RTLD_LOCAL);
        if (!handles[index])
            missing(kFileNames[index], dlerror());
    });
    return handles[index];
}

} // namespace

void *FfmpegLibraries::symbol(Library library, const char *name)
{
    void *found = dlsym(handle(library), name);
    if (!found)
        missing(name, dlerror());
    return found;
}

const char *FfmpegLibraries::fileName(Library library)
{
    return kFileNames[int(library)];
}

bool FfmpegLibraries::isLoaded(Library library)
{
    void *loaded = dlopen(fileName(library), RTLD_LAZY | RTLD_NOLOAD);
    // RTLD_NOLOAD loads nothing but does add a reference to a library already present, so it is
    // given back here.
    if (loaded)
        dlclose(loaded);
    return loaded != nullptr;
}

} // namespace media
