// Layout and template files: what they build, how errors are reported, what copies keep.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Layers.h"
#include "engine/assets/Assets.h"
#include "engine/support/UiWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "support/TestGame.h"

namespace {

using engine::GameObject;
using uitest::UiWorld;

struct ErrorCase {
    const char* node;
    const char* error;  // expected part of the logged line
};

TEST(LayoutLoader, ErrorsNameTheFileAndTheJsonPathAndTheRestIsBuilt) {
    // Each node holds exactly one mistake, so the count and the log can both be checked for 1. The
    // paths are JSON pointers from the node's root, with array positions counted from 0.
    const ErrorCase cases[] = {
        {R"({"name": "a", "components": [{"type": "Text", "fontSize": "big"}]})",
         "test.json: /components/0/fontSize (Text): expected a number"},
        {R"({"name": "a", "components": [{"type": "Text", "fontsize": 3}]})",
         "test.json: /components/0/fontsize (Text): unknown property"},
        {R"({"name": "a", "children": [{"name": "b", "components": [{"type": "Sparkle"}]}]})",
         "test.json: /children/0/components/0: unknown component type 'Sparkle'"},
        {R"({"name": "a", "layer": "no_such_layer"})", "test.json: /layer: unknown layer \"no_such_layer\""},
        {R"({"name": "a", "children": [{"active": true}]})",
         "test.json: /children/0: a node needs a \"name\" text"},
        {R"({"name": "a", "colour": "red"})", "test.json: /colour: unknown key"},
        {R"({"name": "a", "components": [{"type": "Image", "imageType": "Round"}]})",
         "test.json: /components/0/imageType (Image): expected one of Simple, Sliced, Filled"},
        {R"({"name": "a", "components": [{"type": "ScrollRect", "content": "no/such"}]})",
         "test.json: /components/0/content (ScrollRect): no object 'no/such' from 'a'"},
        {R"({"name": "a", "components": [{"type": "Button", "onClick": [{"action": "SetActive", "target": "../x"}]}]})",
         "test.json: /components/0/onClick/0/target (Button): no object '../x' from 'a'"},
        {R"({"name": "a", "components": [{"type": "Animator", "states": ["show"], "defaultState": "hide"}]})",
         "test.json: /components/0/defaultState (Animator): unknown state 'hide'"},
    };
    for (const ErrorCase& c : cases) {
        // A new world for each case starts with an empty error list, so a line logged for one node
        // can't satisfy the check for another.
        UiWorld w;
        int errors = 0;
        auto obj = engine::assets::LayoutLoader::Build(nlohmann::json::parse(c.node), "test.json", errors);
        // A mistake costs only the part it is in: the root object is still built and keeps its
        // name, whichever part was wrong.
        ASSERT_NE(obj, nullptr) << c.node;
        EXPECT_EQ(errors, 1) << c.node;
        ASSERT_EQ(w.errors().size(), 1u) << c.node;
        EXPECT_NE(w.errors()[0].find(c.error), std::string::npos) << w.errors()[0];
        EXPECT_EQ(obj->name(), "a");
    }
}

TEST(LayoutLoader, AFileWithBrokenJsonGivesItsLineAndColumn) {
    UiWorld w;
    qmtest::TempDir dir;
    std::filesystem::path f = std::filesystem::path(dir.path()) / "broken.json";
    std::ofstream(f) << "{\n  \"name\": \"x\",\n  \"children\": [ oops ]\n}\n";
    int errors = 0;
    // Unlike a wrong property, broken JSON yields no objects from the file, and it counts as one
    // error.
    EXPECT_TRUE(engine::assets::LayoutLoader::LoadFile(f, errors).empty());
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(w.HasError("line 3, column 17")) << (w.errors().empty() ? "" : w.errors()[0]);
}

TEST(LayoutLoader, TheSceneFolderBuildsTopLevelObjectsInNameOrder) {
    UiWorld w;
    qmtest::TempDir dir;
    // b.json is written before a.json, so the order checked below comes from the names and not
    // from when the files were made. Its array also shows that one file can give several top-level
    // objects, kept in array order.
    std::ofstream(std::filesystem::path(dir.path()) / "b.json")
        << R"([{"name": "second"}, {"name": "third"}])";
    std::ofstream(std::filesystem::path(dir.path()) / "a.json")
        << R"({"name": "first", "active": false, "position": [1, 2], "rotation": 30, "scale": [2, 2], "tag": "hud_gem",
              "layer": "UI", "children": [{"name": "kid"}]})";
    // LoadScene answers the number of errors, not of objects, so 0 means that everything loaded.
    EXPECT_EQ(engine::assets::LayoutLoader::LoadScene(engine::SceneRoot(), dir.path()), 0);
    auto top = engine::SceneRoot().Children();
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0]->name(), "first");
    EXPECT_EQ(top[2]->name(), "third");
    EXPECT_FALSE(top[0]->activeSelf());
    // Two-number vectors get a third value that changes nothing: 0 for a position, 1 for a scale.
    EXPECT_EQ(top[0]->localPosition(), engine::Vec3(1, 2, 0));
    EXPECT_EQ(top[0]->localScale(), engine::Vec3(2, 2, 1));
    EXPECT_EQ(top[0]->localRotation(), 30);
    EXPECT_EQ(top[0]->tag(), "hud_gem");
    EXPECT_EQ(top[0]->layer(), engine::Layers::Id("UI"));
    EXPECT_NE(engine::FindPath("first/kid"), nullptr);
    // A folder that doesn't exist counts as an empty scene, not as an error.
    EXPECT_EQ(engine::assets::LayoutLoader::LoadScene(engine::SceneRoot(), std::string(dir.path()) + "/none"),
              0);
}

// A subfolder's files go under the object its path names, after that object's own
// children; a folder that names no object is an error and loads nothing.
TEST(LayoutLoader, SubfolderFilesGoUnderTheObjectTheirPathNames) {
    UiWorld w;
    qmtest::TempDir dir;
    const std::filesystem::path root(dir.path());
    std::filesystem::create_directories(root / "canvas/ui/window");
    std::filesystem::create_directories(root / "nobody");
    // The canvas file builds the chain canvas, ui, window that the subfolder path then names. It
    // has to be loaded before the subfolder's files, or they would find no parent.
    std::ofstream(root / "canvas.json")
        << R"({"name": "canvas", "children": [{"name": "ui", "children": [{"name": "window", "children": [{"name": "hud"}]}]}]})";
    std::ofstream(root / "canvas/ui/window/map.json")
        << R"({"name": "map", "children": [{"name": "layout"}]})";
    std::ofstream(root / "nobody/x.json") << R"({"name": "x"})";
    // The one error comes from the folder nobody; it doesn't stop map.json from loading.
    EXPECT_EQ(engine::assets::LayoutLoader::LoadScene(engine::SceneRoot(), dir.path()), 1);
    auto kids = engine::FindPath("canvas/ui/window")->Children();
    ASSERT_EQ(kids.size(), 2u);
    EXPECT_EQ(kids[0]->name(), "hud");
    EXPECT_EQ(kids[1]->name(), "map");
    EXPECT_NE(engine::FindPath("canvas/ui/window/map/layout"), nullptr);
    // The file under the unmatched folder must not fall back to the top of the scene either.
    EXPECT_EQ(engine::FindPath("x"), nullptr);
    EXPECT_TRUE(w.HasError("names no object under"));
}

// Templates from a temporary assets folder.
class TemplateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The assets root is shared by the whole test program, so the old one is kept here and put
        // back in TearDown.
        old_ = engine::assets::Root();
        std::filesystem::create_directories(std::filesystem::path(dir_.path()) / "templates/new/enemy");
        std::ofstream(std::filesystem::path(dir_.path()) / "templates/new/enemy/3.json") << R"({
            "name": "3", "components": [{"type": "RectTransform", "sizeDelta": [50, 50]}],
            "children": [
              {"name": "btn", "components": [{"type": "Image"},
                 {"type": "Button", "onClick": [{"action": "SetText", "target": "../label", "arg": "hit"}]}]},
              {"name": "label", "components": [{"type": "Text", "text": "idle"}]}]})";
        // Template names are resolved below the templates folder of this root with .json added, so
        // new/enemy/3 finds the file just written.
        engine::assets::SetRoot(dir_.path());
        engine::Templates::SetLoader(engine::assets::LayoutLoader::LoadTemplate);
    }
    void TearDown() override {
        // Loader and root are static and would otherwise stay set for later tests, with the root
        // naming a temporary folder that goes away with dir_.
        engine::Templates::SetLoader(nullptr);
        engine::assets::SetRoot(old_);
    }
    UiWorld w;  // made before the assets folder moves, so it finds fonts and sprites
    qmtest::TempDir dir_;
    std::filesystem::path old_;
};

TEST_F(TemplateTest, InstantiateByAssetPathCopiesDeclaredListenersOnly) {
    GameObject& canvas = w.Load(uitest::kPlainCanvas);
    GameObject* a = engine::Instantiate("new/enemy/3", &canvas, {100, 100, 0});
    GameObject* b = engine::Instantiate("new/enemy/3", &canvas, {300, 100, 0});
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NEAR(a->position().x, 100, 1e-3);
    auto* btnA = engine::Find(*a, "btn")->GetComponent<engine::ui::Button>();
    int codeCalls = 0;
    // The listener is added to the first instance before it is copied, so the copy has both a
    // declared and a code listener to take over.
    btnA->onClick().AddListener([&] { ++codeCalls; });
    GameObject& c = engine::Instantiate(*a, &canvas);
    auto* btnC = engine::Find(c, "btn")->GetComponent<engine::ui::Button>();
    // The count covers only listeners added by code: it is 0 here although the copy's declared
    // listener works when invoked.
    EXPECT_EQ(btnC->onClick().listenerCount(), 0u) << "listeners added by code are not copied";
    // The declared listener of the copy works on the copy's own label.
    btnC->onClick().Invoke();
    EXPECT_EQ(engine::Find(c, "label")->GetComponent<engine::ui::Text>()->text(), "hit");
    // The first label still reads idle, so the copy's target ../label was resolved from the copy's
    // own button and not shared with the source object.
    EXPECT_EQ(engine::Find(*a, "label")->GetComponent<engine::ui::Text>()->text(), "idle");
    // Removal comes before the first Invoke on this button, so the code listener never runs and
    // its counter stays 0, while the declared action still sets the label.
    btnA->onClick().RemoveAllListeners();
    btnA->onClick().Invoke();
    EXPECT_EQ(codeCalls, 0);
    EXPECT_EQ(engine::Find(*a, "label")->GetComponent<engine::ui::Text>()->text(), "hit")
        << "declared ones stay";
    EXPECT_TRUE(w.errors().empty());
}

TEST_F(TemplateTest, MissingAndRefusedTemplatesAreLogged) {
    // Exists is a silent question: a missing template logs nothing here, while instantiating the
    // same name logs an error and answers null.
    EXPECT_FALSE(engine::Templates::Exists("new/enemy/4"));
    EXPECT_TRUE(w.errors().empty());
    EXPECT_EQ(engine::Instantiate("new/enemy/4", nullptr, {0, 0, 0}), nullptr);
    EXPECT_TRUE(w.HasError("No template 'new/enemy/4'"));
    w.ClearErrors();
    // A name with parent steps is turned down as a name, with a message of its own, instead of
    // being reported as a template that wasn't found.
    EXPECT_EQ(engine::Instantiate("new/enemy/../../../etc/passwd", nullptr, {0, 0, 0}), nullptr);
    EXPECT_TRUE(w.HasError("Refused template name 'new/enemy/../../../etc/passwd'"));
}

}  // namespace
