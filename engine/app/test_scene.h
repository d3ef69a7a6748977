#pragma once
// The visual test scene (`--scene test`): lit spheres and boxes on a checkered floor under the
// day sky with fog, a sparkle emitter and a turning toy, and a UI panel with an image, a button
// and Chinese text. Screenshots of it check the renderer end to end.
//
// Needs the UI system (for the panel) and is drawn by the render system; node names the tests
// look up: "Main Camera", "Sun", "Floor", "Ball", "Canvas/Panel", "Canvas/Panel/Title",
// "Canvas/Panel/Coin", "Canvas/Panel/StartButton".
namespace engine {

class Scene;

void buildTestScene(Scene& scene);

}  // namespace engine
