// Where the bench takes the modules' sound calls: on Linux it provides
// PlaySoundA itself (sound_capture_posix.cpp); on Windows it redirects each loaded
// module's import of it (sound_capture_windows.cpp).
#pragma once

namespace bench::host {

#if defined(_WIN32)
// Points the module's import of winmm's PlaySoundA at the bench's recorder.
void capture_sounds(void* module_handle);
#endif

}  // namespace bench::host
