#pragma once
// The log-in scene as data: the log-in form (user name, password, remember toggle, log-in and
// register buttons), the registration form (user name, password, confirmation, create and
// back buttons), the error strip above the forms, the settings and exit buttons, and the
// settings and loading panels, with the buttons bound to the controller's handlers. Both
// password fields show their text masked. The header stays over the panels and takes presses
// while they are open: the loading panel stays up once the checks pass, and the header's exit
// and settings buttons are then the way on.
#include "platform/scene.h"
#include "platform/scene_registry.h"

namespace Corvanta::Tessellon::SceneData {

void BuildLoginScene(Platform::Scene& scene);

// Registers the log-in scene under its index.
void RegisterLoginScene(Platform::SceneRegistry& registry);

}  // namespace Corvanta::Tessellon::SceneData
