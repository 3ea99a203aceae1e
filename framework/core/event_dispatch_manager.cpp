// The named-event bus.
#include "framework/core/event_dispatch_manager.h"

#include <cctype>

namespace Orvane::Core {

// Subscribing, unsubscribing and dispatching all pass through RequireInit, which normalises the
// name and finds or creates its dispatcher in the events map, so callers who differ only in letter
// case or outer white space share one event. No order of calls is required: dispatching or
// unsubscribing before the first subscription just leaves an empty dispatcher in the map.
ENGINE_DEFINE_TYPE(EventDispatchManager, "Orvane.Core.EventDispatchManager") {}

std::string EventDispatchManager::NormalizeName(std::string_view name) {
    // The cast matters: std::isspace is undefined for a negative char other than EOF, which the
    // bytes of non-ASCII text can be.
    auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    size_t begin = 0, end = name.size();
    while (begin < end && space(name[begin])) ++begin;
    while (end > begin && space(name[end - 1])) --end;
    std::string out(name.substr(begin, end - begin));
    for (char& c : out) {
        // Each inner space gets its own dash, so two spaces in a row give "--". An inner tab is
        // not a space here and stays.
        if (c == ' ') c = '-';
        else c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

EventDispatchManager::Dispatcher& EventDispatchManager::RequireInit(std::string_view name) {
    std::string key = NormalizeName(name);
    auto it = events.find(key);
    if (it == events.end()) it = events.emplace(std::move(key), Dispatcher()).first;
    return it->second;
}

void EventDispatchManager::Dispatch(std::string_view name, engine::GameObject* invoker) {
    // std::map keeps the dispatcher in place if a listener subscribes to a new name meanwhile.
    RequireInit(name).Invoke(invoker);
}

void EventDispatchManager::Subscribe(std::string_view name, const engine::Object* receiver, std::string_view method,
                                     Callback callback) {
    RequireInit(name).AddListener(receiver, method, std::move(callback));
}

void EventDispatchManager::Unsubscribe(std::string_view name, const engine::Object* receiver, std::string_view method) {
    RequireInit(name).RemoveListener(receiver, method);
}

engine::Connection EventDispatchManager::Subscribe(std::string_view name, Callback callback) {
    return RequireInit(name).AddListener(std::move(callback));
}

void EventDispatchManager::Unsubscribe(std::string_view name, engine::Connection connection) {
    RequireInit(name).RemoveListener(connection);
}

}  // namespace Orvane::Core
