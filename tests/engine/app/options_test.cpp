#include "engine/app/options.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <filesystem>

#include "engine/app/runtime.h"
#include "engine/base/log.h"
#include "engine/storage/stored_settings.h"

namespace engine {
namespace {

// Parses the arguments as the executable does; the error text, empty when they were accepted.
std::string parseError(std::vector<std::string> args) {
    CLI::App cli;
    RunOptions options;
    addRunOptions(cli, options);
    std::reverse(args.begin(), args.end());
    try {
        cli.parse(args);
    } catch (const CLI::ParseError& error) {
        return error.what();
    }
    return "";
}

// "nan" passed the range checks (every comparison with it is false) and the run then waited for
// ever for its clock to reach the limit.
TEST(RunOptions, TimeValuesMustBeFiniteNumbersInRange) {
    for (const auto& [option, value] :
         std::vector<std::pair<std::string, std::string>>{{"--dt", "nan"},
                                                          {"--dt", "inf"},
                                                          {"--dt", "-nan"},
                                                          {"--dt", "1"},
                                                          {"--seconds", "nan"},
                                                          {"--seconds", "inf"},
                                                          {"--seconds", "-1"}}) {
        EXPECT_NE(parseError({option, value}), "") << option << " " << value;
    }
    EXPECT_EQ(parseError({"--dt", "0.02", "--seconds", "2.5"}), "");
}

// A number beyond a float's range used to be stored as text, so the float setting it was meant
// for silently read as its default.
TEST(RunOptions, ASetBeyondAFloatsRangeIsRefusedWithALine) {
    const auto dir = std::filesystem::temp_directory_path() / ("altrix-set-" + std::to_string(::getpid()));
    RunOptions options;
    options.headless = true;
    options.platform = "editor";
    options.dataDir = dir.string();
    options.sets = {"Big=1e39", "Small=-1e39", "Fine=2.5", "Name=1e39x"};
    LogCapture log;
    std::string error;
    {
        auto runtime = Runtime::create(options, error);
        ASSERT_TRUE(runtime) << error;
        const SettingsStore& store = runtime->scene().service<StoredSettings>()->store();
        EXPECT_FALSE(store.hasKey("Big"));
        EXPECT_FALSE(store.hasKey("Small"));
        EXPECT_EQ(store.getFloat("Fine"), 2.5f);
        EXPECT_EQ(store.getString("Name"), "1e39x") << "a text stays a text";
    }
    EXPECT_TRUE(log.contains("--set Big=1e39: beyond the range of a float, not stored")) << log.text();
    EXPECT_TRUE(log.contains("--set Small=-1e39: beyond the range of a float, not stored"));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
