/*
 * Advances a coroutine frame by one yield, passing on whatever its body threw, and fires an
 * AsyncOperation's callbacks on completion.
 */
#include "engine/core/routine.h"

#include "engine/core/scheduler.h"

namespace engine {

bool Routine::MoveNext() {
    if (!h_ || h_.done()) return false;
    h_.resume();
    if (h_.promise().error) {
        auto error = std::exchange(h_.promise().error, nullptr);
        std::rethrow_exception(error);
    }
    return !h_.done();
}

const YieldInstruction& Routine::Current() const {
    static const YieldInstruction none;
    return h_ ? h_.promise().current : none;
}

void AsyncOperation::Complete() {
    if (isDone) return;
    isDone = true;
    progress = 1;
    // Moved out first, so a callback can add to completed without disturbing this loop.
    auto callbacks = std::move(completed);
    completed.clear();
    for (auto& cb : callbacks) cb(*this);
}

}  // namespace engine
