/*
 * Gives each object the next id, from 1, and a life record shared with handles.
 */
#include "platform/scene/Object.h"

namespace engine {

namespace {
uint64_t NextInstanceId() {
    static uint64_t next = 1;
    return next++;
}
}  // namespace

Object::Object() : life_(std::make_shared<ObjectLife>()), id_(NextInstanceId()) {}

Object::~Object() {
    life_->alive = false;
}

}  // namespace engine
