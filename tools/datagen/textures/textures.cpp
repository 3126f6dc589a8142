// Writes every picture of the texture set (graphics/textures/**) except the bitmap font and
// the level-pack previews. The pictures are independent, so they are painted on a few threads;
// each is deterministic, so the files do not depend on the order.

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "datagen.h"
#include "datagen/image/codec.h"
#include "textures/texture_jobs.h"

namespace datagen {

namespace {

constexpr int kJpegQuality = 92;

bool WriteJob(const Context& ctx, const textures::TextureJob& job, std::string* error) {
    const image::Image img = job.paint();
    const std::filesystem::path path = ctx.out / job.path;
    switch (job.format) {
        case textures::Format::kPngAlpha:
            return image::WritePng(path, img, true, error);
        case textures::Format::kPngOpaque:
            return image::WritePng(path, img, false, error);
        case textures::Format::kJpeg:
            return image::WriteJpeg(path, img, kJpegQuality, error);
    }
    return false;
}

}  // namespace

bool WriteTextures(const Context& ctx) {
    textures::JobList jobs;
    textures::AddInterfaceJobs(jobs);
    textures::AddLogoJobs(jobs);
    textures::AddMenuSceneJobs(jobs);
    textures::AddBackdropJobs(jobs);
    textures::AddFloorJobs(jobs);
    textures::AddModelJobs(jobs);
    textures::AddAtlasJobs(jobs);

    std::atomic<size_t> next{0};
    std::mutex errors_lock;
    std::vector<std::string> errors;
    auto worker = [&] {
        for (size_t i = next++; i < jobs.size(); i = next++) {
            std::string error;
            if (!WriteJob(ctx, jobs[i], &error)) {
                const std::lock_guard<std::mutex> lock(errors_lock);
                errors.push_back(jobs[i].path + ": " + error);
            }
        }
    };
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back(worker);
    for (std::thread& t : pool)
        t.join();
    for (const std::string& e : errors)
        std::fprintf(stderr, "datagen: %s\n", e.c_str());
    return errors.empty();
}

}  // namespace datagen
