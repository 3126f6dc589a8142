/*
 * Decodes image files on worker threads before they are asked for. Queue files a job under its
 * path, a worker decodes it, and Take hands the result over and forgets the path. One mutex guards
 * all shared state, and one condition variable serves both workers and takers, which is why every
 * change wakes all waiters.
 */
#include "platform/gfx/image_decode_ahead.h"

#include <algorithm>

namespace gfx {

ImageDecodeAhead::ImageDecodeAhead(unsigned workers, std::size_t budgetBytes)
    : m_Budget(budgetBytes) {
    // With no workers, or a budget of 0, nothing is decoded ahead and Take does the work itself.
    for (unsigned i = 0; i < workers; ++i)
        m_Workers.emplace_back([this] { Work(); });
}

ImageDecodeAhead::~ImageDecodeAhead() {
    {
        std::lock_guard lock(m_Mutex);
        m_Stopping = true;
    }
    m_Changed.notify_all();
    // A decode under way is finished first; waiting jobs are dropped.
    for (std::thread& t : m_Workers)
        t.join();
}

void ImageDecodeAhead::Queue(const std::string& path) {
    {
        std::lock_guard lock(m_Mutex);
        // A path already queued or decoded but not yet taken is not queued twice.
        if (m_Jobs.count(path) != 0) return;
        auto job = std::make_shared<Job>();
        job->path = path;
        m_Jobs.emplace(path, job);
        m_Waiting.push_back(std::move(job));
    }
    m_Changed.notify_all();
}

bool ImageDecodeAhead::Take(const std::string& path, image::Image& out, bool& ok,
                            std::string& error) {
    std::unique_lock lock(m_Mutex);
    auto found = m_Jobs.find(path);
    if (found == m_Jobs.end()) return false;
    const std::shared_ptr<Job> job = found->second;
    m_Jobs.erase(found);
    if (!job->started) {
        // No worker has it (they may wait on the budget): decoded here.
        m_Waiting.erase(std::find(m_Waiting.begin(), m_Waiting.end(), job));
        // Decoding without the lock lets workers and other callers go on.
        lock.unlock();
        ok = image::LoadImageFile(job->path, out, error);
        return true;
    }
    m_Changed.wait(lock, [&job] { return job->done; });
    // Must come before the move, which takes the bytes being counted.
    m_HeldBytes -= job->img.rgba.size();
    out = std::move(job->img);
    ok = job->ok;
    error = std::move(job->error);
    lock.unlock();
    // The freed budget may let a waiting worker start.
    m_Changed.notify_all();
    return true;
}

void ImageDecodeAhead::Work() {
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(m_Mutex);
            m_Changed.wait(lock, [this] {
                // Only finished, untaken pictures count, so decodes in progress can carry the
                // total past the budget.
                return m_Stopping || (!m_Waiting.empty() && m_HeldBytes < m_Budget);
            });
            if (m_Stopping) return;
            job = std::move(m_Waiting.front());
            m_Waiting.pop_front();
            job->started = true;
        }
        image::Image img;
        std::string error;
        const bool ok = image::LoadImageFile(job->path, img, error);
        {
            std::lock_guard lock(m_Mutex);
            m_HeldBytes += img.rgba.size();
            job->img = std::move(img);
            job->error = std::move(error);
            job->ok = ok;
            // Set under the lock together with the results, so a taker that sees it finds them
            // complete.
            job->done = true;
        }
        m_Changed.notify_all();
    }
}

}  // namespace gfx
