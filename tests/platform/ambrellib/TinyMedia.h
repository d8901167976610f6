// Small media files made in memory, so that tests need no fixture files: a 24-bit BMP
// picture and a 16-bit stereo WAV sound.
#pragma once

#include <string>

namespace tinymedia {

// A bottom-up 24-bit BMP of the given size with a colour gradient.
std::string Bmp(int width, int height);
// A WAV of 16-bit stereo samples at the given rate: a 440 Hz tone of 'seconds'.
std::string Wav(int sampleRate, double seconds);

}  // namespace tinymedia
