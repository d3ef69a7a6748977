#pragma once
// The sea of the water course: one transparent surface mesh centred under the camera whose
// vertices ride a few crossing swells. Rings of cells widen with the distance from the camera,
// so the mesh reaches the horizon with few vertices, and the swells fade out there, where the
// cells are too coarse to carry them; the lit shader's highlight on the moving normals makes
// the glints. The surface has no collider: the course's kill volume lies just under it. It is
// only rebuilt while frames are drawn. Each water sky box gives the sea its mood: the surface
// colour and transparency, and the colour of the deep seen through it (the sibling "Seabed").
#include <memory>
#include <string>

#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace engine {
struct MeshData;
}

namespace game {

class WaterSurface : public engine::Component {
public:
    // Height of the swells at a world point and time, and its surface normal.
    static float height(engine::Vec2 xz, float t);
    static engine::Vec3 normal(engine::Vec2 xz, float t);

    // Takes the mood of the sky box at `skyBoxPath` (its "sea" block); other sky boxes change
    // nothing.
    void showMood(const std::string& skyBoxPath);

    void onCreate() override;
    void onLateUpdate() override;

private:
    void rebuild(engine::Vec2 centre, float t);

    std::shared_ptr<engine::MeshData> grid_;
};

}  // namespace game
