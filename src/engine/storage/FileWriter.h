#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// Whole-file replaces written on a thread of their own, so that a frame never waits for the
// disk. The thread is I/O only: it receives finished bytes with their full paths, may put
// them through the pure encoding the caller gave (a function of those bytes alone, such as
// compression), writes them through AtomicFile::WriteVia (a crash leaves the old file or the
// new one, never a mix), and owns and touches nothing else; every caller, and everything the
// bytes were built from, stays on the main thread.
//
// Replaces of one target are coalesced: a replace queued while an earlier one of the same
// target has not started yet takes that one's place in the queue with its newer bytes, so a
// burst of saves of one file writes it once or twice. Jobs start at once in the order queued;
// a replace is on disk once the job running when it came and those queued before it are done.
//
// Failures are kept for the main thread, which takes them with TakeFailures. Files owns one
// and makes its reads, renames and deletes of a path wait for the replaces queued for it.
namespace engine {

class FileWriter {
  public:
    FileWriter();
    // Writes every queued replace, then ends the thread.
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // Turns the queued bytes into the file's bytes on the writer thread; it must read nothing
    // but its argument. Null: the bytes are written as given.
    using Encoding = std::function<std::string(std::string_view)>;

    // Queues the replace of `target` by `bytes` (encoded by `encode`), written first to
    // `temp` (same folder) with the permission bits `mode` (0: the usual default).
    void Replace(std::string temp, std::string target, std::string bytes, unsigned mode,
                 Encoding encode = {});
    // Blocks until no queued or running replace names `path` as its target or its temporary file.
    void WaitFor(const std::string& path);
    // Blocks until every queued replace is done.
    void Flush();
    // Whether a replace is queued or running.
    bool Busy();

    struct Failure {
        std::string target;
        std::string error;
    };
    // The replaces that failed since the last call, in the order they ran.
    std::vector<Failure> TakeFailures();

  private:
    struct Job {
        std::string temp, target, bytes;
        unsigned mode = 0;
        Encoding encode;
    };
    void Run();
    bool Touches(const std::string& path) const;  // with the lock held

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> queue_;
    bool running_ = false;
    std::string runningTemp_, runningTarget_;
    bool stop_ = false;
    std::vector<Failure> failures_;
    std::thread thread_;
};

}  // namespace engine
