// Scene and template files: loading, writing back, copies with remapped references, bad files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/build_list.h"
#include "engine/assets/resources.h"
#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/serialization/asset_file.h"
#include "engine/serialization/asset_registry.h"
#include "engine/serialization/instantiate.h"
#include "engine/serialization/scene_file.h"
#include "serialization_fixtures.h"

using namespace engine;
using fixtures::Holder;
using fixtures::Step;

namespace fs = std::filesystem;

namespace {

// A scratch assets folder per test.
class SceneFileTest : public ::testing::Test {
protected:
    // The process id and the test name keep tests that run at the same time apart, and a folder
    // left by an earlier process with the same id is cleared first. The registry root and the
    // scene source are static, so each test sets them anew.
    void SetUp() override {
        root = fs::temp_directory_path() / ("busdefense-scene-test-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "templates");
        fs::create_directories(root / "Resources" / "Orvane");
        AssetRegistry::SetRoot(root);
        list = std::make_shared<BuildList>();
        SceneManager::SetSource(list);
    }
    // The cache has to go with the folder: several tests write different content under the same
    // relative path, and a cached asset would answer for the new file.
    void TearDown() override {
        SceneManager::SetSource(nullptr);
        AssetRegistry::ClearCache();
        fs::remove_all(root);
    }
    // Scene files also enter the build list, which is how they can later be loaded by name. The
    // stream is a temporary, so the file is closed and complete when the statement ends. The
    // folder must already exist.
    void Write(const std::string& rel, const std::string& text) {
        std::ofstream(root / rel) << text;
        if (rel.ends_with(".scene.json")) list->Add(BuildList::SceneNameOf(rel), rel);
    }
    // Loads by path into a scene of its own, past the build list, so the file needs no entry
    // there. The loaded objects must go through EndConstruction before the scene is written. The
    // scene stays loaded, and a test can still look up its objects afterwards.
    Json LoadAndWrite(const std::string& rel) {
        Scene* s = SceneManager::CreateScene(rel);
        auto objects = SceneFile::LoadFile(root / rel, *s);
        engine.EndConstruction(objects);
        return SceneFile::Write(*s);
    }

    Engine engine;
    fs::path root;
    std::shared_ptr<BuildList> list;
};

// Objects and components share one set of ids: 2 and 3 are components, while 1, 10 and 11 are
// objects. The holder refers to 3, 10 and 11 before they are listed, so references can only be
// resolved once everything has been created.
const char* LEVEL = R"({
  "format": "busdefense-scene/1",
  "objects": [
    { "id": 1, "name": "Spawner", "tag": "Respawn", "layer": 3, "position": [1, 2, 3], "rotation": [0, 90, 0],
      "components": [
        { "type": "Tests.Holder", "id": 2, "number": 7, "speed": 0.25, "flag": true, "text": "hello", "mode": 2,
          "offset": { "x": 1, "y": 0, "z": -1 }, "tint": [1, 0.5, 0, 1],
          "groups": [ { "label": "a", "count": 5, "rate": 2 }, { "label": "b" } ],
          "target": { "ref": 10 }, "anchor": { "ref": 11 },
          "steps": [ { "type": "Step", "waitTime": 1 }, { "ref": 3 } ],
          "onDone": { "calls": [ { "target": { "ref": 2 }, "method": "Die" } ] } },
        { "type": "Step", "id": 3, "waitTime": 2.5, "enabled": false }
      ] },
    { "id": 10, "name": "Win", "parent": 1, "active": false },
    { "id": 11, "name": "Anchor", "parent": 1, "position": [0, 0, 1], "scale": [2, 2, 2] }
  ]
})";

TEST_F(SceneFileTest, LoadsObjectsComponentsFieldsAndReferences) {
    Write("scenes/Level.scene.json", LEVEL);
    ASSERT_TRUE(engine.LoadSceneNow("Level"));
    GameObject* spawner = GameObject::Find("Spawner");
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(spawner->tag(), "Respawn");
    EXPECT_EQ(spawner->layer, 3);
    EXPECT_TRUE(Approximately(spawner->transform()->position(), Vector3(1, 2, 3)));
    auto* h = spawner->GetComponent<Holder>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->number, 7);
    EXPECT_EQ(h->speed, 0.25f);
    // Enums are stored as numbers; the file's 2 stands for Run.
    EXPECT_EQ(h->mode, fixtures::Mode::Run);
    EXPECT_EQ(h->tint.g, 0.5f);
    ASSERT_EQ(h->groups.size(), 2u);
    EXPECT_EQ(h->groups[0].count, 5);
    EXPECT_EQ(h->groups[1].rate, 1.0f);  // left out: default
    ASSERT_TRUE(h->target);
    EXPECT_EQ(h->target->name, "Win");
    // Being inactive does not keep an object from being found by reference.
    EXPECT_FALSE(h->target->activeSelf());
    ASSERT_TRUE(h->anchor);  // an object id where a Transform is wanted gives its transform
    // The parent's yaw turns (0,0,1) into (1,0,0), and adding the parent's (1,2,3) gives (2,2,3).
    // The anchor's own scale of 2 has no part in its own position.
    EXPECT_TRUE(Approximately(h->anchor->position(), Vector3(2, 2, 3)));  // local (0,0,1) under a 90° yaw
    ASSERT_EQ(h->steps.size(), 2u);
    // The file says Step although the type is registered as Tests.Step, so the short name has to
    // resolve as well.
    auto* inlineStep = dynamic_cast<Step*>(h->steps[0].Get());
    ASSERT_NE(inlineStep, nullptr);
    EXPECT_EQ(inlineStep->gameObject(), spawner);  // inline components go on the same object
    EXPECT_EQ(inlineStep->waitTime, 1.0f);
    auto* second = dynamic_cast<Step*>(h->steps[1].Get());
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->enabled());
    // The stored call targets component 2, the holder itself, so invoking it counts on the same
    // object.
    h->onDone.Invoke();
    EXPECT_EQ(h->dies, 1);
}

// The two written documents are compared with each other and not with the source text, because the
// first write already changes the form: defaults drop out and the inline component moves into the
// list.
TEST_F(SceneFileTest, WritingBackGivesTheSameDocumentAgain) {
    Write("scenes/Level.scene.json", LEVEL);
    Json first = LoadAndWrite("scenes/Level.scene.json");
    // Written directly, since LoadAndWrite goes by path and needs no build list entry.
    std::ofstream(root / "scenes/Again.scene.json") << first.dump(2);
    Json second = LoadAndWrite("scenes/Again.scene.json");
    EXPECT_EQ(first.dump(), second.dump());
    // Defaults are left out; authored values are kept.
    const Json& holder = first["objects"][0]["components"][0];
    EXPECT_EQ(holder["type"], "Tests.Holder");
    EXPECT_EQ(holder["number"], 7);
    EXPECT_FALSE(holder.contains("dies"));
    // The two others are the holder and the listed Step with id 3. No Transform is among them; its
    // values stand on the object itself.
    EXPECT_EQ(first["objects"][0]["components"].size(), 3u);  // the inline Step became a component
}

// A component with fields named like the members that carry a component's type and id.
class Kinded : public Behaviour {
    ENGINE_OBJECT(Kinded, Behaviour)
public:
    int type = 0;
    int id = 0;
    template <class V> void Reflect(V& v) {
        // The base class's fields go first, so they are still read and written for this type.
        Super::Reflect(v);
        // The visitor gets the plain names; adding the underscore is left to the file format.
        v("type", type);
        v("id", id);
    }
};
ENGINE_DEFINE_TYPE(Kinded, "Tests.Kinded") {}

// Without the underscore a component would need two members with the same key. Here "type" and
// "id" carry Tests.Kinded and 2, while the fields' own 3 and 9 stand under "type_" and "id_", in
// reading as well as in writing.
TEST_F(SceneFileTest, FieldsNamedTypeOrIdTakeATrailingUnderscore) {
    Write("scenes/Kinds.scene.json", R"({"format": "busdefense-scene/1", "objects": [
        {"id": 1, "name": "K", "components": [{"type": "Tests.Kinded", "id": 2, "type_": 3, "id_": 9}]}]})");
    Json written = LoadAndWrite("scenes/Kinds.scene.json");
    auto* kinded = GameObject::Find("K")->GetComponent<Kinded>();
    ASSERT_NE(kinded, nullptr);
    EXPECT_EQ(kinded->type, 3);
    EXPECT_EQ(kinded->id, 9);
    const Json& component = written["objects"][0]["components"][0];
    EXPECT_EQ(component["type"], "Tests.Kinded");
    EXPECT_EQ(component["type_"], 3);
    EXPECT_EQ(component["id_"], 9);
}

// The stored call targets object 1 and not a component, yet Die is a method of the holder on it.
// The holder has no id of its own, so from outside it can be reached only through its object.
const char* TEMPLATE = R"({
  "format": "busdefense-scene/1",
  "objects": [
    { "id": 1, "name": "Zombie", "components": [ { "type": "Tests.Holder", "number": 3, "target": { "ref": 2 },
        "onDone": { "calls": [ { "target": { "ref": 1 }, "method": "Die" } ] } } ] },
    { "id": 2, "name": "Head", "parent": 1, "position": [0, 1.5, 0] }
  ]
})";

// A reference to something within the copied hierarchy must point to the counterpart in the new
// copy, while one to anything else keeps its target. Two copies are made so that a reference left
// on the template or shared between them would show.
TEST_F(SceneFileTest, CopiesRemapReferencesInsideAndKeepThoseOutside) {
    Write("templates/Zombie.prefab.json", TEMPLATE);
    std::string error;
    auto* tmpl =
        dynamic_cast<GameObject*>(AssetRegistry::Load("templates/Zombie.prefab.json", GameObject::StaticType(), error));
    ASSERT_NE(tmpl, nullptr) << error;
    EXPECT_EQ(AssetRegistry::Load("templates/Zombie.prefab.json", GameObject::StaticType(), error),
              tmpl);  // parsed once
    EXPECT_EQ(GameObject::Find("Zombie"), nullptr);  // templates are not in any scene

    GameObject* outside = GameObject::Create("Bus");
    GameObject* a = Instantiate(tmpl, Vector3(5, 0, 0), Quaternion::identity);
    GameObject* b = Instantiate(tmpl, Vector3(-5, 0, 0), Quaternion::identity);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->name, "Zombie(Clone)");
    auto* ha = a->GetComponent<Holder>();
    auto* hb = b->GetComponent<Holder>();
    EXPECT_EQ(ha->target.Get(), a->transform()->Find("Head")->gameObject());
    EXPECT_EQ(hb->target.Get(), b->transform()->Find("Head")->gameObject());
    // The head sits at local (0,1.5,0) under a root placed at (5,0,0), which gives (5,1.5,0).
    EXPECT_TRUE(Approximately(ha->target->transform()->position(), Vector3(5, 1.5f, 0)));
    ha->onDone.Invoke();  // the call targets the copy's own root
    EXPECT_EQ(ha->dies, 1);
    // The other copy's count stays at zero, so the call was remapped for each copy.
    EXPECT_EQ(hb->dies, 0);

    // A live object copies with its current values; references outside stay.
    ha->number = 42;
    // The bus is not part of the hierarchy under a, so the next copy has to hold this very
    // transform.
    ha->anchor = Ref<Transform>(outside->transform());
    GameObject* c = Instantiate(a);
    auto* hc = c->GetComponent<Holder>();
    // 42 is the live value; a copy taken from the template would have 3.
    EXPECT_EQ(hc->number, 42);
    EXPECT_EQ(hc->anchor.Get(), outside->transform());
    EXPECT_EQ(hc->target.Get(), c->transform()->Find("Head")->gameObject());
    EXPECT_TRUE(hc->hasAwoken());  // Awake ran inside the call
}

// Such a reference names the template file and an id within it. It resolves to the registry's one
// instance of the template, so its pointers equal those found by walking the loaded template.
TEST_F(SceneFileTest, AssetsPointIntoTemplatesByFileId) {
    Write("templates/Zombie.prefab.json", TEMPLATE);
    // Object 1 carries the holder; object 2 is the head.
    Write("Resources/Pointer.asset.json", R"({"format":"busdefense-asset/1","type":"Tests.TemplatePointer",
        "holder": {"asset": "templates/Zombie.prefab.json", "ref": 1},
        "object": {"asset": "templates/Zombie.prefab.json", "ref": 2}})");
    // Resources adds its folder and the file suffix to the plain name.
    auto* pointer = Resources::Load<fixtures::TemplatePointer>("Pointer");
    ASSERT_NE(pointer, nullptr);
    std::string error;
    auto* tmpl =
        dynamic_cast<GameObject*>(AssetRegistry::Load("templates/Zombie.prefab.json", GameObject::StaticType(), error));
    ASSERT_NE(tmpl, nullptr) << error;
    // An object where a component is wanted gives that component of it.
    EXPECT_EQ(pointer->holder.Get(), tmpl->GetComponent<Holder>());
    EXPECT_EQ(pointer->object.Get(), tmpl->transform()->Find("Head")->gameObject());

    // Written back in the same form.
    Json written = AssetFile::Write(*pointer);
    // A reference to the holder is written with the id of its object, the same 1 the source file
    // had.
    EXPECT_EQ(written["holder"], (Json{{"asset", "templates/Zombie.prefab.json"}, {"ref", 1}}));
    EXPECT_EQ(written["object"], (Json{{"asset", "templates/Zombie.prefab.json"}, {"ref", 2}}));

    // Running a member copies the whole template and answers the copy's counterpart.
    GameObject::Create("Level");
    // The argument is a component inside the template. The whole hierarchy around it is copied,
    // and the result is the matching component of the copy, not its root.
    Holder* copy = InstantiateContaining(pointer->holder.Get());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, pointer->holder.Get());
    EXPECT_EQ(copy->gameObject()->name, "Zombie(Clone)");
    EXPECT_EQ(copy->number, 3);
    EXPECT_EQ(copy->target.Get(), copy->transform()->Find("Head")->gameObject());
    auto* head = InstantiateContaining(pointer->object.Get());
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->name, "Head");
    // Asking for the child also brought its parent along.
    EXPECT_EQ(head->transform()->parent()->gameObject()->name, "Zombie(Clone)");

    struct Case {
        const char* text;
        const char* expected;
    };
    // Each text is put in as the holder while the object field stays valid, so the error comes
    // from the text under test. An extra member beside "asset" and "ref" makes the value no
    // reference at all.
    const std::vector<Case> cases = {
        {R"({"asset": "templates/Zombie.prefab.json", "ref": 9})", "no object or component with id 9"},
        {R"({"asset": "templates/Zombie.prefab.json", "ref": "1"})", "must be an integer id"},
        {R"({"asset": "templates/None.prefab.json", "ref": 1})", "None.prefab.json"},
        {R"({"asset": "templates/Zombie.prefab.json", "ref": 2, "x": 1})", "expected null"},
    };
    for (const Case& c : cases) {
        Write(
            "Resources/Bad.asset.json",
            std::string(
                R"({"format":"busdefense-asset/1","type":"Tests.TemplatePointer","object":{"asset": "templates/Zombie.prefab.json", "ref": 1},"holder":)") +
                c.text + "}");
        // Drops what earlier rounds loaded, so the template is read anew for each case.
        AssetRegistry::ClearCache();
        try {
            AssetFile::LoadFile(root / "Resources/Bad.asset.json");
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const SerializationError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << c.text << ": " << e.what();
        }
    }
}

// A failed load must do three things at once: log a single error naming the file and the place,
// discard whatever it had built, and keep the previous scene active. The steps for this are the
// same for each kind of fault, so the cases sit in a table.
TEST_F(SceneFileTest, BadFilesGiveOneClearErrorAndLeaveTheRunningSceneAlone) {
    Write("scenes/Good.scene.json", R"({"format":"busdefense-scene/1","objects":[{"id":1,"name":"Keeper"}]})");
    ASSERT_TRUE(engine.LoadSceneNow("Good"));
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> expected;  // every part must be in the message
    };
    // The faults sit at different stages. Malformed fails in the parser, at the double comma on
    // its second line. BadParent is the shortest cycle, an object that is its own parent.
    // InlineDuplicateId takes the id of object A, which shows that components cannot reuse object
    // ids.
    const std::vector<Case> cases = {
        {"UnknownType",
         R"({"format":"busdefense-scene/1","objects":[{"id":1,"name":"A","components":[{"type":"NoSuch"}]}]})",
         {"UnknownType.scene.json", "object 'A'", "unknown type \"NoSuch\""}},
        {"UnknownField",
         R"({"format":"busdefense-scene/1","objects":[{"id":1,"name":"A","components":[{"type":"Tests.Holder","nubmer":1}]}]})",
         {"UnknownField.scene.json", "object 'A'", "Tests.Holder", "nubmer", "unknown field"}},
        {"MissingRef",
         R"({"format":"busdefense-scene/1","objects":[{"id":1,"name":"A","components":[{"type":"Tests.Holder","target":{"ref":99}}]}]})",
         {"MissingRef.scene.json", "object 'A'", "field 'target'", "no object or component with id 99"}},
        {"WrongType",
         R"({"format":"busdefense-scene/1","objects":[{"id":1,"name":"A","components":[{"type":"Tests.Holder","speed":"fast"}]}]})",
         {"WrongType.scene.json", "object 'A'", "field 'speed'", "expected a number"}},
        {"Malformed", "{\"format\":\"busdefense-scene/1\",\n\"objects\":[{\"id\":1,,}]}", {"Malformed.scene.json:2:"}},
        {"BadParent",
         R"({"format":"busdefense-scene/1","objects":[{"id":1,"name":"A","parent":1}]})",
         {"BadParent.scene.json", "object 'A'", "parent", "cycle"}},
        // Listed and inline components are made the same way and name themselves in errors.
        {"DuplicateId",
         R"({"format":"busdefense-scene/1","objects":[{"id":1,"name":"A","components":[{"type":"Step","id":2},{"type":"Tests.Holder","id":2}]}]})",
         {"DuplicateId.scene.json", "object 'A'", "component Tests.Holder: duplicate id 2"}},
        {"EnabledTransform",
         R"({"format":"busdefense-scene/1","objects":[{"id":1,"name":"A","components":[{"type":"Transform","enabled":false}]}]})",
         {"EnabledTransform.scene.json", "component Transform: field 'enabled'"}},
        {"InlineUnknown",
         R"({"format":"busdefense-scene/1","objects":[{"id":1,"name":"A","components":[{"type":"Tests.Holder","steps":[{"type":"NoSuch"}]}]}]})",
         {"InlineUnknown.scene.json", "object 'A'", "inline component NoSuch: unknown type \"NoSuch\""}},
        {"InlineTransform",
         R"({"format":"busdefense-scene/1","objects":[{"id":1,"name":"A","components":[{"type":"Tests.Holder","steps":[{"type":"Transform"}]}]}]})",
         {"InlineTransform.scene.json", "inline component Transform", "is not a component that can be created"}},
        {"InlineDuplicateId",
         R"({"format":"busdefense-scene/1","objects":[{"id":1,"name":"A","components":[{"type":"Tests.Holder","steps":[{"type":"Step","id":1}]}]}]})",
         {"InlineDuplicateId.scene.json", "inline component Step: duplicate id 1"}},
    };
    for (const Case& c : cases) {
        // The case name serves as file name and scene name, which is why it also turns up in the
        // expected messages.
        Write(std::string("scenes/") + c.name + ".scene.json", c.text);
        // A new capture for each case, made before the load is requested, so the count covers this
        // case alone.
        LogCapture capture;
        SceneManager::LoadScene(c.name);
        // Lets the requested load run; the errors are read only after this step.
        engine.Step(0.02);
        auto errors = capture.Messages(LogType::Error);
        // One error and no more, so a fault must not set off follow-up messages. It has to be an
        // ASSERT because errors[0] is read next.
        ASSERT_EQ(errors.size(), 1u) << c.name;
        for (const auto& part : c.expected)
            EXPECT_NE(errors[0].find(part), std::string::npos) << c.name << ": " << errors[0];
        EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Good") << c.name;
        EXPECT_NE(GameObject::Find("Keeper"), nullptr) << c.name;
        // The failing object is called A in these files, so finding it would mean that a
        // half-built scene was left behind.
        EXPECT_EQ(GameObject::Find("A"), nullptr) << c.name;
    }
}

// A missing resource is an ordinary answer, null without a log entry, so callers can probe for it.
// A path that climbs out of the folder is logged as an error. The capture counts on across both
// calls, from 0 to 1.
TEST_F(SceneFileTest, ResourcesAnswerTheSameInstanceAndNoneWhenMissing) {
    Write("Resources/Orvane/Settings.asset.json",
          R"({"format":"busdefense-asset/1","type":"Tests.Settings","volume":9,"names":["a","b"]})");
    auto* s1 = Resources::Load<fixtures::Settings>("Orvane/Settings");
    ASSERT_NE(s1, nullptr);
    EXPECT_EQ(s1->volume, 9);
    EXPECT_EQ(s1->names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Resources::Load<fixtures::Settings>("Orvane/Settings"), s1);
    LogCapture capture;
    EXPECT_EQ(Resources::Load("Orvane/Missing"), nullptr);
    EXPECT_EQ(capture.Count(LogType::Error), 0);
    EXPECT_EQ(Resources::Load("../../etc/passwd"), nullptr);
    EXPECT_EQ(capture.Count(LogType::Error), 1);  // a path that would leave the folder is refused
    // The caller owns the copy, and this pointer keeps it alive while sc is in use.
    ObjectPtr<Object> copy = CopyAsset(*s1);
    auto* sc = dynamic_cast<fixtures::Settings*>(copy.get());
    ASSERT_NE(sc, nullptr);
    EXPECT_EQ(sc->volume, 9);
    EXPECT_NE(sc, s1);
}

// A chain of objects each under the previous one, listed root first or leaf first.
std::string DeepChain(int depth, bool leafFirst) {
    std::string objects;
    for (int k = 0; k < depth; ++k) {
        // The ids are 1 to depth in both orders. With a depth of 3, leaf first lists 3, 2, 1 and
        // root first 1, 2, 3.
        int i = leafFirst ? depth - k : k + 1;
        if (!objects.empty()) objects += ",";
        // Each object stands one unit above its parent, so object i ends up at height i in the
        // world.
        objects += "{\"id\":" + std::to_string(i) + ",\"name\":\"N" + std::to_string(i) + "\",\"position\":[0,1,0]";
        // Object 1 gets no parent and is the root. Leaf first, every other object names a parent
        // that has not been listed yet.
        if (i > 1) objects += ",\"parent\":" + std::to_string(i - 1);
        objects += "}";
    }
    return "{\"format\":\"busdefense-scene/1\",\"objects\":[" + objects + "]}";
}

TEST_F(SceneFileTest, DeepHierarchiesLoadWholeInEitherOrder) {
    // Deeper than a recursive walk of the hierarchy survives under the sanitizers; the time is
    // measured by the scene benchmark.
    const int depth = 20000;
    // Leaf first is the harder order, as no parent exists yet when its child is read.
    for (bool leafFirst : {false, true}) {
        std::string name = leafFirst ? "LeafFirst" : "RootFirst";
        Write("scenes/" + name + ".scene.json", DeepChain(depth, leafFirst));
        ASSERT_TRUE(engine.LoadSceneNow(name)) << name;
        GameObject* leaf = GameObject::Find("N" + std::to_string(depth));
        ASSERT_NE(leaf, nullptr) << name;
        EXPECT_EQ(leaf->transform()->root()->gameObject()->name, "N1") << name;
        EXPECT_EQ(leaf->transform()->parent()->gameObject()->name, "N" + std::to_string(depth - 1)) << name;
        // 20000 links of one unit put the leaf's origin at y = 20000, and the inverse takes the
        // world origin to -20000. A link lost or applied twice would change both sums.
        EXPECT_FLOAT_EQ(leaf->transform()->TransformPoint({0, 0, 0}).y, static_cast<float>(depth)) << name;
        EXPECT_FLOAT_EQ(leaf->transform()->InverseTransformPoint({0, 0, 0}).y, -static_cast<float>(depth)) << name;
        // A single root means that all the other objects were attached to a parent.
        EXPECT_EQ(SceneManager::GetActiveScene()->GetRootGameObjects().size(), 1u) << name;
    }
    // Children listed before their parents keep the file's order among siblings.
    Write("scenes/Order.scene.json", R"({"format":"busdefense-scene/1","objects":[{"id":1,"name":"C1","parent":3},
        {"id":2,"name":"C2","parent":4},{"id":3,"name":"Q","parent":4},{"id":4,"name":"P"},{"id":5,"name":"C3","parent":4}]})");
    ASSERT_TRUE(engine.LoadSceneNow("Order"));
    Transform* p = GameObject::Find("P")->transform();
    // C1 comes first in the file but belongs to Q, so P has three children: ids 2, 3 and 5, in
    // that order.
    ASSERT_EQ(p->childCount(), 3);
    EXPECT_EQ(p->GetChild(0)->gameObject()->name, "C2");
    EXPECT_EQ(p->GetChild(1)->gameObject()->name, "Q");
    EXPECT_EQ(p->GetChild(2)->gameObject()->name, "C3");
    EXPECT_EQ(GameObject::Find("C1")->transform()->parent()->gameObject()->name, "Q");
    // A cycle far down the chain is still found.
    Write("scenes/Loop.scene.json", R"({"format":"busdefense-scene/1","objects":[{"id":1,"name":"A","parent":3},
        {"id":2,"name":"B","parent":1},{"id":3,"name":"C","parent":2},{"id":4,"name":"D","parent":3}]})");
    LogCapture capture;
    // A hangs from C, C from B and B from A, so no root can be reached. D is outside the ring but
    // hangs from it.
    EXPECT_FALSE(engine.LoadSceneNow("Loop"));
    EXPECT_TRUE(capture.Contains(LogType::Error, "the hierarchy would contain a cycle"));
}

// The list goes by names alone: none of these scene files exist on disk, and loading the list does
// not mind. The size makes lookups or duplicate checks that scan the whole list show up as a slow
// test.
TEST_F(SceneFileTest, LongBuildListsAnswerEveryName) {
    std::string scenes;
    const int count = 100000;
    // The comma is part of the text put before each entry after the first, so the list has none at
    // its end.
    for (int i = 0; i < count; ++i) scenes += (i ? ",\"scenes/S" : "\"scenes/S") + std::to_string(i) + ".scene.json\"";
    // This name does not end in .scene.json, so Write leaves the fixture's own build list alone.
    Write("build.json", "{\"scenes\":[" + scenes + "]}");
    BuildList big;
    std::string error;
    ASSERT_TRUE(big.LoadFile("build.json", error)) << error;
    EXPECT_EQ(big.BuildIndexOf("S0"), 0);
    EXPECT_EQ(big.BuildIndexOf("S99999"), count - 1);
    EXPECT_EQ(big.NameAt(count - 1), "S99999");
    EXPECT_EQ(big.BuildIndexOf("S100000"), -1);
    // A scene's name is its file name without the folder, so both entries are called A. The error
    // counts from zero and points to the second one.
    Write("build.json", R"({"scenes":["scenes/A.scene.json","x/A.scene.json"]})");
    EXPECT_FALSE(big.LoadFile("build.json", error));
    EXPECT_NE(error.find("scenes[1]: a second scene named \"A\""), std::string::npos) << error;
    EXPECT_EQ(big.BuildIndexOf("S5"), 5);  // a refused file leaves the list as it was
}

TEST_F(SceneFileTest, LinksInsideTheAssetsFolderCannotLeadOutOfIt) {
    // The name begins with the whole of the root's path, so a check that only compared leading
    // characters would take this folder for part of the root.
    fs::path outside = root.string() + "-outside";
    fs::create_directories(outside);
    std::ofstream(outside / "secret.asset.json")
        << R"({"format":"busdefense-asset/1","type":"Tests.Settings","volume":1})";
    // Two ways out are tried: a linked folder in the middle of a path, and a linked file at its
    // end.
    fs::create_directory_symlink(outside, root / "linked");
    fs::create_symlink(outside / "secret.asset.json", root / "Resources" / "Orvane" / "Secret.asset.json");
    Write("Resources/Orvane/Real.asset.json", R"({"format":"busdefense-asset/1","type":"Tests.Settings","volume":2})");
    fs::create_symlink(root / "Resources" / "Orvane" / "Real.asset.json",
                       root / "Resources" / "Orvane" / "Alias.asset.json");
    for (const char* bad : {"linked/secret.asset.json", "Resources/Orvane/Secret.asset.json"}) {
        std::string error;
        EXPECT_EQ(AssetRegistry::TryLoad(bad, error), nullptr) << bad;
        EXPECT_NE(error.find("leads out of the assets folder"), std::string::npos) << error;
    }
    std::string error;
    auto* alias = dynamic_cast<fixtures::Settings*>(AssetRegistry::TryLoad("Resources/Orvane/Alias.asset.json", error));
    ASSERT_NE(alias, nullptr) << error;  // a link that stays inside is fine
    // The volume tells the files apart: 2 is the one inside the root, 1 the one outside.
    EXPECT_EQ(alias->volume, 2);
    // It lies beside the root, so TearDown would not remove it.
    fs::remove_all(outside);
}

TEST_F(SceneFileTest, AssetPathsCannotLeaveTheAssetsFolder) {
    // The third path goes into a, back out, and then one level above the root, so the steps have
    // to be added up rather than only the start looked at. The empty path and the backslash are
    // refused too, and each refusal must give a reason.
    for (const char* bad : {"../x.asset.json", "/etc/passwd", "a/../../b", "", "a\\b"}) {
        fs::path out;
        std::string error;
        EXPECT_FALSE(AssetRegistry::Resolve(bad, out, error)) << bad;
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
