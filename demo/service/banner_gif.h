// banner_gif.h  the demo's ad banner: a small animated GIF89a made in code.
#pragma once

#include <string>

namespace qvdemo {

// Three frames of `width` x `height` pixels (the bundled skins' banner card), looping.
std::string BannerGif(int width = 252, int height = 70);

}  // namespace qvdemo
