#pragma once
// Shared by the privacy test programs: a scene with input, UI, HTTP and stored settings on a real
// SQLite file, the SDK launched in the editor, and a real image server on 127.0.0.1 that serves the
// agreement pages the build drew, with ways to fail: a reply that is not an image, a 404, a page
// held back for a while or never answered.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/input/script.h"
#include "engine/net/http_service.h"
#include "engine/scene/node.h"
#include "engine/scene/registry.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene.h"
#include "engine/storage/stored_settings.h"
#include "engine/ui/canvas.h"
#include "engine/ui/register.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "sdk/core/KxDeploymentSettings.h"
#include "sdk/core/KxPrivacyImages.h"
#include "sdk/core/KxSdk.h"
#include "sdk/core/KxToolDebug.h"
#include "sdk/core/KxUtils.h"

namespace privacytest {

// Pages of the image server, by the first segment of their path: "ok" serves every page, the other
// modes spoil one page ("notimage-3", "missing-3", "slow-1", "stall-2") and serve the rest.
class ImageServer {
public:
    ImageServer() {
        // Every page of a panel is requested at once, and a held page keeps its worker busy.
        server_.new_task_queue = [] { return new httplib::ThreadPool(32); };
        server_.set_keep_alive_max_count(1);
        server_.Get(R"(/([a-z]+)(?:-(\d))?/file/privacy/kyx/privacyImg/([hp]_(\d))\.png)",
                    [this](const httplib::Request& request, httplib::Response& response) {
                        const std::string mode = request.matches[1];
                        const std::string spoilt = request.matches[2];
                        const std::string name = request.matches[3];
                        {
                            std::lock_guard lock(mutex_);
                            requested_.push_back(name);
                        }
                        if (mode != "ok" && name.substr(2) == spoilt) {
                            if (mode == "notimage")
                                return response.set_content("<html>维护中</html>", "text/html");
                            if (mode == "missing") {
                                response.status = 404;
                                return;
                            }
                            std::unique_lock lock(mutex_);
                            released_.wait_for(lock, std::chrono::milliseconds(mode == "slow" ? 300 : 60'000),
                                               [this] { return stopping_; });
                        }
                        response.set_content(page(name), "image/png");
                    });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ImageServer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        released_.notify_all();
        server_.stop();
        thread_.join();
    }

    std::string baseUrl(const std::string& mode) const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/" + mode + "/";
    }
    std::vector<std::string> requested() {
        std::lock_guard lock(mutex_);
        return requested_;
    }
    static std::string page(const std::string& name) {
        std::ifstream file(std::filesystem::path(ALTRIX_PRIVACY_IMAGES) / (name + ".png"), std::ios::binary);
        std::stringstream bytes;
        bytes << file.rdbuf();
        return bytes.str();
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable released_;
    bool stopping_ = false;
    std::vector<std::string> requested_;
};

class PrivacyTest : public ::testing::Test {
protected:
    PrivacyTest() {
        std::filesystem::create_directories(folder);
        KxSdk::reset();
        KxDeploymentSettings::reset();
        setImageServer("ok");
    }
    ~PrivacyTest() override {
        scene.reset();
        KxSdk::reset();
        KxDeploymentSettings::reset();
        ::unsetenv("ALTRIX_PRIVACY_IMAGE_URL");
        std::filesystem::remove_all(folder);
    }

    void setImageServer(const std::string& mode) {
        ::setenv("ALTRIX_PRIVACY_IMAGE_URL", server.baseUrl(mode).c_str(), 1);
        KxDeploymentSettings::reset();
    }

    // A new scene on the same settings file, as a restart of the game; the SDK launched in the
    // editor with this "test" section of the configuration.
    void start(const std::string& section, engine::Vec2 screen = {1080, 1920}) {
        scene.reset();
        KxSdk::reset();
        scene = std::make_unique<engine::Scene>();
        input = &scene->addService<engine::Input>();
        input->setScreenSize(screen);
        scene->addService<engine::ui::UiSystem>(*scene);
        scene->addService<engine::Http>();
        scene->addService<engine::StoredSettings>(folder / "settings.db");
        engine::addAnimationServices(*scene);
        scene->resources().addRoot(std::string(ALTRIX_SOURCE_DIR) + "/assets");
        scene->resources().addRoot(std::string(ALTRIX_BINARY_DIR) + "/assets");
        engine::ui::registerUiComponents(engine::ComponentRegistry::shared());
        scene->createNode("UIPanel").addComponent<engine::ui::Canvas>();

        const auto config = folder / "configs.json";
        std::ofstream(config) << R"({"other": {"rb_app_id": "rb_test"}, "test": )" << section << "}";
        KxSdk::install(*scene, {engine::Platform::Editor, config.string()});
        KxToolDebug::setLogin([](KxToolDebug::LoginCallBack callBack) { callBack(true, ""); });
        KxSdk::addFacadeNodes(*scene);
        KxUtils::LaunchAdCompent();
        ASSERT_TRUE(KxUtils::commonIsInit) << logs.text();
    }

    engine::Node* find(const std::string& path) { return scene->root().find(path); }
    engine::Node* panelNode(const std::string& path = "") {
        return find("UIPanel/PrivacyPanel(Clone)" + (path.empty() ? "" : "/" + path));
    }
    bool shown(const std::string& path) {
        engine::Node* node = panelNode(path);
        return node != nullptr && node->activeInHierarchy();
    }
    std::string textOf(engine::Node* node) {
        auto* text = node != nullptr ? node->getComponent<engine::ui::Text>() : nullptr;
        return text != nullptr ? text->text() : "<no text>";
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) scene->frame(1.0f / 60);
    }
    // Frames until the condition holds, at most `seconds` of wall-clock time (downloads take real
    // time); false when it never did.
    bool runUntil(const std::function<bool()>& condition, double seconds = 10) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end) return false;
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // A press and release on the button at a path below the scene root, as a player's finger.
    void click(const std::string& path) {
        const auto point = engine::ui::clickPoint(*scene, path);
        ASSERT_TRUE(point) << "no button at " << path;
        input->press(engine::InputScript::toScreen(*point, input->screenSize()));
        frames(1);
        input->release();
        frames(1);
    }

    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("kx-privacy-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    ImageServer server;
    engine::LogCapture logs;
    std::unique_ptr<engine::Scene> scene;
    engine::Input* input = nullptr;
};

}  // namespace privacytest
