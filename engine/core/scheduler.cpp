#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/debug.h"

namespace engine {

bool Coroutine::IsDone() const noexcept { return !task_ || task_->finished; }

void RetainTask(RoutineTask* task) noexcept { ++task->refs; }
void ReleaseTask(RoutineTask* task) noexcept {
    if (--task->refs == 0) delete task;
}

// Runs while the queues still exist, since ending a routine can resume waiters that queue new
// waits.
Scheduler::~Scheduler() { StopEverything(); }

// The task joins the host's list before its first step, so StopAll reaches it even from inside
// that step.
Coroutine Scheduler::Start(Behaviour* host, Routine routine) {
    if (!routine.Valid()) return Coroutine();
    TaskPtr task(new RoutineTask());
    task->routine = std::move(routine);
    task->host = host;
    if (host) {
        task->hostKeepAlive = ObjectPtr<Object>(host);
        host->routines_.push_back(task);
    }
    Coroutine handle(task);
    Advance(task);
    return handle;
}

// An exception is logged and treated as the routine's end, so its waiters still resume.
void Scheduler::Advance(const TaskPtr& task) {
    // Keep the task alive through its own resumption even if every queue lets go of it.
    TaskPtr self = task;
    for (;;) {
        if (self->finished) return;
        self->wait = RoutineTask::Wait::None;
        self->running = true;
        bool alive = false;
        try {
            alive = self->routine.MoveNext();
        } catch (...) {
            Debug::LogException(std::current_exception(), self->host);
            alive = false;
        }
        self->running = false;
        if (!alive || self->stopRequested) {
            Finish(self);
            return;
        }
        if (!Schedule(self)) return;
    }
}

// One counter serves all tasks, so a stamp outdates this task's older entries and also orders
// equal wake times by when the wait began.
Scheduler::Entry Scheduler::MakeEntry(const TaskPtr& task, RoutineTask::Wait wait) {
    task->wait = wait;
    task->stamp = ++seq_;
    task->frameYielded = clocks_.frame;
    return Entry{task, task->stamp};
}

bool Scheduler::Schedule(const TaskPtr& task) {
    using Wait = RoutineTask::Wait;
    const YieldInstruction& cur = task->routine.Current();
    switch (cur.index()) {
        case 1: {  // WaitForSeconds
            double wake = clocks_.gameTime + std::max(0.0f, std::get<WaitForSeconds>(cur).seconds);
            Entry e = MakeEntry(task, Wait::Time);
            gameQueue_.push({wake, e.stamp, e});
            return false;
        }
        case 2: {
            double wake = clocks_.realTime + std::max(0.0f, std::get<WaitForSecondsRealtime>(cur).seconds);
            Entry e = MakeEntry(task, Wait::RealTime);
            realQueue_.push({wake, e.stamp, e});
            return false;
        }
        case 3: {
            const auto& w = std::get<WaitUntil>(cur);
            if (!w.predicate) break;
            task->predicate = w.predicate;
            polled_.push_back(MakeEntry(task, Wait::Until));
            return false;
        }
        case 4: {
            const auto& w = std::get<WaitWhile>(cur);
            if (!w.predicate) break;
            task->predicate = w.predicate;
            polled_.push_back(MakeEntry(task, Wait::While));
            return false;
        }
        case 5: endOfFrame_.push_back(MakeEntry(task, Wait::EndOfFrame)); return false;
        case 6: fixedUpdate_.push_back(MakeEntry(task, Wait::FixedUpdate)); return false;
        case 7: {
            const auto& op = std::get<std::shared_ptr<AsyncOperation>>(cur);
            if (!op) break;
            task->async = op;
            polled_.push_back(MakeEntry(task, Wait::Async));
            return false;
        }
        case 8: {
            const auto& awaited = std::get<Coroutine>(cur).task();
            if (!awaited || awaited->finished) return true;  // already ended: go on at once
            if (awaited.get() == task.get()) {
                Debug::LogError("A routine cannot wait for itself; it resumes next frame", task->host);
                break;
            }
            MakeEntry(task, Wait::Handle);
            task->awaited = awaited.get();
            awaited->waiters.push_back(task);
            return false;
        }
        case 9: {
            auto nested = std::get<NestedRoutine>(cur).routine;
            if (!nested) break;
            Coroutine child = Start(task->host, std::move(*nested));
            if (task->finished || task->stopRequested) return false;
            if (!child || child.IsDone()) return true;
            MakeEntry(task, Wait::Handle);
            task->awaited = child.task().get();
            child.task()->waiters.push_back(task);
            return false;
        }
        default: break;
    }
    nextFrame_.push_back(MakeEntry(task, Wait::NextFrame));
    return false;
}

// Marking the task finished first makes nested calls for it return early while its locals are
// destroyed.
void Scheduler::Finish(const TaskPtr& task) {
    if (task->finished) return;
    task->finished = true;
    task->wait = RoutineTask::Wait::None;
    task->predicate = nullptr;
    task->async.reset();
    // Destroying the frame runs the locals' destructors, which may call back into us.
    task->routine.Reset();
    if (Behaviour* host = task->host) {
        auto& list = host->routines_;
        auto it = std::find(list.begin(), list.end(), task);
        if (it != list.end()) list.erase(it);
    }
    task->hostKeepAlive.reset();
    auto waiters = std::move(task->waiters);
    task->waiters.clear();
    for (auto& w : waiters) {
        // Earlier waiters may have stopped this one or moved it to another wait, so its state is
        // checked again.
        if (!w->finished && w->wait == RoutineTask::Wait::Handle && w->awaited == task.get()) {
            w->awaited = nullptr;
            Advance(w);
        }
    }
}

void Scheduler::Stop(const TaskPtr& task) {
    if (!task || task->finished) return;
    if (task->running) {
        task->stopRequested = true;  // its frame is on the stack: end it when it yields
        return;
    }
    Finish(task);
}

void Scheduler::StopAll(Behaviour* host) {
    if (!host) return;
    // A copy, because Finish erases from the host's own list.
    auto list = host->routines_;
    for (auto& t : list) Stop(t);
}

// Stopping B resumes an A that waits on it, and A may yield into a list already emptied; the next
// pass stops A. Eight passes bound routines that keep starting new waits.
void Scheduler::StopEverything() {
    auto stopAll = [this](std::vector<Entry>& v) {
        auto copy = std::move(v);
        v.clear();
        for (auto& e : copy) Stop(e.task);
    };
    for (int guard = 0; guard < 8; ++guard) {
        stopAll(nextFrame_);
        stopAll(polled_);
        stopAll(endOfFrame_);
        stopAll(fixedUpdate_);
        for (TimeQueue* q : {&gameQueue_, &realQueue_}) {
            while (!q->empty()) {
                auto e = q->top().entry;
                q->pop();
                Stop(e.task);
            }
        }
        if (PendingCount() == 0) break;
    }
}

void Scheduler::RunTimeQueue(TimeQueue& queue, double now) {
    std::vector<Entry> due;
    std::vector<TimedEntry> later;  // began this frame: due from the next frame on
    while (!queue.empty()) {
        const TimedEntry& top = queue.top();
        if (!top.entry.Valid()) {
            queue.pop();
            continue;
        }
        if (top.wake > now + TIME_EPSILON) break;
        if (top.entry.task->frameYielded >= clocks_.frame) later.push_back(top);
        else due.push_back(top.entry);
        queue.pop();
    }
    for (auto& t : later) queue.push(std::move(t));
    for (auto& e : due)
        if (e.Valid()) Advance(e.task);
}

void Scheduler::RunPolled(std::vector<Entry>& list, bool) {
    auto batch = std::move(list);
    list.clear();
    std::vector<Entry> keep;
    for (auto& e : batch) {
        if (!e.Valid()) continue;
        RoutineTask& t = *e.task;
        if (t.frameYielded >= clocks_.frame) {
            keep.push_back(e);
            continue;
        }
        bool ready = false;
        if (t.wait == RoutineTask::Wait::Async) {
            ready = t.async->isDone;
        } else {
            try {
                bool p = t.predicate();
                ready = t.wait == RoutineTask::Wait::Until ? p : !p;
            } catch (...) {
                Debug::LogException(std::current_exception(), t.host);
                Finish(e.task);
                continue;
            }
        }
        if (ready) {
            t.predicate = nullptr;
            t.async.reset();
            Advance(e.task);
        } else {
            keep.push_back(e);
        }
    }
    // Waits that began while this batch ran were appended to `list`; keep yield order.
    keep.insert(keep.end(), std::make_move_iterator(list.begin()), std::make_move_iterator(list.end()));
    list = std::move(keep);
}

void Scheduler::RunRoutinePhase() {
    RunTimeQueue(gameQueue_, clocks_.gameTime);
    RunTimeQueue(realQueue_, clocks_.realTime);
    RunPolled(polled_, false);
    // Double-buffered so that neither list gives back its memory every frame.
    std::vector<Entry> batch = std::move(spare_);
    batch.clear();
    batch.swap(nextFrame_);
    for (auto& e : batch) {
        if (!e.Valid()) continue;
        if (e.task->frameYielded >= clocks_.frame) {
            nextFrame_.push_back(std::move(e));
            continue;
        }
        ResumeInPlace(e);
    }
    batch.clear();
    spare_ = std::move(batch);
}

// Advance for a routine waiting a frame. One that yields null again (nearly all of them) goes
// back into the queue with its entry moved, not copied, and its instruction not looked at.
void Scheduler::ResumeInPlace(Entry& e) {
    RoutineTask& t = *e.task;  // `e` holds the task through the call
    t.wait = RoutineTask::Wait::None;
    t.running = true;
    bool alive = false;
    try {
        alive = t.routine.MoveNext();
    } catch (...) {
        Debug::LogException(std::current_exception(), t.host);
        alive = false;
    }
    t.running = false;
    if (!alive || t.stopRequested) {
        Finish(e.task);
        return;
    }
    if (t.routine.YieldedNextFrame()) {
        t.wait = RoutineTask::Wait::NextFrame;
        t.stamp = ++seq_;
        t.frameYielded = clocks_.frame;
        e.stamp = t.stamp;
        nextFrame_.push_back(std::move(e));
        return;
    }
    if (Schedule(e.task)) Advance(e.task);
}

// There is no frame check, so a routine can resume in several fixed steps of one frame. Waits
// begun during the batch land in the emptied list and are left for the next call.
void Scheduler::RunFixedUpdatePhase() {
    auto batch = std::move(fixedUpdate_);
    fixedUpdate_.clear();
    for (auto& e : batch)
        if (e.Valid()) Advance(e.task);
}

void Scheduler::RunEndOfFramePhase() {
    auto batch = std::move(endOfFrame_);
    endOfFrame_.clear();
    for (auto& e : batch)
        if (e.Valid()) Advance(e.task);
}

size_t Scheduler::PendingCount() const {
    size_t n = 0;
    auto count = [&n](const std::vector<Entry>& v) {
        for (auto& e : v) n += e.Valid();
    };
    count(nextFrame_);
    count(polled_);
    count(endOfFrame_);
    count(fixedUpdate_);
    return n + gameQueue_.size() + realQueue_.size();
}

}  // namespace engine
