// The privacy agreement panel against a real image server: pages downloaded in order into the
// scroll view whatever order they arrive in, the consent stored and the close handlers run once,
// the exit on the second refusal, the consent kept across a restart, the screen-dependent layout,
// the company lines, and failed pages that leave the panel usable.
#include <stb_image.h>

#include <numeric>

#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "sdk/core/KXLocalStorage.h"
#include "sdk/core/KxConstant.h"
#include "sdk/core/PrivacyPanel.h"
#include "tests/sdk/privacy/privacy_test_support.h"

namespace {

using privacytest::ImageServer;

// Pixel height of a page the build drew.
int pageHeight(const std::string& name) {
    // Reads the file that the image server sends, so the expected height follows the drawn pages
    // rather than a fixed number.
    const std::string bytes = ImageServer::page(name);
    int width = 0, height = 0, channels = 0;
    // Parses just the image header, without decoding pixels. If the bytes are no readable image,
    // the height stays 0 and the comparison with the texture fails.
    stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                          &width, &height, &channels);
    return height;
}

// Adds lookups for the panel to the shared privacy fixture. They search the scene anew on each
// call, because closing the panel removes its node and a kept pointer would dangle.
class PrivacyPanelTest : public privacytest::PrivacyTest {
protected:
    // Null when no panel is open, which the tests use as the sign that it was closed.
    PrivacyPanel* panel() {
        engine::Node* node = panelNode();
        return node != nullptr ? node->getComponent<PrivacyPanel>() : nullptr;
    }
    engine::Node* content() { return panelNode("ContentPanel/ContentScoView/Viewport/Content"); }
    // Opens the panel as the game does at start and waits for its first frame.
    void openAtStart() {
        // False asks for consent and opens on MainPanel; true, used further down, opens straight
        // on the agreement's content.
        KxUtils::showPrivacyPanel(false);
        frames(2);
        ASSERT_NE(panel(), nullptr) << logs.text();
    }
    // The loading text is removed once the last page is in, so its absence marks completion. The
    // panel is checked first, since a closed panel has no loading text either.
    bool allPagesIn() { return panel() != nullptr && panelNode("ContentPanel/LoadingText") == nullptr; }
};

TEST_F(PrivacyPanelTest, PagesLandInOrderAndTheirHeightsAreSummed) {
    // The server holds p_1 back for 300 ms while the other six go out at once, so a column filled
    // in order of arrival would end with page 1.
    setImageServer("slow-1");  // the first page arrives last
    start("{}");
    openAtStart();
    EXPECT_TRUE(shown("MainPanel"));
    EXPECT_FALSE(shown("ContentPanel"));
    click("UIPanel/PrivacyPanel(Clone)/MainPanel/linkDesc");
    EXPECT_FALSE(shown("MainPanel"));
    EXPECT_TRUE(shown("ContentPanel/LoadingText"));
    ASSERT_TRUE(runUntil([this] { return allPagesIn(); })) << logs.text();

    engine::Node* column = content();
    ASSERT_NE(column, nullptr);
    ASSERT_EQ(column->childCount(), 7u + 3u) << "seven pages, then the company lines, the buttons, the end";
    float summed = 0;
    // Starts above any real position, so the first page passes the comparison below.
    float previousTop = 1e9f;
    for (int n = 1; n <= 7; ++n) {
        SCOPED_TRACE(n);
        engine::Node* child = column->child(n - 1);
        EXPECT_EQ(child->name(), "ChildNode");
        EXPECT_TRUE(child->activeSelf());
        const auto* image = child->getComponent<engine::ui::RawImage>();
        ASSERT_TRUE(image && image->texture());
        // The texture's own height identifies the page, since the nodes all share the name
        // ChildNode.
        EXPECT_EQ(image->texture()->height(), pageHeight("p_" + std::to_string(n))) << "page n is child n";
        // Pages are laid out at 1.5 times their pixel height: one of 1000 pixels would take 1500
        // units.
        EXPECT_FLOAT_EQ(engine::ui::rectSize(*child).y, image->texture()->height() * 1.5f);
        EXPECT_LT(child->localPosition().y, previousTop) << "each page below the one before";
        previousTop = child->localPosition().y;
        summed += image->texture()->height() * 1.5f;
    }
    EXPECT_EQ(column->child(7)->name(), "SubjectView");
    EXPECT_EQ(column->child(8)->name(), "BtnView");
    EXPECT_EQ(column->child(9)->name(), "lastObjBu");
    EXPECT_FLOAT_EQ(panel()->scrollViewHeight, summed);
    // The column is 850 units taller than its pages, while scrollViewHeight above counts the pages
    // alone.
    EXPECT_FLOAT_EQ(engine::ui::rectSize(*column).y, summed + 850);
    EXPECT_EQ(panel()->imageLoadedCount, 7);
}

TEST_F(PrivacyPanelTest, AgreeingStoresTheConsentAndRunsTheCloseHandlersOnceInOrder) {
    start("{}");
    std::vector<int> ran;
    KxUtils::registerPrivacyPanelCloseEvent([&] { ran.push_back(1); });
    KxUtils::registerPrivacyPanelCloseEvent([&] { ran.push_back(2); });
    openAtStart();
    EXPECT_TRUE(ran.empty());
    click("UIPanel/PrivacyPanel(Clone)/MainPanel/BtnOK");
    EXPECT_EQ(panel(), nullptr);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    // Emitting the event by hand would run the handlers a second time if closing the panel had
    // left them registered.
    KxUtils::emitPrivacyEvent();
    EXPECT_EQ(ran, (std::vector<int>{1, 2})) << "the handlers are gone once run";
    EXPECT_TRUE(logs.contains("[KxCommon]:PrivacyPanel btnName >>>BtnOK"));
    EXPECT_TRUE(logs.contains("[KxCommon]:隐私弹窗关闭！ "));

    // A restart on the same settings file: the consent is there, and nothing is asked again.
    start("{}");
    // The default -1 is also what an absent key returns, so 1 can only have been read back from
    // the settings file.
    EXPECT_EQ(KXLocalStorage::getIntItem(KxConstant::ST_KEY_PRIVACY_PANEL, -1), 1);
    bool ranAtOnce = false;
    // With consent already stored there is no closing to wait for, so the handler runs inside the
    // registration call.
    KxUtils::registerPrivacyPanelCloseEvent([&] { ranAtOnce = true; });
    EXPECT_TRUE(ranAtOnce);
    bool notified = false;
    KxUtils::registerPrivacyPanelCloseEvent([&] { notified = true; });
    KxUtils::showPrivacyPanel(false);
    frames(2);
    EXPECT_EQ(panel(), nullptr) << "not shown again";
    EXPECT_TRUE(logs.contains("[KxCommon]:[showPrivacyPanel] #privacyIsOk=1"));

    // The widget still opens the agreement to read, straight on its content.
    KxUtils::showPrivacyPanel(true);
    frames(2);
    ASSERT_NE(panel(), nullptr);
    EXPECT_FALSE(shown("MainPanel"));
    EXPECT_TRUE(shown("ContentPanel"));
    ASSERT_TRUE(runUntil([this] { return allPagesIn(); })) << logs.text();
    EXPECT_EQ(content()->find("BtnView"), nullptr) << "no consent buttons when opened from the widget";
    // The same button leads back to MainPanel when the panel was opened to ask for consent; opened
    // from the widget, there is no question to return to.
    click("UIPanel/PrivacyPanel(Clone)/ContentPanel/BtnCloseContent");
    EXPECT_EQ(panel(), nullptr) << "closing the content closes the panel";
}

TEST_F(PrivacyPanelTest, TheSecondRefusalExitsTheGame) {
    start("{}");
    openAtStart();
    // The first refusal only swaps MainPanel for CheckPanel; the exit is logged after the refusal
    // there.
    click("UIPanel/PrivacyPanel(Clone)/MainPanel/BtnCancel");
    EXPECT_FALSE(shown("MainPanel"));
    EXPECT_TRUE(shown("CheckPanel"));
    EXPECT_FALSE(logs.contains("调用退出游戏功能"));
    click("UIPanel/PrivacyPanel(Clone)/CheckPanel/BtnCancel");
    EXPECT_TRUE(logs.contains("[KxCommon]:调用退出游戏功能")) << logs.text();
    // Reads the default back, so refusing twice leaves the key unset and the next start would ask
    // again.
    EXPECT_EQ(KXLocalStorage::getIntItem(KxConstant::ST_KEY_PRIVACY_PANEL, -1), -1) << "no consent stored";
}

struct ScreenCase {
    const char* name;
    engine::Vec2 screen;
    float ratio;
    std::vector<std::string> pages;
};

TEST_F(PrivacyPanelTest, TheScreenChoosesThePagesAndTheScaleOfTheDialogs) {
    // The expected ratios are 720 / 1080 + 0.2 = 0.8667 for the narrow portrait, 1440 / 1080 =
    // 1.3333 for the wide one and 0.75 for landscape, which also has its own set of four pages.
    const ScreenCase cases[] = {
        {"narrow portrait",
         {720, 1280},
         720.0f / 1080 + 0.2f,
         {"p_1", "p_2", "p_3", "p_4", "p_5", "p_6", "p_7"}},
        {"wide portrait", {1440, 2560}, 1440.0f / 1080, {"p_1", "p_2", "p_3", "p_4", "p_5", "p_6", "p_7"}},
        {"landscape", {1920, 1080}, 0.75f, {"h_1", "h_2", "h_3", "h_4"}},
    };
    // The server lives as long as the fixture and its list of requests grows over the cases: 7
    // entries after the first, 14 after the second, 18 after the third. This count marks where the
    // current case begins.
    size_t seen = 0;
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.name);
        start("{}", c.screen);
        // Opening on the content makes the panel request its pages without a click.
        KxUtils::showPrivacyPanel(true);
        frames(2);
        ASSERT_NE(panel(), nullptr);
        EXPECT_NEAR(panel()->ratio, c.ratio, 1e-4);
        EXPECT_NEAR(panelNode("MainPanel")->localScale().x, c.ratio, 1e-4);
        EXPECT_NEAR(panelNode("CheckPanel")->localScale().x, c.ratio, 1e-4);
        ASSERT_TRUE(runUntil([this] { return allPagesIn(); })) << logs.text();
        std::vector<std::string> requested = server.requested();
        requested.erase(requested.begin(), requested.begin() + static_cast<std::ptrdiff_t>(seen));
        seen += requested.size();
        // The pages are requested at once and served by several workers, so the order in which
        // they were recorded is not fixed.
        std::sort(requested.begin(), requested.end());
        EXPECT_EQ(requested, c.pages);
    }
}

struct CompanyCase {
    const char* name;
    const char* section;
    const char* subject;
    const char* email;
};

TEST_F(PrivacyPanelTest, TheCompanyLinesComeFromTheConfigurationOrTheDeployment) {
    ::setenv("ALTRIX_COMPANY_SUBJECT", "海风互动有限公司", 1);
    ::setenv("ALTRIX_COMPANY_CONTACT", "help@haifeng.example", 1);
    const CompanyCase cases[] = {
        {"deployment", "{}", "海风互动有限公司", "联系邮箱：help@haifeng.example"},
        {"configuration", R"({"company": {"subject": "某公司", "contact": "kefu@mou.example"}})",
         "某公司 生效时间: 2021/11/1", "kefu@mou.example"},
    };
    for (const CompanyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops settings read in the previous round, so the environment variables set above are
        // read again; start does not do this itself.
        KxDeploymentSettings::reset();
        start(c.section);
        openAtStart();
        EXPECT_EQ(textOf(panelNode("ContentPanel/SubjectView/subject")), c.subject);
        EXPECT_EQ(textOf(panelNode("ContentPanel/SubjectView/email")), c.email);
    }
    // The log is kept across both cases, so one check after the loop can cover a line from the
    // configuration case and the next a line from the deployment case.
    EXPECT_TRUE(logs.contains("[KxCommon]:subject subject某公司"));
    EXPECT_TRUE(logs.contains("[KxCommon]:KxUtils.checkConfigHashKey(company) == false"));
    ::unsetenv("ALTRIX_COMPANY_SUBJECT");
    ::unsetenv("ALTRIX_COMPANY_CONTACT");
}

struct FailureCase {
    const char* name;
    // First path segment of the server's address: the word selects the failure and the digit the
    // page, so "missing-3" answers 404 for p_3 and serves the rest.
    const char* mode;
    const char* page;   // the page that fails
    const char* error;  // in the log line of the failed page
};

TEST_F(PrivacyPanelTest, AFailedPageIsShownAndLoggedAndThePanelStaysUsable) {
    const FailureCase cases[] = {
        {"not an image", "notimage-3", "p_3", "#erro:回复不是图片"},
        {"missing", "missing-3", "p_3", "#erro:HTTP 404"},
        // The last page, so that the test server's workers serve the others first.
        {"stalled", "stall-7", "p_7", "#erro:Operation timed out"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to come before start and the opening of the panel, so that the pages are requested
        // from the address with this mode.
        setImageServer(c.mode);
        start("{}");
        // Four seconds is below the ten that runUntil waits, so the stalled page fails within the
        // test; the server itself would hold it for a minute.
        KxPrivacyImages::timeouts = {std::chrono::seconds(4), std::chrono::seconds(4)};
        openAtStart();
        click("UIPanel/PrivacyPanel(Clone)/MainPanel/linkDesc");
        // Rebuilt in full because the log line is matched with its address, which proves that the
        // intended page failed and not another.
        const std::string failedUrl =
            server.baseUrl(c.mode) + "file/privacy/kyx/privacyImg/" + c.page + ".png";
        ASSERT_TRUE(runUntil([&] { return logs.contains("LoadImage #url=" + failedUrl + " " + c.error); }))
            << logs.text();
        EXPECT_EQ(textOf(panelNode("ContentPanel/LoadingText")), PrivacyPanel::LoadFailedText);
        if (std::string(c.mode) != "stall-7") {
            // Seven pages less the failed one: a failure is not counted as loaded and does not
            // stop the others.
            ASSERT_TRUE(runUntil([this] { return panel()->imageLoadedCount == 6; }))
                << "the other pages still load";
        }
        EXPECT_FALSE(content()->find("ChildNode")->activeSelf()) << "the column waits for every page";

        click("UIPanel/PrivacyPanel(Clone)/ContentPanel/BtnCloseContent");
        EXPECT_TRUE(shown("MainPanel")) << "back to the question";
        click("UIPanel/PrivacyPanel(Clone)/MainPanel/BtnOK");
        EXPECT_EQ(panel(), nullptr);
        EXPECT_EQ(KXLocalStorage::getIntItem(KxConstant::ST_KEY_PRIVACY_PANEL, -1), 1)
            << "consent can be given";
        // The cases share one settings file. Without putting the value back, the next start would
        // find the consent given and openAtStart would get no panel.
        KXLocalStorage::setIntItem(KxConstant::ST_KEY_PRIVACY_PANEL, -1);
    }
}

TEST_F(PrivacyPanelTest, AStalledServerHoldsNoFrame) {
    setImageServer("stall-1");
    start("{}");
    openAtStart();
    click("UIPanel/PrivacyPanel(Clone)/MainPanel/linkDesc");
    // Reaching six while page 1 is held shows that the downloads do not wait for each other.
    ASSERT_TRUE(runUntil([this] { return panel()->imageLoadedCount == 6; })) << logs.text();
    // Page 1 is still on its way: the buttons answer meanwhile.
    EXPECT_EQ(textOf(panelNode("ContentPanel/LoadingText")), "协议加载中…");
    click("UIPanel/PrivacyPanel(Clone)/ContentPanel/BtnCloseContent");
    EXPECT_TRUE(shown("MainPanel"));
    click("UIPanel/PrivacyPanel(Clone)/MainPanel/BtnCancel");
    EXPECT_TRUE(shown("CheckPanel"));
}

}  // namespace
