// The engine log: info, warnings, errors and exceptions, with an optional context object,
// delivered to sinks. Tests capture it with LogCapture.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

enum class LogType { Info, Warning, Error, Exception };

const char* LogTypeName(LogType type);  // "info", "warning", "error", "exception"

struct LogEntry {
    LogType type = LogType::Info;
    std::string message;
    int contextId = 0;  // instance id of the context object, 0 when none
    std::string contextName;  // its name at the time of the message
};

class Debug {
public:
    using Sink = std::function<void(const LogEntry&)>;

    static void Log(std::string_view message, const Object* context = nullptr);
    static void LogWarning(std::string_view message, const Object* context = nullptr);
    static void LogError(std::string_view message, const Object* context = nullptr);
    static void LogException(const std::exception& error, const Object* context = nullptr);
    static void LogException(std::exception_ptr error, const Object* context = nullptr);
    static void Write(LogType type, std::string_view message, const Object* context = nullptr);

    // Sinks receive every entry in the order they were added. Returns a key for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int key);

    // The default sink writes "[type] message" to standard error; programs and tests that
    // install their own output may turn it off.
    static void SetDefaultSinkEnabled(bool enabled);
};

// Collects every entry written while it lives (tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return entries_; }
    int Count(LogType type) const;
    bool Contains(LogType type, std::string_view substring) const;
    std::vector<std::string> Messages(LogType type) const;
    void Clear() { entries_.clear(); }

private:
    std::vector<LogEntry> entries_;
    int key_ = 0;
};

}  // namespace engine
