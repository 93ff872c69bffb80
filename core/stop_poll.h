// A background worker's look at its stop request, once every so many units of its work: often enough that it ends
// well within a millisecond of the request, rarely enough to cost nothing.
#pragma once

#include <atomic>
#include <cstdint>
#include <stop_token>

class StopPoll {
public:
    // Each unit takes well under a microsecond wherever a poll is used: 1,024 of them are a fraction of a millisecond.
    static constexpr std::uint64_t kEvery = 1024;

    explicit StopPoll(std::stop_token stop = {}, std::uint64_t every = kEvery) : stop_(std::move(stop)), every_(every) {}

    // `units` done so far by this worker; true once the stop request is seen.
    bool Stopped(std::uint64_t units) {
        if (stopped_) return true;
        if (units < next_) return false;
        next_ = units + every_;
        if (auto* watch = Watch().load(std::memory_order_relaxed)) watch(units);
        stopped_ = stop_.stop_requested();
        return stopped_;
    }
    // One more unit done.
    bool Stopped() { return Stopped(++units_); }
    bool stopped() const { return stopped_; }

    // For tests: called at each look with the units done so far (from any worker's thread).
    using Watcher = void (*)(std::uint64_t units);
    static std::atomic<Watcher>& Watch() {
        static std::atomic<Watcher> watch{nullptr};
        return watch;
    }

private:
    std::stop_token stop_;
    std::uint64_t every_;
    std::uint64_t next_ = 0;
    std::uint64_t units_ = 0;
    bool stopped_ = false;
};
