#include "engine/app/headless.h"

namespace engine {

int64_t runHeadless(Scene& scene, float dt, const HeadlessLimits& limits) {
    int64_t run = 0;
    for (;;) {
        if (limits.frames && run >= *limits.frames) break;
        // Whole frames up to the time asked: 3 s at 1/60 s is 180 frames.
        if (limits.seconds && scene.time().unscaledTime + dt * 0.5 > *limits.seconds) break;
        if (!limits.frames && !limits.seconds && !limits.until) break;
        scene.frame(dt);
        ++run;
        if (limits.until && limits.until()) break;
    }
    return run;
}

}  // namespace engine
