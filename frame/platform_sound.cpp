#include "frame/platform.h"

#if defined(_WIN32)
#include <windows.h>
#include <mmsystem.h>
#else
// Left undefined here: the loading host process provides it, as winmm does
// on Windows.
extern "C" int32_t PlaySoundA(const char* path, void* module, uint32_t flags);
#endif

namespace {
constexpr uint32_t SOUND_FILENAME_ASYNC = 0x20001;
}

void play_sound(const char* path) { PlaySoundA(path, nullptr, SOUND_FILENAME_ASYNC); }
