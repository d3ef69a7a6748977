#include "engine/app/options.h"

#include <gtest/gtest.h>
#include <CLI/CLI.hpp>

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

}  // namespace
}  // namespace engine
