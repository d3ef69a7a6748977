#include "tools/watergen/water_scenery.h"

namespace watergen {

using engine::Vec3;
using levelgen::addChild;
using levelgen::addComponent;
using levelgen::node;
using levelgen::vec;

namespace {

Json mesh(const std::string& shape, const std::string& colour) {
    return Json{{"type", "MeshRenderer"}, {"mesh", shape}, {"colour", colour}};
}

Json part(const std::string& name, Vec3 at, Json renderer, Vec3 euler = Vec3{0}) {
    Json n = node(name, at, euler);
    addComponent(n, std::move(renderer));
    return n;
}

Json particles(Json fields) {
    Json p{{"type", "ParticleSystem"}};
    p.update(fields);
    return p;
}

}  // namespace

Json palm(const WaterDefinitions& defs, const std::string& name, Vec3 foot, float lean, float height) {
    Json p = node(name, foot, Vec3{0, lean * 7, lean});
    Json mound = mesh("sphere", defs.colour("sand"));
    mound["radius"] = 1.6;
    Json m = part("Mound", Vec3{0, -0.7f, 0}, mound);
    m["scale"] = vec(Vec3{1.4f, 0.6f, 1.4f});
    addChild(p, std::move(m));
    Json trunk = mesh("cylinder", defs.colour("trunk"));
    trunk["radius"] = 0.18;
    trunk["height"] = height;
    addChild(p, part("Trunk", Vec3{0, height * 0.5f, 0}, trunk));
    for (int i = 0; i < 5; ++i) {
        Json leaf = mesh("cube", defs.colour("palm"));
        leaf["size"] = vec(Vec3{0.5f, 0.08f, 2.4f});
        leaf["castShadows"] = true;
        addChild(p, part("Leaf" + std::to_string(i), Vec3{0, height, 0}, leaf,
                         Vec3{18, static_cast<float>(i) * 72.0f, 0}));
    }
    Json nut = mesh("sphere", "#7A5230");
    nut["radius"] = 0.2;
    addChild(p, part("Coconut", Vec3{0.15f, height - 0.25f, 0.1f}, nut));
    return p;
}

Json shoal(const WaterDefinitions& defs, const std::string& name, Vec3 centre, engine::Vec2 size) {
    Json disc = mesh("cylinder", defs.colour("shoal"));
    disc["radius"] = 0.5;
    disc["height"] = 0.2;
    disc["specular"] = 0.05;
    disc["castShadows"] = false;
    Json n = part(name, centre, disc);
    n["scale"] = vec(Vec3{size.x, 1, size.y});
    return n;
}

Json post(const WaterDefinitions& defs, const std::string& name, Vec3 top, float seaY) {
    const float height = top.y - seaY + 1.5f;
    Json r = mesh("cylinder", defs.colour("post"));
    r["radius"] = 0.14;
    r["height"] = height;
    return part(name, Vec3{top.x, top.y - height * 0.5f, top.z}, r);
}

Json buoy(const WaterDefinitions& defs, const std::string& name, Vec3 at) {
    Json b = node(name, at);
    Json body = mesh("sphere", defs.colour("buoy"));
    body["radius"] = 0.35;
    body["specular"] = 0.6;
    addChild(b, part("Body", Vec3{0}, body));
    Json band = mesh("torus", "#FFFFFF");
    band["majorRadius"] = 0.33;
    band["minorRadius"] = 0.07;
    addChild(b, part("Band", Vec3{0, 0.05f, 0}, band));
    return b;
}

Json finish(const WaterDefinitions& defs, Vec3 at) {
    Json win = node("GameWin", at);

    Json beacon = node("Beacon", Vec3{0});
    Json ring = mesh("torus", "#FFC93C");
    ring["majorRadius"] = 2.2;
    ring["minorRadius"] = 0.16;
    ring["emission"] = "#FFC93CAA";
    addChild(beacon, part("Arch", Vec3{0, 2.4f, 0}, ring, Vec3{0, 0, 0}));
    addChild(beacon, Json{{"name", "Sparkle"},
                          {"position", vec(Vec3{0, 2.4f, 0})},
                          {"components", Json::array({particles({{"rate", 18},
                                                                 {"lifetime", {0.8, 1.6}},
                                                                 {"speed", {0.3, 1.0}},
                                                                 {"size", {0.08, 0.18}},
                                                                 {"startColour", "#FFF3B0"},
                                                                 {"endColour", "#FFC93C00"},
                                                                 {"shape", "sphere"},
                                                                 {"radius", 2.0},
                                                                 {"additive", true},
                                                                 {"maxParticles", 60}})})}});
    addChild(win, std::move(beacon));

    Json pad = mesh("cylinder", "#FFFFFF");
    pad["radius"] = 2.4;
    pad["height"] = 0.08;
    pad["pattern"] = "checker";
    pad["secondColour"] = defs.colour("coral");
    pad["patternScale"] = 3;
    addChild(win, part("Pad", Vec3{0, 0.04f, 0}, pad));

    addChild(win, node("CameraPoint_Win", Vec3{5.5f, 4.0f, -7.5f}));
    addChild(win, node("BallWin", Vec3{0, 2.4f, 0}));

    Json cheer = node("Celebrate", Vec3{0});
    cheer["active"] = false;
    addChild(cheer, Json{{"name", "Confetti"},
                         {"position", vec(Vec3{0, 3.5f, 0})},
                         {"components", Json::array({particles({{"looping", false},
                                                                {"duration", 1.5},
                                                                {"rate", 0},
                                                                {"bursts", {{0, 90}, {0.5, 70}, {1.0, 50}}},
                                                                {"lifetime", {1.2, 2.4}},
                                                                {"speed", {5, 10}},
                                                                {"size", {0.12, 0.26}},
                                                                {"startColour", "#FF7A59"},
                                                                {"endColour", "#1FC7C100"},
                                                                {"shape", "hemisphere"},
                                                                {"radius", 1.5},
                                                                {"gravity", 0.6},
                                                                {"maxParticles", 240}})})}});
    Json flag = mesh("cube", defs.colour("coral"));
    flag["size"] = vec(Vec3{0.05f, 1.0f, 1.6f});
    flag["emission"] = "#FF7A5940";
    Json pole = mesh("cylinder", "#FFFFFF");
    pole["radius"] = 0.07;
    pole["height"] = 5;
    addChild(cheer, part("FlagPole", Vec3{-3, 2.5f, 0}, pole));
    addChild(cheer, part("Flag", Vec3{-3, 4.4f, 0.85f}, flag));
    Json glow = mesh("torus", "#7CF5FF");
    glow["majorRadius"] = 2.6;
    glow["minorRadius"] = 0.1;
    glow["emission"] = "#7CF5FFFF";
    addChild(cheer, part("Glow", Vec3{0, 0.15f, 0}, glow, Vec3{90, 0, 0}));
    addChild(win, std::move(cheer));

    Json trigger = node("Win", Vec3{0, 1, 0});
    trigger["tag"] = "Win";
    addComponent(trigger, levelgen::boxCollider(Vec3{4.5f, 2.5f, 4.5f}, true));
    addChild(win, std::move(trigger));
    return win;
}

}  // namespace watergen
