// banner_gif.h  the demo's ad banner: a small animated GIF89a made in code.
#pragma once

#include <string>

namespace qvdemo {

// Three frames of `width` x `height` pixels, each shown for one second, looping.
std::string BannerGif(int width = 120, int height = 30);

}  // namespace qvdemo
