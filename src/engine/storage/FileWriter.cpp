#include "engine/storage/FileWriter.h"

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/storage/AtomicFile.h"

namespace engine {
namespace {
constexpr int kNice = 10;
}  // namespace

FileWriter::FileWriter() : thread_([this] { Run(); }) {}

FileWriter::~FileWriter() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void FileWriter::Replace(std::string temp, std::string target, std::string bytes, unsigned mode,
                         Encoding encode) {
    {
        std::lock_guard lock(mutex_);
        auto same =
            std::find_if(queue_.begin(), queue_.end(), [&](const Job& j) { return j.target == target; });
        if (same != queue_.end()) {
            same->temp = std::move(temp);
            same->bytes = std::move(bytes);
            same->mode = mode;
            same->encode = std::move(encode);
        } else {
            queue_.push_back({std::move(temp), std::move(target), std::move(bytes), mode, std::move(encode)});
        }
    }
    changed_.notify_all();
}

bool FileWriter::Touches(const std::string& path) const {
    if (running_ && (runningTarget_ == path || runningTemp_ == path)) return true;
    return std::any_of(queue_.begin(), queue_.end(),
                       [&](const Job& j) { return j.target == path || j.temp == path; });
}

void FileWriter::WaitFor(const std::string& path) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !Touches(path); });
}

void FileWriter::Flush() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !running_ && queue_.empty(); });
}

bool FileWriter::Busy() {
    std::lock_guard lock(mutex_);
    return running_ || !queue_.empty();
}

std::vector<FileWriter::Failure> FileWriter::TakeFailures() {
    std::lock_guard lock(mutex_);
    return std::exchange(failures_, {});
}

void FileWriter::Run() {
    // Below the frame's thread: where both share a core, packing and writing a file waits for
    // the frame rather than the frame for it (on Linux the policy and the nice value are per
    // thread). The batch policy keeps the writer's share of the core, so a replace is still on
    // disk within a few frames, but a replace queued in the middle of a call no longer wakes
    // the writer in front of the caller, which would then wait for a whole packing.
    const sched_param batch{};
    ::sched_setscheduler(0, SCHED_BATCH, &batch);
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), kNice);
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopped, nothing left to write
        Job job = std::move(queue_.front());
        queue_.pop_front();
        running_ = true;
        runningTemp_ = job.temp;
        runningTarget_ = job.target;
        lock.unlock();
        std::string error;
        bool written = false;
        try {
            const std::string encoded = job.encode ? job.encode(job.bytes) : std::string();
            written = AtomicFile::WriteVia(job.temp, job.target, job.encode ? encoded : job.bytes, job.mode,
                                           &error);
        } catch (const std::exception& e) {
            error = "cannot encode '" + job.target + "': " + e.what();
        }
        lock.lock();
        if (!written) failures_.push_back({job.target, error});
        running_ = false;
        runningTemp_.clear();
        runningTarget_.clear();
        changed_.notify_all();
    }
}

}  // namespace engine
