#pragma once
// The pictures of the texture set as jobs: a path in the game folder, a file format and the
// function that paints it. Each group of pictures adds its jobs; WriteTextures runs them.

#include <functional>
#include <string>
#include <vector>

#include "datagen/image/image.h"

namespace datagen::textures {

enum class Format {
    kPngAlpha,  // 2D pictures drawn with alpha blending, sprites, glows
    kPngOpaque,
    kJpeg,
};

struct TextureJob {
    std::string path;  // relative to the game folder, spelt as the game loads it
    Format format;
    std::function<image::Image()> paint;
};

using JobList = std::vector<TextureJob>;

void AddInterfaceJobs(JobList& jobs);  // panels, plates, sliders, pointers, HUD pieces
void AddLogoJobs(JobList& jobs);       // logos, loading screen, splash pictures
void AddMenuSceneJobs(JobList& jobs);  // menu skies, clouds, field plate, blade, snail
void AddBackdropJobs(JobList& jobs);   // landscape boxes and sky spheres
void AddFloorJobs(JobList& jobs);      // floor pictures and the floor rim
void AddModelJobs(JobList& jobs);      // model skins, balls, water, shadow, particle sprites
void AddAtlasJobs(JobList& jobs);      // the two 8 x 8 block atlases

}  // namespace datagen::textures
