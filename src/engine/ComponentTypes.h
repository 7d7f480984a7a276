#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

// Component types by name, for the scene layout and template files: each kind of
// component that a file may describe registers a builder that adds it to an object and
// applies the file's properties. A builder answers false with a message for a bad property.
namespace engine {

class GameObject;

namespace ComponentTypes {
using Builder = std::function<bool(GameObject& obj, const nlohmann::json& props, std::string& error)>;
void Register(std::string typeName, Builder builder);
const Builder* Find(std::string_view typeName);
std::vector<std::string> Names();
}  // namespace ComponentTypes

}  // namespace engine
