/*
 * Builds the visible dressing of a piece as JSON nodes: small helpers make a renderer, wrap it in
 * a node and add sizes, and the public functions combine them into props, posts, buoys and the
 * finish. Nothing here draws random numbers or keeps state, so the same arguments give the same
 * nodes. Positions inside a prop are relative to its own node, which the caller's point places in
 * the piece. Only the finish adds a collider; the rest is for show.
 */
#include "tools/watergen/water_scenery.h"

namespace watergen {

using engine::Vec3;
using levelgen::addChild;
using levelgen::addComponent;
using levelgen::node;
using levelgen::vec;

namespace {

// Gives only shape and colour; the caller adds the size fields that suit the shape.
Json mesh(const std::string& shape, const std::string& colour) {
    return Json{{"type", "MeshRenderer"}, {"mesh", shape}, {"colour", colour}};
}

// The renderer is the node's first component, and callers reach back to it as components[0] to add
// a glow, so nothing may be added ahead of it.
Json part(const std::string& name, Vec3 at, Json renderer, Vec3 euler = Vec3{0}) {
    Json n = node(name, at, euler);
    addComponent(n, std::move(renderer));
    return n;
}

// The given fields are laid over the type, so a caller lists only what its effect needs.
Json particles(Json fields) {
    Json p{{"type", "ParticleSystem"}};
    p.update(fields);
    return p;
}

// The mound every island prop stands on: one mesh for all of them, flattened by its scale.
Json mound(const std::string& colour) {
    Json m = mesh("sphere", colour);
    m["radius"] = 1.6;
    // Scaled, the sphere is 2.24 in radius and 0.96 in half height. Centred 0.7 down, its top is
    // 0.26 above the foot, which buries the base of whatever stands on it.
    Json n = part("Mound", Vec3{0, -0.7f, 0}, m);
    n["scale"] = vec(Vec3{1.4f, 0.6f, 1.4f});
    return n;
}

Json palm(const WaterTheme& theme, const std::string& name, Vec3 foot, float lean, float height) {
    // One number gives both the tilt and the turn: a lean of 10 tilts by 10 degrees and turns by
    // 70, so palms do not all face alike. The mound is a child and tilts along.
    Json p = node(name, foot, Vec3{0, lean * 7, lean});
    addChild(p, mound(theme.colour("sand")));
    Json trunk = mesh("cylinder", theme.colour("trunk"));
    trunk["radius"] = 0.18;
    trunk["height"] = height;
    addChild(p, part("Trunk", Vec3{0, height * 0.5f, 0}, trunk));
    for (int i = 0; i < 5; ++i) {
        Json leaf = mesh("cube", theme.colour("palm"));
        leaf["size"] = vec(Vec3{0.5f, 0.08f, 2.4f});
        leaf["castShadows"] = true;
        // Five leaves 72 degrees apart make a full circle. Each is centred on the trunk's top, so
        // it reaches 1.2 out on both sides of it.
        addChild(p, part("Leaf" + std::to_string(i), Vec3{0, height, 0}, leaf,
                         Vec3{18, static_cast<float>(i) * 72.0f, 0}));
    }
    Json nut = mesh("sphere", "#7A5230");
    nut["radius"] = 0.2;
    addChild(p, part("Coconut", Vec3{0.15f, height - 0.25f, 0.1f}, nut));
    return p;
}

// A cube, sphere or cylinder part `size` across (cube sides; sphere or cylinder diameter, height,
// diameter). The renderer draws every size of one shape as one mesh, so the coral, lamps and
// cargo of a piece add no meshes of their own. Round ones take `segments` of the full 32 (16 or 8,
// with half as many rings): a detail the renderer itself gives round parts further off, so they
// share its meshes.
Json shape(const std::string& name, const std::string& kind, const std::string& colour, Vec3 at, Vec3 size,
           Vec3 euler = Vec3{0}, int segments = 16) {
    Json renderer = mesh(kind, colour);
    if (kind == "cube") {
        renderer["size"] = vec(size);
    } else {
        // Round shapes take their radius from size.x alone and never read size.z, so an uneven one
        // needs a scale on its node, as the brain coral has.
        renderer["radius"] = size.x * 0.5f;
        renderer["segments"] = segments;
        if (kind == "cylinder") renderer["height"] = size.y;
        if (kind == "sphere") renderer["rings"] = segments / 2;
    }
    return part(name, at, std::move(renderer), euler);
}

// Three branches tipped with soft-glowing knobs and a brain coral on a rock, scaled as a whole
// to `height`.
Json coral(const WaterTheme& theme, const std::string& name, Vec3 foot, float lean, float height) {
    Json c = node(name, foot, Vec3{0, lean * 7, 0});
    // The parts are laid out for a height of 5, so heights of 4 and 6 give scales of 0.8 and 1.2,
    // mound included. The lean only turns the cluster and does not tilt it.
    c["scale"] = height / 5;
    addChild(c, mound(theme.colour("rock")));
    const std::string colours[] = {theme.colour("coral"), theme.colour("coralPink"),
                                   theme.colour("coralPurple")};
    const float lengths[] = {3.2f, 2.4f, 1.7f};
    for (int i = 0; i < 3; ++i) {
        // The shorter a branch, the further it tips outwards: 14, 23 and 32 degrees.
        const float tilt = 14.0f + 9.0f * static_cast<float>(i);
        Json branch = node("Branch" + std::to_string(i), Vec3{0, 0.1f, 0},
                           Vec3{tilt, static_cast<float>(i) * 125.0f + lean * 3, 0});
        // A negative lean starts one colour further on, so clusters on opposite sides of an island
        // differ: coral, pink, purple on one, and pink, purple, coral on the other.
        const std::string& colour = colours[(i + (lean < 0 ? 1 : 0)) % 3];
        addChild(branch, shape("Stem", "cylinder", colour, Vec3{0, lengths[i] * 0.5f, 0},
                               Vec3{0.44f, lengths[i], 0.44f}, Vec3{0}, 8));
        Json tip = shape("Tip", "sphere", colour, Vec3{0, lengths[i], 0}, Vec3{0.68f}, Vec3{0}, 8);
        // Two hex digits are appended, so the theme's colour has to be in the six-digit form
        // without digits of its own there.
        tip["components"][0]["emission"] = colour + "30";
        addChild(branch, std::move(tip));
        addChild(c, std::move(branch));
    }
    Json brain = shape("Brain", "sphere", theme.colour("coralYellow"), Vec3{1.0f, 0.15f, 0.5f}, Vec3{1.4f});
    brain["scale"] = vec(Vec3{1, 0.7f, 1});
    addChild(c, std::move(brain));
    return c;
}

// A lamp post on a stone mound with its warm light, crates stacked at its foot and a barrel.
Json harbourLamp(const WaterTheme& theme, const std::string& name, Vec3 foot, float lean, float height) {
    Json h = node(name, foot, Vec3{0, lean * 7, 0});
    h["scale"] = height / 5;
    addChild(h, mound(theme.colour("rock")));
    const std::string& post = theme.colour("post");
    // The pieces stack without gaps: the pole ends at 4.2, the lamp fills 4.2 to 4.8 and the cap
    // 4.8 to 4.94. Changing one height means moving those above it.
    addChild(h, shape("Pole", "cylinder", post, Vec3{0, 2.1f, 0}, Vec3{0.28f, 4.2f, 0.28f}));
    Json lamp = shape("Lamp", "cube", theme.colour("lamp"), Vec3{0, 4.5f, 0}, Vec3{0.5f, 0.6f, 0.5f});
    lamp["components"][0]["emission"] = theme.colour("lamp") + "D0";
    addChild(h, std::move(lamp));
    addChild(h, shape("Cap", "cylinder", post, Vec3{0, 4.87f, 0}, Vec3{0.8f, 0.14f, 0.8f}));
    const std::string& crate = theme.colour("crate");
    addChild(h, shape("Crate0", "cube", crate, Vec3{0.9f, 0.5f, 0.2f}, Vec3{0.9f}, Vec3{0, 12, 0}));
    // The upper crate rests on the lower one's top at 0.95, turned the other way so that the stack
    // looks uneven.
    addChild(h, shape("Crate1", "cube", crate, Vec3{0.8f, 1.4f, 0.15f}, Vec3{0.9f}, Vec3{0, -18, 0}));
    addChild(h, shape("Barrel", "cylinder", theme.colour("barrel"), Vec3{-0.85f, 0.5f, 0.45f},
                      Vec3{0.72f, 0.95f, 0.72f}));
    return h;
}

}  // namespace

// Any decor name other than the two tested here gets palms. The index only makes the name unique.
Json islandProp(const WaterTheme& theme, int index, Vec3 foot, float lean, float height) {
    const std::string n = std::to_string(index);
    if (theme.decor == "reef") return coral(theme, "Coral" + n, foot, lean, height);
    if (theme.decor == "harbour") return harbourLamp(theme, "Lamp" + n, foot, lean, height);
    return palm(theme, "Palm" + n, foot, lean, height);
}

Json shoal(const WaterTheme& theme, const std::string& name, Vec3 centre, engine::Vec2 size) {
    Json disc = mesh("cylinder", theme.colour("shoal"));
    // A diameter of 1 lets the scale be the size itself: an island 10 by 14 asks for 17 by 21 and
    // gets an oval of just that, from the same mesh as the others.
    disc["radius"] = 0.5;
    disc["height"] = 0.2;
    disc["specular"] = 0.05;
    disc["castShadows"] = false;
    Json n = part(name, centre, disc);
    n["scale"] = vec(Vec3{size.x, 1, size.y});
    return n;
}

Json post(const WaterTheme& theme, const std::string& name, Vec3 top, float seaY) {
    // The post ends 1.5 under the surface, so its foot is out of sight. With the top at -0.3 and
    // the sea at -3 it is 4.2 high and centred at -2.4, reaching down to -4.5.
    const float height = top.y - seaY + 1.5f;
    Json r = mesh("cylinder", theme.colour("post"));
    r["radius"] = 0.14;
    r["height"] = height;
    return part(name, Vec3{top.x, top.y - height * 0.5f, top.z}, r);
}

Json buoy(const WaterTheme& theme, const std::string& name, Vec3 at) {
    Json b = node(name, at);
    Json body = mesh("sphere", theme.colour("buoy"));
    body["radius"] = 0.35;
    body["specular"] = 0.6;
    addChild(b, part("Body", Vec3{0}, body));
    Json band = mesh("torus", "#FFFFFF");
    // The outer radius is 0.33 + 0.07 = 0.4, so the band stands out 0.05 from the body's 0.35.
    band["majorRadius"] = 0.33;
    band["minorRadius"] = 0.07;
    addChild(b, part("Band", Vec3{0, 0.05f, 0}, band));
    return b;
}

// Children are added in the order the header lists, so one inserted before the end would shift the
// numbers of those after it.
Json finish(const WaterTheme& theme, Vec3 at) {
    Json win = node("GameWin", at);

    Json beacon = node("Beacon", Vec3{0});
    Json ring = mesh("torus", "#FFC93C");
    ring["majorRadius"] = 2.2;
    ring["minorRadius"] = 0.16;
    ring["emission"] = "#FFC93CAA";
    // The arch, the sparkle and BallWin share the height 2.4, so the ball's point is at the ring's
    // centre; move them together.
    addChild(beacon, part("Arch", Vec3{0, 2.4f, 0}, ring, Vec3{0, 0, 0}));
    // At 18 a second and at most 1.6 seconds of life, about 29 sparkles exist at once, well within
    // the limit of 60.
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
    pad["secondColour"] = theme.colour("coral");
    pad["patternScale"] = 3;
    // Centred at half its thickness, the pad lies on the floor with its top at 0.08.
    addChild(win, part("Pad", Vec3{0, 0.04f, 0}, pad));

    // Lies to one side and back along the course, since the course runs towards +z.
    addChild(win, node("CameraPoint_Win", Vec3{5.5f, 4.0f, -7.5f}));
    addChild(win, node("BallWin", Vec3{0, 2.4f, 0}));

    Json cheer = node("Celebrate", Vec3{0});
    // Starts switched off, so the confetti, flag and glow stay hidden until the win turns this
    // node on.
    cheer["active"] = false;
    // With a rate of 0 and no looping, all confetti comes from the three bursts: 90 + 70 + 50 =
    // 210, which fits under the limit of 240.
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
    Json flag = mesh("cube", theme.colour("coral"));
    flag["size"] = vec(Vec3{0.05f, 1.0f, 1.6f});
    flag["emission"] = "#FF7A5940";
    Json pole = mesh("cylinder", "#FFFFFF");
    pole["radius"] = 0.07;
    pole["height"] = 5;
    addChild(cheer, part("FlagPole", Vec3{-3, 2.5f, 0}, pole));
    // The flag begins at z = 0.05, inside the pole's radius of 0.07, so no gap shows between them.
    addChild(cheer, part("Flag", Vec3{-3, 4.4f, 0.85f}, flag));
    Json glow = mesh("torus", "#7CF5FF");
    glow["majorRadius"] = 2.6;
    glow["minorRadius"] = 0.1;
    glow["emission"] = "#7CF5FFFF";
    addChild(cheer, part("Glow", Vec3{0, 0.15f, 0}, glow, Vec3{90, 0, 0}));
    addChild(win, std::move(cheer));

    Json trigger = node("Win", Vec3{0, 1, 0});
    trigger["tag"] = "Win";
    // The box spans 0.25 below the floor to 2.25 above it, so a ball rolling over the pad is well
    // inside. Its sides are 2.25 from the centre, just short of the pad's edge at 2.4.
    addComponent(trigger, levelgen::boxCollider(Vec3{4.5f, 2.5f, 4.5f}, true));
    addChild(win, std::move(trigger));
    return win;
}

}  // namespace watergen
