/*
 * Keeps scene names and builders in a map keyed by index, refusing empty builders on entry and
 * throwing on lookups of unknown indexes.
 */
#include "platform/scene_registry.h"

#include <stdexcept>
#include <string>

namespace Platform {

void SceneRegistry::Register(int index, std::string name, SceneBuilder builder) {
  // An empty std::function would otherwise fail only when called, far from the faulty
  // registration.
  if (!builder)
    throw std::invalid_argument("builder: scene " + std::to_string(index) + " needs one");
  // Registering an index again overwrites its entry, changing what earlier returned references
  // see.
  _scenes[index] = {std::move(name), std::move(builder)};
}

const SceneBuilder& SceneRegistry::Builder(int index) const {
  auto it = _scenes.find(index);
  if (it == _scenes.end())
    throw std::out_of_range("index: no scene is registered as " + std::to_string(index));
  return it->second.builder;
}

const std::string& SceneRegistry::Name(int index) const {
  auto it = _scenes.find(index);
  if (it == _scenes.end())
    throw std::out_of_range("index: no scene is registered as " + std::to_string(index));
  return it->second.name;
}

}  // namespace Platform
