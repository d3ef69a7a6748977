// altrix_analytics_collector: the development analytics server. Point the game at it with
// ALTRIX_ANALYTICS_URL=http://127.0.0.1:8780/ and read what arrived in its SQLite file. With
// --privacy-images <build>/privacy-images it also serves the privacy agreement's pages, which
// the game fetches from the same address unless ALTRIX_PRIVACY_IMAGE_URL points elsewhere.
#include <pthread.h>

#include <csignal>
#include <iostream>

#include <CLI/CLI.hpp>

#include "tools/analytics-collector/collector_server.h"

int main(int argc, char** argv) {
    CLI::App cli{"Development collector of the analytics protocol"};
    std::string host = "127.0.0.1";
    int port = 8780;
    tools::collector::CollectorOptions options;
    options.database = "analytics-collector.db";
    cli.add_option("--host", host, "address to listen on")->capture_default_str();
    cli.add_option("--port", port, "port to listen on (0: a free one)")->capture_default_str();
    cli.add_option("--db", options.database, "SQLite file that keeps every request")->capture_default_str();
    cli.add_option("--app-data", options.appDataFile, "JSON object sent as \"app_data\" with every login")
        ->check(CLI::ExistingFile);
    cli.add_option("--privacy-images", options.privacyImages, "folder of the privacy agreement's page images")
        ->check(CLI::ExistingDirectory);
    cli.add_flag("--reject-ad-batches", options.rejectAdBatches, "answer advert batches with code 1");
    CLI11_PARSE(cli, argc, argv);
    options.printer = [](const std::string& line) { std::cout << line << std::endl; };

    // The server's threads inherit the blocked signals, so only the main thread's sigwait sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    tools::collector::AnalyticsCollector collector(options);
    std::string error;
    if (!collector.start(host, port, error)) {
        std::cerr << "altrix_analytics_collector: " << error << '\n';
        return 1;
    }
    std::cout << "analytics collector at " << collector.baseUrl() << ", storing in "
              << options.database.string() << std::endl;
    int signal = 0;
    sigwait(&stopSignals, &signal);
    collector.stop();
    return 0;
}
