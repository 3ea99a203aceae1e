// Bound events: runtime listeners (keyed by receiver and key, or by the connection returned)
// plus calls authored in scene files, which call registered methods by name.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/value.h"

namespace engine {

// A call authored in data: a method called by name on a referenced object, with an optional
// fixed argument (otherwise the event's first argument, when it converts to a Value).
struct PersistentCall {
    Ref<Object> target;
    std::string method;
    Value argument;
    bool hasArgument = false;
};

// Calls one authored call; logs an error (naming the method) when it cannot be made.
void InvokePersistentCall(const PersistentCall& call, const Value* eventArgument);

using Connection = uint64_t;

template <class... Args> class Event {
public:
    using Listener = std::function<void(Args...)>;

    Event() = default;
    Event(const Event& o) : persistentCalls(o.persistentCalls) {}  // listeners are not copied
    Event& operator=(const Event& o) {
        persistentCalls = o.persistentCalls;
        return *this;
    }

    Connection AddListener(Listener fn) { return Add(nullptr, {}, std::move(fn)); }
    // Skipped once the receiver is destroyed; removable by (receiver, key).
    Connection AddListener(const Object* receiver, std::string_view key, Listener fn) {
        return Add(receiver, key, std::move(fn));
    }
    bool RemoveListener(Connection id) {
        return Remove([id](const Slot& s) { return s.id == id; });
    }
    bool RemoveListener(const Object* receiver, std::string_view key) {
        return Remove([&](const Slot& s) { return s.receiver.SameObject(receiver) && s.hasReceiver && s.key == key; });
    }
    void RemoveListeners(const Object* receiver) {
        Remove([&](const Slot& s) { return s.hasReceiver && s.receiver.SameObject(receiver); }, true);
    }
    void RemoveAllListeners() { slots_.reset(); }
    int ListenerCount() const { return slots_ ? static_cast<int>(slots_->size()) : 0; }

    // Authored calls first, then runtime listeners in subscription order. Changes made while
    // invoking apply from the next invoke.
    void Invoke(Args... args) const {
        if (!persistentCalls.empty()) {
            if constexpr (FirstIsValue<Args...>::value) {
                Value first = FirstValue(args...);
                for (const auto& call : persistentCalls) InvokePersistentCall(call, &first);
            } else {
                for (const auto& call : persistentCalls) InvokePersistentCall(call, nullptr);
            }
        }
        auto snapshot = slots_;  // keeps the list alive even if a listener replaces it
        if (!snapshot) return;
        for (const Slot& s : *snapshot) {
            if (s.hasReceiver && !s.receiver) continue;
            s.fn(args...);
        }
    }

    std::vector<PersistentCall> persistentCalls;

private:
    template <class... As> struct FirstIsValue : std::false_type {};
    template <class A, class... Rest> struct FirstIsValue<A, Rest...> : std::is_constructible<Value, const A&> {};
    template <class A, class... Rest> static Value FirstValue(const A& a, const Rest&...) { return Value(a); }

    struct Slot {
        Connection id;
        Ref<Object> receiver;
        bool hasReceiver;
        std::string key;
        Listener fn;
    };

    // Listeners of receivers that are gone are dropped whenever the list is rebuilt, so an event
    // that outlives many receivers does not keep a slot for each of them.
    static bool Dead(const Slot& s) { return s.hasReceiver && !s.receiver; }

    Connection Add(const Object* receiver, std::string_view key, Listener fn) {
        auto next = std::make_shared<std::vector<Slot>>();
        if (slots_) {
            next->reserve(slots_->size() + 1);
            for (const Slot& s : *slots_)
                if (!Dead(s)) next->push_back(s);
        }
        Connection id = NextConnection();
        next->push_back(
            Slot{id, Ref<Object>(const_cast<Object*>(receiver)), receiver != nullptr, std::string(key), std::move(fn)});
        slots_ = std::move(next);
        return id;
    }
    template <class Pred> bool Remove(Pred pred, bool all = false) {
        if (!slots_) return false;
        auto next = std::make_shared<std::vector<Slot>>();
        bool removed = false, pruned = false;
        for (const Slot& s : *slots_) {
            if ((all || !removed) && pred(s)) {
                removed = true;
                continue;
            }
            if (Dead(s)) {
                pruned = true;
                continue;
            }
            next->push_back(s);
        }
        if (!removed && !pruned) return false;
        if (next->empty()) slots_.reset();
        else slots_ = std::move(next);
        return removed;
    }
    static Connection NextConnection() {
        static Connection counter = 0;
        return ++counter;
    }

    std::shared_ptr<const std::vector<Slot>> slots_;
};

}  // namespace engine
