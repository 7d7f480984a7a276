#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

// Builds object trees from the scene layout (assets/scene/*.json) and template files
// (assets/templates/<asset path>.json). Each node is a JSON object:
//
//   {"name": "btn_ok", "active": true, "tag": "Untagged", "layer": "UI",
//    "position": [x, y, z], "rotation": degrees, "scale": [x, y, z],
//    "components": [{"type": "Image", "sprite": "ui/btn", ...}, ...],
//    "children": [ ...nodes ]}
//
// Every key but "name" may be left out; [x, y] is allowed for position and scale. A
// component's "type" is the name its kind registered with ComponentTypes; its other keys
// are that kind's properties. The whole tree is built first and the components after it
// (parents first), so a property may name any object of the same file; references are
// linked once every component exists (AfterBuild). A scene file holds one node or an array
// of nodes, each becoming a top-level object; a template file holds one node.
//
// Errors name the file and the JSON path ("assets/scene/ui.json: /children/2/components/0
// (Text): /fontSize: expected a number"); a bad component or key is left out, the rest of
// the tree is still built, and the error is logged.
namespace engine {
class GameObject;
}

namespace engine::assets {

class LayoutLoader {
  public:
    // Builds one node (and its children) detached from the scene; errors are logged with
    // `fileName` and counted in `errors`.
    static std::unique_ptr<GameObject> Build(const nlohmann::json& node, const std::string& fileName,
                                             int& errors);
    // Reads a file: one node or an array of nodes. Unreadable or malformed files are logged
    // (with line and column) and give nothing.
    static std::vector<std::unique_ptr<GameObject>> LoadFile(const std::filesystem::path& file, int& errors);
    // Loads every *.json of the folder in name order under `parent` (the scene root), then
    // the files of each subfolder under the object that the subfolder's path names
    // ("canvas/ui_new/window/10_map.json" adds its nodes under "canvas/ui_new/window"); a
    // missing folder is an empty scene. Later siblings draw over earlier ones, so the
    // game's window files carry a number in front of their name that puts the lobby windows
    // first and the pop-ups over them. Answers the number of errors.
    static int LoadScene(GameObject& parent, const std::filesystem::path& folder);
    // The template loader for Templates::SetLoader: assets/templates/<path>.json built
    // detached, or null when there is no such file (refused names are logged).
    static std::unique_ptr<GameObject> LoadTemplate(std::string_view path);

    // For component builders: runs `link` once every component of the file being built exists
    // (at once when no build is running). A false answer is logged at the component's path.
    static void AfterBuild(std::function<bool(std::string& error)> link);
    // Resolves an object reference of a layout file, relative to `from`: child names joined by
    // '/', ".." for the parent; "" is `from` itself. Null when it leads nowhere.
    static GameObject* Resolve(GameObject& from, std::string_view path);
};

}  // namespace engine::assets
