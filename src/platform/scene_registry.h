#pragma once
// The scenes of the game, registered by index with a builder that creates their objects.
#include <functional>
#include <map>
#include <string>

namespace Platform {

class Scene;

// Creates the objects of one scene below the root of `scene`. Components added here are
// created (OnCreate) after the builder returns, so it can set their fields first.
using SceneBuilder = std::function<void(Scene& scene)>;

class SceneRegistry {
 public:
  // Registers or replaces the builder of scene `index`.
  void Register(int index, std::string name, SceneBuilder builder);
  bool Contains(int index) const { return _scenes.contains(index); }
  // Raises std::out_of_range naming the index when it is not registered.
  const SceneBuilder& Builder(int index) const;
  const std::string& Name(int index) const;

 private:
  struct Entry {
    std::string name;
    SceneBuilder builder;
  };
  std::map<int, Entry> _scenes;
};

}  // namespace Platform
