/*
 * Sends an analytics event when the player ball enters a marker, chosen by looking up the marker's
 * node name in a fixed table. Progress and death markers have a table each, and a name missing
 * from its table sends nothing.
 */
#include "game/props/CourseMarkers.h"

#include <string>
#include <string_view>

#include "engine/scene/node.h"
#include "game/props/PropSupport.h"
#include "sdk/analytics/KxGameAnalytics.h"
#include "sdk/core/KxUtils.h"

namespace game {
namespace {

struct MarkerEvent {
    std::string_view node;
    const char* event;
};

constexpr MarkerEvent kProgressEvents[] = {
    {"Cube1", "到达位置1"}, {"Cube2", "到达位置2"}, {"Cube3", "到达位置3"},
    {"Cube4", "到达位置4"}, {"Cube5", "到达位置5"}, {"Cube6", "到达位置6"},
};

constexpr MarkerEvent kDeathEvents[] = {
    {"text1", "在转盘内掉落死亡"}, {"text2", "转盘顶部，移动板块前死亡"},
    {"text3", "移动模块中死亡"},   {"text4", "关卡后段死亡"},
    {"text5", "关卡前段死亡"},
};

// Taking the array by reference keeps its length, so added rows are searched without other
// changes. Names must match in full.
template <size_t N>
void ReportFor(const std::string& nodeName, const MarkerEvent (&table)[N]) {
    for (const MarkerEvent& e : table)
        if (nodeName == e.node) KxGameAnalytics::EventWithName(e.event);
}

}  // namespace

void TestEvent::onTriggerEnter(const engine::Contact& contact) {
    // The return comes before `Isbool` is cleared, so an entry while `openAd` is off does not use
    // up the marker's single report.
    if (!IsPlayerBall(contact) || !KxUtils::openAd || !Isbool) return;
    ReportFor(node().name(), kProgressEvents);
    Isbool = false;
}

void TextDie::onTriggerEnter(const engine::Contact& contact) {
    if (!IsPlayerBall(contact) || !KxUtils::openAd) return;
    ReportFor(node().name(), kDeathEvents);
}

}  // namespace game
