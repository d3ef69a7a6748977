// A closed-ad build of the screens compiles the framework again on its own SDK and cannot link the
// level controllers: its course roots are empty stand-ins.
#include <fstream>
#include <string>

#include "tests/game/ui/ui_flow.h"

namespace uitest {

void prepareCourses(const std::filesystem::path& assets) {
    for (const char* root : {"GameRoot", "GameRoot_Water"})
        std::ofstream(assets / (std::string(root) + ".json")) << R"({"name": ")" << root << R"("})";
}

}  // namespace uitest
