/*
 * Builds object trees from JSON in three passes. BuildTree makes the objects and queues their
 * components, then Build runs the registered component builders, and last it runs the links that
 * builders left through AfterBuild. Builders can thus count on the whole tree being there, and
 * links on all builders having run. LoadFile, LoadScene and LoadTemplate feed files into this.
 * Most mistakes are logged with file and JSON path, counted and passed over, so one load shows as
 * many of them as possible.
 */
#include "engine/assets/LayoutLoader.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/ComponentTypes.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Log.h"
#include "engine/Statics.h"
#include "engine/assets/Assets.h"

namespace engine::assets {
namespace {

// A postponed step with the place of the component that asked for it. The place is copied because
// the context's own `where` has moved on by the time links run.
struct Link {
    std::function<bool(std::string&)> fn;
    std::string where;
};

struct BuildContext {
    std::string file;
    std::string where;  // JSON path of the component being built
    std::vector<Link> links;
    // The caller's counter, which several builds of one load share. Report adds to it without a
    // null test, so Build sets it before anything else can fail.
    int* errors = nullptr;
};

// The builds in progress, innermost last. A stack lets a builder start another build while
// AfterBuild still finds the right context. It has no lock, so builds must not overlap on
// different threads.
std::vector<BuildContext*>& Contexts() {
    static std::vector<BuildContext*> stack;
    static const StartValues startValues{stack};
    return stack;
}

void Report(BuildContext& ctx, const std::string& where, const std::string& message) {
    LogError("Layout error in " + ctx.file + ": " + (where.empty() ? "/" : where) + ": " + message);
    ++*ctx.errors;
}

// A message from a builder: a leading "/key: ..." extends the JSON path.
void ReportBuilder(BuildContext& ctx, const std::string& where, const std::string& type,
                   const std::string& message) {
    if (!message.empty() && message[0] == '/') {
        size_t colon = message.find(": ");
        // At "/components/0" of type Animator, the message "/alpha: expected [from, to]" is
        // reported at "/components/0/alpha (Animator)" with the text after the colon. Without a
        // colon and space the message is reported whole.
        if (colon != std::string::npos) {
            Report(ctx, where + message.substr(0, colon) + " (" + type + ")", message.substr(colon + 2));
            return;
        }
    }
    Report(ctx, where + " (" + type + ")", message);
}

// The default z differs by use: 0 for a position, 1 for a scale. On false `out` is untouched.
bool ReadVec(const nlohmann::json& v, Vec3& out, float defaultZ) {
    if (!v.is_array() || v.size() < 2 || v.size() > 3) return false;
    for (const auto& e : v)
        if (!e.is_number()) return false;
    out = {v[0].get<float>(), v[1].get<float>(), v.size() == 3 ? v[2].get<float>() : defaultZ};
    return true;
}

// A component waiting for the second pass. Both pointers are borrowed, from the tree being built
// and from the caller's JSON, so both must stay in place until the builders have run.
struct Pending {
    GameObject* obj;
    const nlohmann::json* component;
    std::string where;
};

// Answers null only when the node is not a JSON object. Other mistakes are reported and the node
// is kept, so its children and components are still checked. `where` grows with the depth, as in
// "/children/0/children/2".
std::unique_ptr<GameObject> BuildTree(const nlohmann::json& node, const std::string& where, BuildContext& ctx,
                                      std::vector<Pending>& pending) {
    if (!node.is_object()) {
        Report(ctx, where, "expected an object node");
        return nullptr;
    }
    std::string name;
    if (auto it = node.find("name"); it != node.end() && it->is_string()) {
        name = it->get<std::string>();
    } else {
        Report(ctx, where, "a node needs a \"name\" text");
        name = "(unnamed)";
    }
    auto obj = std::make_unique<GameObject>(name);
    // The JSON library walks keys in sorted order, not file order. "children" therefore comes
    // before "components", and a child's components are queued and built before those of its
    // parent.
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string& key = it.key();
        const nlohmann::json& v = it.value();
        std::string at = where + "/" + key;
        // Already used to create the object; without this it would be reported as an unknown key.
        if (key == "name") continue;
        if (key == "active") {
            if (v.is_boolean())
                obj->SetActive(v.get<bool>());
            else
                Report(ctx, at, "expected true or false");
        } else if (key == "tag") {
            if (v.is_string())
                obj->SetTag(v.get<std::string>());
            else
                Report(ctx, at, "expected a text");
        } else if (key == "layer") {
            // A layer may be given by name or by number. Other kinds become -1, which the range
            // test below reports.
            int id = v.is_string()           ? Layers::Id(v.get<std::string>())
                     : v.is_number_integer() ? v.get<int>()
                                             : -1;
            if (id >= 0 && id < Layers::kCount)
                obj->SetLayer(id);
            else
                Report(ctx, at, "unknown layer " + v.dump());
        } else if (key == "position") {
            Vec3 p;
            if (ReadVec(v, p, 0))
                obj->SetLocalPosition(p);
            else
                Report(ctx, at, "expected [x, y] or [x, y, z]");
        } else if (key == "rotation") {
            if (v.is_number())
                obj->SetLocalRotation(v.get<float>());
            else
                Report(ctx, at, "expected degrees as a number");
        } else if (key == "scale") {
            Vec3 s;
            if (ReadVec(v, s, 1))
                obj->SetLocalScale(s);
            else
                Report(ctx, at, "expected [x, y] or [x, y, z]");
        } else if (key == "components") {
            if (!v.is_array()) {
                Report(ctx, at, "expected an array of components");
                continue;
            }
            // Only queued here, since a builder may look for objects that are not made yet. The
            // object's address holds because the owning pointers move and the object itself does
            // not.
            for (size_t i = 0; i < v.size(); ++i)
                pending.push_back({obj.get(), &v[i], at + "/" + std::to_string(i)});
        } else if (key == "children") {
            if (!v.is_array()) {
                Report(ctx, at, "expected an array of nodes");
                continue;
            }
            // A child that could not be built is left out, and its siblings are still added.
            for (size_t i = 0; i < v.size(); ++i)
                if (auto child = BuildTree(v[i], at + "/" + std::to_string(i), ctx, pending))
                    obj->AddChild(std::move(child));
        } else {
            // Reporting unknown keys makes a misspelt one visible instead of silently doing
            // nothing.
            Report(ctx, at, "unknown key");
        }
    }
    return obj;
}

std::string LineColumn(const std::string& text, size_t byte) {
    size_t line = 1, col = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

}  // namespace

void LayoutLoader::AfterBuild(std::function<bool(std::string& error)> link) {
    auto& stack = Contexts();
    // Outside a build there is nothing to wait for, so the link runs at once. A failure is then
    // logged but added to no count.
    if (stack.empty()) {
        std::string error;
        if (!link(error)) LogError("Layout link failed: " + error);
        return;
    }
    // The link joins the innermost build, under the component whose builder is running.
    stack.back()->links.push_back({std::move(link), stack.back()->where});
}

// Walks from `from` through a path such as "../panel/button". Empty segments and "." stay where
// they are, and among children of the same name the first wins. Answers null when a child is
// missing or ".." goes above the root.
GameObject* LayoutLoader::Resolve(GameObject& from, std::string_view path) {
    GameObject* cur = &from;
    size_t start = 0;
    // The test includes the end of the path, so an empty path or a trailing slash gives one empty
    // segment and the walk stays on the object.
    while (start <= path.size() && cur) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        std::string_view seg = path.substr(start, slash - start);
        if (seg == "..") {
            cur = cur->parent();
        } else if (!seg.empty() && seg != ".") {
            GameObject* next = nullptr;
            for (size_t i = 0; i < cur->childCount() && !next; ++i)
                if (cur->child(i).name() == seg) next = &cur->child(i);
            cur = next;
        }
        start = slash + 1;
    }
    return cur;
}

// Answers null only when the root node is not an object; a tree whose components failed is still
// returned. The caller judges success by `errors`, which is added to and not reset.
std::unique_ptr<GameObject> LayoutLoader::Build(const nlohmann::json& node, const std::string& fileName,
                                                int& errors) {
    BuildContext ctx;
    ctx.file = fileName;
    ctx.errors = &errors;
    std::vector<Pending> pending;
    auto root = BuildTree(node, "", ctx, pending);
    if (!root) return nullptr;
    // Pushed after BuildTree, which runs no builders, and after the early return, so that return
    // leaves nothing on the stack.
    Contexts().push_back(&ctx);
    for (const Pending& p : pending) {
        const nlohmann::json& c = *p.component;
        // A bad component is skipped, and the object keeps its others.
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            Report(ctx, p.where, "a component needs a \"type\" text");
            continue;
        }
        std::string type = c["type"].get<std::string>();
        const ComponentTypes::Builder* builder = ComponentTypes::Find(type);
        if (!builder) {
            Report(ctx, p.where, "unknown component type '" + type + "'");
            continue;
        }
        // Set before the builder runs, because AfterBuild copies it. The space and bracket before
        // the type are where link errors are split again below.
        ctx.where = p.where + " (" + type + ")";
        std::string error;
        bool ok = false;
        // An exception becomes an ordinary layout error, so one failing builder does not end the
        // whole load.
        try {
            ok = (*builder)(*p.obj, c, error);
        } catch (const std::exception& e) {
            error = std::string("builder failed: ") + e.what();
        }
        if (!ok) ReportBuilder(ctx, p.where, type, error.empty() ? "could not be built" : error);
    }
    // Links run in the order they were asked for, also those of a component whose builder then
    // answered false.
    for (Link& l : ctx.links) {
        std::string error;
        bool ok = false;
        try {
            ok = l.fn(error);
        } catch (const std::exception& e) {
            error = e.what();
        }
        if (!ok) {
            // An error that begins with a key is put into the path ahead of the type:
            // "/components/1 (Button)" with "/target: not found" is reported at
            // "/components/1/target (Button)".
            if (!error.empty() && error[0] == '/') {
                size_t colon = error.find(": ");
                std::string where = l.where;
                size_t paren = where.find(" (");
                std::string base = paren == std::string::npos ? where : where.substr(0, paren);
                std::string type = paren == std::string::npos ? "" : where.substr(paren);
                if (colon != std::string::npos) {
                    Report(ctx, base + error.substr(0, colon) + type, error.substr(colon + 2));
                    continue;
                }
            }
            Report(ctx, l.where, error.empty() ? "could not be linked" : error);
        }
    }
    // ctx is a local of this call, so its pointer has to leave the stack before the return.
    Contexts().pop_back();
    return root;
}

std::vector<std::unique_ptr<GameObject>> LayoutLoader::LoadFile(const std::filesystem::path& file,
                                                                int& errors) {
    std::vector<std::unique_ptr<GameObject>> out;
    // Binary mode keeps line endings as they are, so the parser's byte position fits the text that
    // LineColumn counts through.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        LogError("Cannot read the layout file " + file.string());
        ++errors;
        return out;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The parser counts bytes from 1, while LineColumn wants the number of bytes before the
        // place: byte 5 becomes 4. The test keeps 0 from wrapping to a huge number.
        LogError("Layout file " + file.string() + " is not valid JSON at " +
                 LineColumn(text, e.byte == 0 ? 0 : e.byte - 1) + ": " + e.what());
        ++errors;
        return out;
    }
    std::string name = file.string();
    if (j.is_array()) {
        // Each entry is a build of its own, links included, and its root has no parent until the
        // caller adds it. A link that climbs with ".." therefore cannot reach the other entries.
        for (size_t i = 0; i < j.size(); ++i) {
            // Each top-level node reports paths from its own place in the array.
            if (auto o = Build(j[i], name + " [" + std::to_string(i) + "]", errors))
                out.push_back(std::move(o));
        }
    } else if (auto o = Build(j, name, errors)) {
        out.push_back(std::move(o));
    }
    return out;
}

namespace {

// The *.json files of a folder in name order, and its subfolders in name order.
void ListFolder(const std::filesystem::path& folder, std::vector<std::filesystem::path>& files,
                std::vector<std::filesystem::path>& folders) {
    std::error_code ec;
    // With the error code a missing or unreadable folder ends the loop instead of throwing.
    for (auto it = std::filesystem::directory_iterator(folder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (it->is_directory(ec))
            folders.push_back(it->path());
        else if (it->path().extension() == ".json")
            files.push_back(it->path());
    }
    // Directory iteration has no set order; sorting gives the objects the same child order on
    // every machine.
    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());
}

// Adds the files of `folder` under `parent`, then each subfolder's files under the child of
// `parent` that the subfolder names (a window may live in its own file, in the folder path
// of the object it belongs under).
void LoadFolder(GameObject& parent, const std::filesystem::path& folder, int& errors) {
    std::vector<std::filesystem::path> files, folders;
    ListFolder(folder, files, folders);
    // Files go first because the objects they add may be the ones the subfolders are named after.
    for (const auto& f : files)
        for (auto& obj : LayoutLoader::LoadFile(f, errors)) parent.AddChild(std::move(obj));
    for (const auto& sub : folders) {
        const std::string name = sub.filename().string();
        GameObject* child = nullptr;
        for (GameObject* c : parent.Children())
            if (c->name() == name) {
                child = c;
                break;
            }
        if (!child) {
            LogError("Layout folder " + sub.string() + " names no object under " + parent.name());
            ++errors;
            // The whole subfolder is passed over and counts as one error.
            continue;
        }
        LoadFolder(*child, sub, errors);
    }
}

}  // namespace

int LayoutLoader::LoadScene(GameObject& parent, const std::filesystem::path& folder) {
    int errors = 0;
    std::error_code ec;
    // A scene without a folder is allowed and counts as no error.
    if (!std::filesystem::is_directory(folder, ec)) return 0;
    // Every object of the scene is in the tree, and active, before any of them wakes, so an
    // Awake may look up objects of files that sort after its own.
    const bool wasActive = parent.activeSelf();
    parent.SetActive(false);
    LoadFolder(parent, folder, errors);
    // A parent that was inactive before the load stays inactive, and its objects wait with it.
    if (wasActive) parent.SetActive(true);
    return errors;
}

// Answers null for a refused name, a missing file, or a file that does not give exactly one node.
// The caller owns the result, which has no parent yet.
std::unique_ptr<GameObject> LayoutLoader::LoadTemplate(std::string_view path) {
    auto file = assets::Resolve("templates", path, ".json", "template");
    if (!file) return nullptr;
    std::error_code ec;
    // A missing template is silent here, while a refused name has already been logged by Resolve.
    if (!std::filesystem::exists(*file, ec)) return nullptr;
    // Counted only because LoadFile needs a counter. Component errors are in the log, and the
    // template is still returned.
    int errors = 0;
    auto objs = LoadFile(*file, errors);
    if (objs.size() != 1) {
        if (objs.size() > 1) LogError("Template file " + file->string() + " holds more than one node");
        return nullptr;
    }
    return std::move(objs.front());
}

}  // namespace engine::assets
