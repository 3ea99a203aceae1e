/*
 * Turns each log call into a LogEntry and hands it to standard error and to the registered sinks.
 * The Log functions all funnel into Write, which reads one process-wide LogState that AddSink,
 * RemoveSink and SetDefaultSinkEnabled change. LogCapture is itself a sink, registered for as long
 * as it lives. The shared state has no lock, so calls have to come from one thread.
 */
#include "engine/core/debug.h"

#include <cstdio>
#include <utility>

#include "engine/core/object.h"

namespace engine {

namespace {

struct SinkSlot {
    int key;
    Debug::Sink sink;
};

struct LogState {
    std::vector<SinkSlot> sinks;
    // Keys only grow, so a stale key removes nothing; starting at 1 leaves LogCapture's initial
    // key_ of 0 matching no sink.
    int nextKey = 1;
    bool defaultSink = true;
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

const char* LogTypeName(LogType type) {
    switch (type) {
        case LogType::Info: return "info";
        case LogType::Warning: return "warning";
        case LogType::Error: return "error";
        case LogType::Exception: return "exception";
    }
    return "info";
}

void Debug::Write(LogType type, std::string_view message, const Object* context) {
    LogEntry entry;
    entry.type = type;
    // Copied because a string_view need not end in a zero byte, which the %s below relies on.
    entry.message = std::string(message);
    if (context) {
        entry.contextId = context->GetInstanceID();
        entry.contextName = context->name;
    }
    LogState& state = State();
    if (state.defaultSink) {
        std::fprintf(stderr, "[%s] %s\n", LogTypeName(type), entry.message.c_str());
    }
    // A sink may add or remove sinks; deliver to the ones present when the entry was written.
    std::vector<SinkSlot> sinks = state.sinks;
    // Because of the copy, a sink removed by an earlier one still gets this entry, and one just
    // added waits for the next.
    for (const SinkSlot& slot : sinks) slot.sink(entry);
}

void Debug::Log(std::string_view message, const Object* context) { Write(LogType::Info, message, context); }
void Debug::LogWarning(std::string_view message, const Object* context) { Write(LogType::Warning, message, context); }
void Debug::LogError(std::string_view message, const Object* context) { Write(LogType::Error, message, context); }

void Debug::LogException(const std::exception& error, const Object* context) {
    Write(LogType::Exception, error.what(), context);
}

// Rethrowing is how the type behind an exception_ptr is recovered; a null pointer logs nothing.
void Debug::LogException(std::exception_ptr error, const Object* context) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        LogException(e, context);
    } catch (...) {
        Write(LogType::Exception, "unknown exception", context);
    }
}

int Debug::AddSink(Sink sink) {
    LogState& state = State();
    int key = state.nextKey++;
    state.sinks.push_back({key, std::move(sink)});
    return key;
}

void Debug::RemoveSink(int key) {
    auto& sinks = State().sinks;
    std::erase_if(sinks, [key](const SinkSlot& s) { return s.key == key; });
}

void Debug::SetDefaultSinkEnabled(bool enabled) { State().defaultSink = enabled; }

LogCapture::LogCapture() {
    // The lambda holds this, which is why the class can't be copied and its destructor must remove
    // the sink.
    key_ = Debug::AddSink([this](const LogEntry& e) { entries_.push_back(e); });
}

LogCapture::~LogCapture() { Debug::RemoveSink(key_); }

int LogCapture::Count(LogType type) const {
    int n = 0;
    for (const auto& e : entries_) n += e.type == type;
    return n;
}

bool LogCapture::Contains(LogType type, std::string_view substring) const {
    for (const auto& e : entries_)
        if (e.type == type && e.message.find(substring) != std::string::npos) return true;
    return false;
}

std::vector<std::string> LogCapture::Messages(LogType type) const {
    std::vector<std::string> out;
    for (const auto& e : entries_)
        if (e.type == type) out.push_back(e.message);
    return out;
}

}  // namespace engine
