/*
 * Turns the physics callbacks of its object into log lines made of the object's name, the event
 * and the other object's name. Trigger enter and exit are written unconditionally; the two flags
 * gate the trigger stay and collision lines.
 */
#include "engine/physics/contact_log.h"

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"

namespace engine {

ENGINE_DEFINE_TYPE(ContactLog, "ContactLog") {}

void ContactLog::Write(const char* what, const Component* other) {
    // A missing component or object is logged as (none).
    std::string name = other && other->gameObject() ? other->gameObject()->name : std::string("(none)");
    Debug::Log(gameObject()->name + ": " + what + " " + name, this);
}

void ContactLog::OnTriggerEnter(Collider& other) { Write("trigger enter", &other); }
void ContactLog::OnTriggerStay(Collider& other) {
    if (logStay) Write("trigger stay", &other);
}
void ContactLog::OnTriggerExit(Collider& other) { Write("trigger exit", &other); }
void ContactLog::OnCollisionEnter(const Collision& c) {
    if (logCollisions) Write("collision enter", c.collider);
}
void ContactLog::OnCollisionExit(const Collision& c) {
    if (logCollisions) Write("collision exit", c.collider);
}

}  // namespace engine
