#pragma once

// Reads from the store on a thread of its own, over a connection of its own, so that a long
// query never holds the window's thread. Only the newest request counts: one still waiting
// when a newer one comes is never run, and on SQLite a running one that a newer request (or
// drop) has made stale is stopped inside its query. A job hands its result back itself, for
// example as a queued call to the window; the window then asks current() before using it.
//
// On SQLite the store is in WAL mode (create_schema), so this reader neither waits for the
// window's connection nor holds it up; each query sees the store as last committed.

#include "core/database.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace tovel {

class BackgroundReader {
public:
    // Runs on the reader's thread over its connection; `ticket` is the one run() returned.
    using Job = std::function<void(Database& db, std::uint64_t ticket)>;
    // Told on the reader's thread when a job that is still the newest fails: the connection
    // cannot be opened, or its query fails. The connection is opened again for the next job.
    // None for jobs that hand their failures back themselves.
    using Failed = std::function<void(std::uint64_t ticket, const std::string& reason)>;

    BackgroundReader(StoreAddress store, Failed failed);
    // Stops the running job and waits for the thread.
    ~BackgroundReader();
    BackgroundReader(const BackgroundReader&) = delete;
    BackgroundReader& operator=(const BackgroundReader&) = delete;

    // Queues `job` in place of any still waiting, making every earlier request stale.
    std::uint64_t run(Job job);
    // Makes every request stale.
    void drop();
    // Whether `ticket` is the newest request and was not dropped.
    bool current(std::uint64_t ticket) const { return ticket == newest_.load(); }

private:
    struct Request {
        std::uint64_t ticket;
        Job job;
    };
    void loop();
    void work(const Request& request);
    // SQLite's progress handler: non-zero stops the running statement.
    static int stale(void* reader);

    StoreAddress store_;
    Failed failed_;
    std::unique_ptr<Database> db_; // the reader thread's own
    std::atomic<std::uint64_t> newest_ = 0;
    std::atomic<std::uint64_t> running_ = 0;
    std::atomic<bool> quit_ = false;
    std::uint64_t issued_ = 0; // the window's thread only
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Request> waiting_;
    std::thread thread_;
};

} // namespace tovel
