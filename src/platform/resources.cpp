/*
 * Resolves a path to a picture in a fixed order: the stored pictures, then a registered drawing,
 * then the loader. Whatever comes out is stored under the path, so the drawer or loader runs once
 * until the path is registered again.
 */
#include "platform/resources.h"

#include <algorithm>
#include <memory>

namespace Platform {
namespace {

PicturePtr BlankPicture(const std::string& name, const Drawing& drawing) {
  auto picture = std::make_shared<Picture>();
  picture->name = name;
  picture->width = std::max(drawing.width, 0);
  picture->height = std::max(drawing.height, 0);
  // Zero alpha makes it transparent; negative sizes were clamped to 0 and give an empty buffer.
  picture->rgba.assign(size_t(picture->width) * size_t(picture->height) * 4, 0);
  return picture;
}

}  // namespace

void Resources::RegisterPicture(const std::string& path, PicturePtr picture) {
  _drawings.erase(path);
  _pictures[path] = std::move(picture);
}

void Resources::RegisterDrawing(const std::string& path, Drawing drawing) {
  // Drops the picture made from an earlier drawing, which LoadPicture would otherwise go on
  // returning.
  _pictures.erase(path);
  _drawings[path] = std::move(drawing);
}

void Resources::RegisterClip(const std::string& path, AudioClipPtr clip) {
  _clips[path] = std::move(clip);
}

PicturePtr Resources::LoadPicture(const std::string& path) {
  if (auto it = _pictures.find(path); it != _pictures.end()) return it->second;
  PicturePtr loaded;
  if (auto it = _drawings.find(path); it != _drawings.end()) {
    loaded = _drawer ? _drawer(path, it->second) : BlankPicture(path, it->second);
  } else if (_loader) {
    loaded = _loader(path);
  }
  // A null answer is stored too, so a loader set later is not asked for this path.
  _pictures[path] = loaded;
  return loaded;
}

AudioClipPtr Resources::LoadClip(const std::string& path) const {
  auto it = _clips.find(path);
  return it == _clips.end() ? nullptr : it->second;
}

}  // namespace Platform
