#pragma once
// JSON as the engine reads and writes it: members keep their written order.

#include <nlohmann/json.hpp>

namespace engine {
using Json = nlohmann::ordered_json;
using JsonError = nlohmann::ordered_json::exception;
}  // namespace engine
