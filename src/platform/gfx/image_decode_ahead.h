#pragma once
// Decodes image files on worker threads ahead of the texture loads that need them, so the
// decoding runs beside the splash's fades and beside the device work of the loads before. The
// caller queues the files in the order it will take them; Take waits for one file's result.
// Only the decoding leaves the calling thread: every device call stays on it. The workers stop
// ahead of the caller once the pictures waiting to be taken fill a budget, so the whole set
// never sits in memory at once; a file no worker has started is decoded by Take itself.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/image/image.h"

namespace gfx {

class ImageDecodeAhead {
public:
    // The default budget holds a few of the largest pictures (1024 x 1024).
    static constexpr std::size_t kDefaultBudgetBytes = std::size_t{24} << 20;
    explicit ImageDecodeAhead(unsigned workers = 3, std::size_t budgetBytes = kDefaultBudgetBytes);
    ~ImageDecodeAhead();
    ImageDecodeAhead(const ImageDecodeAhead&) = delete;
    ImageDecodeAhead& operator=(const ImageDecodeAhead&) = delete;

    // Queues a file (a path as the file system spells it); a file queued twice decodes once.
    void Queue(const std::string& path);
    // The decoded image of a queued file, waiting for it; false when the file was not queued
    // (or was taken already). `ok` and `error` are the decoder's answer.
    bool Take(const std::string& path, image::Image& out, bool& ok, std::string& error);

private:
    struct Job {
        std::string path;
        bool started = false;
        bool done = false;
        bool ok = false;
        image::Image img;
        std::string error;
    };
    void Work();

    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::deque<std::shared_ptr<Job>> m_Waiting;
    std::unordered_map<std::string, std::shared_ptr<Job>> m_Jobs;
    std::size_t m_Budget;
    std::size_t m_HeldBytes = 0;  // decoded pictures not taken yet
    bool m_Stopping = false;
    std::vector<std::thread> m_Workers;
};

}  // namespace gfx
