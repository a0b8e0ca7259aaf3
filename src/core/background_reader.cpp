#include "core/background_reader.h"

#include <sqlite3.h>

namespace tovel {

namespace {

// How many virtual machine steps a query runs between looks at whether it is still wanted:
// a few tenths of a millisecond.
constexpr int steps_between_looks = 4096;

} // namespace

BackgroundReader::BackgroundReader(StoreAddress store, Failed failed)
    : store_(std::move(store)), failed_(std::move(failed)), thread_([this] { loop(); })
{
}

BackgroundReader::~BackgroundReader()
{
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

std::uint64_t BackgroundReader::run(Job job)
{
    const std::uint64_t ticket = ++issued_;
    {
        std::lock_guard lock(mutex_);
        newest_ = ticket;
        waiting_ = Request{ticket, std::move(job)};
    }
    wake_.notify_one();
    return ticket;
}

void BackgroundReader::drop()
{
    // A ticket never handed out: every request is stale.
    newest_ = ++issued_;
}

void BackgroundReader::loop()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return quit_ || waiting_; });
        if (quit_)
            break;
        const Request request = std::move(*waiting_);
        waiting_.reset();
        lock.unlock();
        if (current(request.ticket))
            work(request);
        lock.lock();
    }
    db_.reset();
}

void BackgroundReader::work(const Request& request)
{
    running_ = request.ticket;
    try {
        if (!db_) {
            db_ = std::make_unique<Database>(store_);
            if (sqlite3* handle = db_->handle())
                sqlite3_progress_handler(handle, steps_between_looks, &BackgroundReader::stale, this);
        }
        request.job(*db_, request.ticket);
    } catch (const std::exception& failure) {
        // A stale job stopped by the progress handler fails too; nobody waits for it.
        if (!current(request.ticket) || quit_)
            return;
        db_.reset();
        if (failed_)
            failed_(request.ticket, failure.what());
    }
}

int BackgroundReader::stale(void* reader)
{
    const auto* self = static_cast<const BackgroundReader*>(reader);
    return self->quit_ || !self->current(self->running_) ? 1 : 0;
}

} // namespace tovel
