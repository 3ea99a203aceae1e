// Frame routines: C++20 coroutines that co_yield instructions to the engine's scheduler.
// A Routine is an enumerator: MoveNext() runs to the next yield, Current() is what it yielded,
// so a wrapper routine can watch the values of another and pass them on.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/value.h"

namespace engine {

class Routine;
class AsyncOperation;
struct RoutineTask;

// Reference counting of routine tasks: single-threaded, so no atomic operations on the resume path.
void RetainTask(RoutineTask* task) noexcept;
void ReleaseTask(RoutineTask* task) noexcept;

class TaskPtr {
public:
    TaskPtr() noexcept = default;
    TaskPtr(std::nullptr_t) noexcept {}
    explicit TaskPtr(RoutineTask* t) noexcept : p_(t) {
        if (p_) RetainTask(p_);
    }
    TaskPtr(const TaskPtr& o) noexcept : p_(o.p_) {
        if (p_) RetainTask(p_);
    }
    TaskPtr(TaskPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ~TaskPtr() {
        if (p_) ReleaseTask(p_);
    }
    TaskPtr& operator=(TaskPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    RoutineTask* get() const noexcept { return p_; }
    RoutineTask* operator->() const noexcept { return p_; }
    RoutineTask& operator*() const noexcept { return *p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }
    bool operator==(const TaskPtr& o) const noexcept { return p_ == o.p_; }
    void reset() noexcept { TaskPtr().swap(*this); }
    void swap(TaskPtr& o) noexcept { std::swap(p_, o.p_); }

private:
    RoutineTask* p_ = nullptr;
};

struct WaitForSeconds {
    float seconds = 0;
};
struct WaitForSecondsRealtime {
    float seconds = 0;
};
struct WaitUntil {
    std::function<bool()> predicate;
};
struct WaitWhile {
    std::function<bool()> predicate;
};
struct WaitForEndOfFrame {};
struct WaitForFixedUpdate {};

// Handle of a started routine. Yielding it waits until that routine has ended.
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(TaskPtr task) : task_(std::move(task)) {}
    bool IsDone() const noexcept;
    explicit operator bool() const noexcept { return task_ != nullptr; }
    bool operator==(const Coroutine& o) const noexcept { return task_ == o.task_; }
    const TaskPtr& task() const noexcept { return task_; }

private:
    TaskPtr task_;
};

// A routine yielded from inside another: started at once on the same host, the outer one
// resumes when it ends. Shared so that yielded instructions stay copyable for wrappers.
struct NestedRoutine {
    std::shared_ptr<Routine> routine;
};

using YieldInstruction =
    std::variant<Value, WaitForSeconds, WaitForSecondsRealtime, WaitUntil, WaitWhile, WaitForEndOfFrame,
                 WaitForFixedUpdate, std::shared_ptr<AsyncOperation>, Coroutine, NestedRoutine>;

class [[nodiscard]] Routine {
public:
    struct promise_type {
        YieldInstruction current;
        bool nextFrame = false;  // the last yield was null
        std::exception_ptr error;
        // A member routine keeps its object's memory alive until the frame is destroyed, so
        // it may touch its fields after the object was destroyed.
        ObjectPtr<Object> keepAlive;

        promise_type() = default;
        // The object of a member routine arrives as the first argument. (Some compilers deduce
        // First as a reference type here, hence remove_cvref.)
        template <class First, class... Rest> explicit promise_type(First& first, Rest&...) {
            using F = std::remove_cvref_t<First>;
            if constexpr (std::is_base_of_v<Object, F>)
                keepAlive = ObjectPtr<Object>(const_cast<Object*>(static_cast<const Object*>(&first)));
        }

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        std::suspend_always yield_value(YieldInstruction v) {
            nextFrame = false;
            current = std::move(v);
            return {};
        }
        // The common "again next frame": a tag the scheduler reads before the instruction, and the
        // instruction left as it is when it already says so.
        std::suspend_always yield_value(std::nullptr_t) {
            if (!nextFrame) current = Value();
            nextFrame = true;
            return {};
        }
        std::suspend_always yield_value(int v) {
            nextFrame = false;
            current = Value(v);
            return {};
        }
        std::suspend_always yield_value(float v) {
            nextFrame = false;
            current = Value(v);
            return {};
        }
        std::suspend_always yield_value(bool v) {
            nextFrame = false;
            current = Value(v);
            return {};
        }
        std::suspend_always yield_value(Value v) {
            nextFrame = false;
            current = std::move(v);
            return {};
        }
        std::suspend_always yield_value(WaitForSeconds v) {
            nextFrame = false;
            current = v;
            return {};
        }
        std::suspend_always yield_value(WaitForSecondsRealtime v) {
            nextFrame = false;
            current = v;
            return {};
        }
        std::suspend_always yield_value(WaitUntil v) {
            nextFrame = false;
            current = std::move(v);
            return {};
        }
        std::suspend_always yield_value(WaitWhile v) {
            nextFrame = false;
            current = std::move(v);
            return {};
        }
        std::suspend_always yield_value(WaitForEndOfFrame v) {
            nextFrame = false;
            current = v;
            return {};
        }
        std::suspend_always yield_value(WaitForFixedUpdate v) {
            nextFrame = false;
            current = v;
            return {};
        }
        std::suspend_always yield_value(std::shared_ptr<AsyncOperation> v) {
            nextFrame = false;
            current = std::move(v);
            return {};
        }
        std::suspend_always yield_value(Coroutine v) {
            nextFrame = false;
            current = std::move(v);
            return {};
        }
        std::suspend_always yield_value(Routine&& nested);
    };

    Routine() noexcept = default;
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, nullptr)) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // Runs to the next yield. False once the body has ended. An exception that escaped the
    // body is rethrown here (once); the routine counts as ended afterwards.
    bool MoveNext();
    const YieldInstruction& Current() const;
    bool IsDone() const noexcept { return !h_ || h_.done(); }
    // The last yield was null (resume next frame), so Current() is a null Value.
    bool YieldedNextFrame() const noexcept { return h_ && h_.promise().nextFrame; }
    bool Valid() const noexcept { return static_cast<bool>(h_); }
    // Destroys the frame, running the destructors of its locals.
    void Reset() noexcept {
        if (h_) {
            auto h = std::exchange(h_, nullptr);
            h.destroy();
        }
    }

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : h_(h) {}
    std::coroutine_handle<promise_type> h_;
};

inline std::suspend_always Routine::promise_type::yield_value(Routine&& nested) {
    nextFrame = false;
    current = NestedRoutine{std::make_shared<Routine>(std::move(nested))};
    return {};
}

// An operation that completes later (scene loads). Routines that yield it resume when done.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    bool isDone = false;
    float progress = 0;
    int priority = 0;
    bool allowSceneActivation = true;
    std::vector<std::function<void(AsyncOperation&)>> completed;

    // Marks the operation done and runs its completion callbacks once.
    void Complete();
};

}  // namespace engine
