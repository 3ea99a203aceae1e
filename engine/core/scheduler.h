// The routine scheduler: resumes routines at the points of the frame that their yields name.
// Timed waits sit in time-ordered queues; nothing is polled that need not be.
#pragma once

#include <cstdint>
#include <memory>
#include <queue>
#include <vector>

#include "engine/core/routine.h"

namespace engine {

class Behaviour;

struct RoutineTask {
    uint32_t refs = 0;
    enum class Wait : uint8_t { None, NextFrame, Time, RealTime, Until, While, EndOfFrame, FixedUpdate, Async, Handle };

    Routine routine;
    Behaviour* host = nullptr;
    ObjectPtr<Object> hostKeepAlive;
    Wait wait = Wait::None;
    uint64_t stamp = 0;  // bumped at every new wait; queue entries of older waits are stale
    uint64_t frameYielded = 0;  // frame in which the current wait began
    std::function<bool()> predicate;
    std::shared_ptr<AsyncOperation> async;
    RoutineTask* awaited = nullptr;
    std::vector<TaskPtr> waiters;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
};

class Scheduler {
public:
    // Game and real clocks, read when a wait begins.
    struct Clocks {
        double gameTime = 0;
        double realTime = 0;
        uint64_t frame = 0;
    };

    explicit Scheduler(const Clocks& clocks) : clocks_(clocks) {}
    ~Scheduler();

    // Runs the routine's first step at once, inside the call.
    Coroutine Start(Behaviour* host, Routine routine);
    void Stop(const TaskPtr& task);
    void StopAll(Behaviour* host);

    void RunRoutinePhase();  // timed, predicates, async operations, next frame
    void RunFixedUpdatePhase();
    void RunEndOfFramePhase();
    void StopEverything();

    size_t PendingCount() const;

    // Waits closer than this to their wake time count as due, so that a wait of 0.1 s at a
    // frame time of 0.02 s resumes after exactly five frames despite binary rounding.
    static constexpr double TIME_EPSILON = 1e-5;

private:
    struct Entry {
        TaskPtr task;
        uint64_t stamp;
        bool Valid() const { return !task->finished && task->stamp == stamp; }
    };
    struct TimedEntry {
        double wake;
        uint64_t seq;
        Entry entry;
        bool operator>(const TimedEntry& o) const { return wake != o.wake ? wake > o.wake : seq > o.seq; }
    };
    using TimeQueue = std::priority_queue<TimedEntry, std::vector<TimedEntry>, std::greater<TimedEntry>>;

    void Advance(const TaskPtr& task);
    void ResumeInPlace(Entry& e);
    // Returns true when the routine may go on at once (it waits on something already ended).
    bool Schedule(const TaskPtr& task);
    void Finish(const TaskPtr& task);
    void RunTimeQueue(TimeQueue& queue, double now);
    void RunPolled(std::vector<Entry>& list, bool asyncOnly);
    Entry MakeEntry(const TaskPtr& task, RoutineTask::Wait wait);

    const Clocks& clocks_;
    TimeQueue gameQueue_, realQueue_;
    std::vector<Entry> polled_;  // wait-until, wait-while and async operations, in yield order
    std::vector<Entry> nextFrame_;
    std::vector<Entry> spare_;  // the other buffer of nextFrame_, kept for its capacity
    std::vector<Entry> endOfFrame_;
    std::vector<Entry> fixedUpdate_;
    uint64_t seq_ = 0;
};

}  // namespace engine
