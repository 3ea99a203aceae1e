// Scenes own their game objects; SceneManager loads (from registered sources), unloads and
// switches them, with the loaded and unloaded notifications at the end of the frame.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class GameObject;
class Engine;

enum class LoadSceneMode { Single = 0, Additive = 1 };

class Scene {
public:
    const std::string& name() const noexcept { return name_; }
    const std::string& path() const noexcept { return path_; }
    int buildIndex() const noexcept { return buildIndex_; }
    int handle() const noexcept { return handle_; }
    bool isLoaded() const noexcept { return loaded_; }
    bool IsValid() const noexcept { return handle_ != 0; }
    bool isPersistent() const noexcept { return persistent_; }
    // The engine's store of loaded templates: never active, never updated, not searched.
    bool isTemplateStore() const noexcept { return templateStore_; }
    // True while the scene's objects are being destroyed because the scene itself goes away
    // (unloaded, replaced by a single-mode load, or torn down with the engine), so that their
    // OnDestroy can tell leaving a scene from being destroyed by the game.
    bool isUnloading() const noexcept { return unloading_; }

    std::vector<GameObject*> GetRootGameObjects() const;
    int rootCount() const noexcept { return static_cast<int>(roots_.size()) - rootHoles_; }
    // Every object of the scene, at any depth, in creation order.
    std::vector<GameObject*> GetAllGameObjects() const;
    int objectCount() const noexcept { return static_cast<int>(objects_.size()) - holes_; }

private:
    friend class Engine;
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;

    void AddObject(GameObject* go);
    void RemoveObject(GameObject* go);  // returns the owning pointer to the engine's graveyard
    void AddRoot(GameObject* go, int index = -1);
    void RemoveRoot(GameObject* go);

    std::string name_;
    std::string path_;
    int buildIndex_ = -1;
    int handle_ = 0;
    bool loaded_ = false;
    bool persistent_ = false;
    bool templateStore_ = false;
    bool unloading_ = false;
    void Compact();

    std::vector<ObjectPtr<GameObject>> objects_;  // holes (none) until the end of the frame
    int holes_ = 0;
    // Root objects in order; removals leave holes (none) until the end of the frame, so that
    // destroying many roots in one frame stays linear.
    std::vector<GameObject*> roots_;
    int rootHoles_ = 0;
    void CompactRoots();
};

// Where named scenes come from. The in-memory builders registered with SceneManager are one
// source; the build list of scene files is another.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    virtual bool Has(std::string_view name) const = 0;
    virtual int BuildIndexOf(std::string_view name) const = 0;  // -1 when not in the build
    virtual std::string NameAt(int buildIndex) const = 0;  // "" when out of range
    virtual std::string PathOf(std::string_view name) const { return std::string(name); }
    // Fills the scene; false with a message on failure (the engine then discards the scene).
    virtual bool Build(std::string_view name, Scene& scene, std::string& error) = 0;
};

class SceneManager {
public:
    static Scene* CreateScene(std::string_view name);
    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    static Scene* GetSceneByName(std::string_view name);
    static Scene* GetSceneByBuildIndex(int buildIndex);
    static int sceneCount();  // loaded scenes, without the persistent one
    static Scene* GetSceneAt(int index);
    static int sceneCountInBuildSettings();

    // Takes effect at the end of the frame. Unknown names are refused with an error.
    static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);

    // In-memory scenes (tests, generated levels): looked up after the main source.
    static void RegisterScene(std::string_view name, std::function<void(Scene&)> builder);
    static void SetSource(std::shared_ptr<SceneSource> source);
    static SceneSource* Source();

    static Event<Scene*, LoadSceneMode>& sceneLoaded();
    static Event<Scene*>& sceneUnloaded();
    static Event<Scene*, Scene*>& activeSceneChanged();
};

}  // namespace engine
