#include <malloc.h>

#include <csignal>
#include <filesystem>
#include <iostream>
#include <stdexcept>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#include "server/net/serve.h"

namespace {

constexpr int kCannotStart = 1;
constexpr int kBadUsage = 2;

int fail(const std::exception& reason, int status) {
    std::cerr << "quimbly-server: " << reason.what() << '\n';
    return status;
}

/// While a password hash maps its 64 MiB, every other change to the address space waits for it. A heap that
/// grew and shrank in small steps would so let each login stall the channels.
void resizeHeapRarely() {
    constexpr int kStep = 16 << 20;
    mallopt(M_TOP_PAD, kStep);
    mallopt(M_TRIM_THRESHOLD, 4 * kStep);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace quimbly::server;

    BackendOptions options{.publicUrl = ""};
    NetworkOptions network;
    std::string listen = "127.0.0.1:8470";
    bool demo = false;

    CLI::App command("Every service that Quimbly's phones need.", "quimbly-server");
    command.add_option("--data", options.dataDir, "The folder for keys, data and client.json")
        ->type_name("DIR")
        ->required();
    command.add_option("--listen", listen, "Where to listen; port 0 picks a free one")
        ->type_name("HOST:PORT")
        ->capture_default_str();
    command.add_option("--public-url", options.publicUrl, "Where phones reach the server, if not there")
        ->type_name("URL");
    command
        .add_option("--connections-per-address", network.connectionsPerAddress,
                    "The most connections open at once from one address; 0 for no limit")
        ->type_name("N")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    size_t answerRoom = network.answers.total >> 20;
    command
        .add_option("--answer-room", answerRoom,
                    "The MiB that answers not yet taken by their readers may hold in all")
        ->type_name("MIB")
        ->check(CLI::Range(size_t{1}, size_t{1} << 20))
        ->capture_default_str();
    command.add_flag("--demo", demo, "Also serve sample people and made-up music");

    try {
        command.parse(argc, argv);
        network.answers = AnswerLimits::ofSize(answerRoom << 20);
        spdlog::set_default_logger(spdlog::stderr_color_mt("server"));
        if (demo) options.demoDir = std::filesystem::canonical("/proc/self/exe").parent_path() / "demo";
        resizeHeapRarely();
        // A file that reaches the size limit is then a write that fails for want of room, which the server
        // refuses as it refuses one on a full disk, rather than the end of the server.
        std::signal(SIGXFSZ, SIG_IGN);
        serve(ListenAddress(listen), options, network);
        return 0;
    } catch (const CLI::Success& help) {
        return command.exit(help);
    } catch (const CLI::ParseError& error) {
        return fail(error, kBadUsage);
    } catch (const std::invalid_argument& error) {
        return fail(error, kBadUsage);
    } catch (const std::exception& error) {
        return fail(error, kCannotStart);
    }
}
