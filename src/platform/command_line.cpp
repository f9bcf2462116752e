/*
 * Turns the program's arguments into launch options and loads the settings file they name. Qt's
 * window argument is filtered out first, then CLI11 fills local variables, and only after that is
 * the screen size checked and the file read. A mistake leaves as a UsageError.
 */
#include "platform/command_line.h"

#include <QFile>
#include <QRegularExpression>

#include <CLI/CLI.hpp>

namespace quimbly {
namespace {

Size parseScreen(const std::string& text) {
    constexpr double kSmallest = 100, kLargest = 8192;
    const auto match = QRegularExpression(R"(^(\d+)x(\d+)$)").match(QString::fromStdString(text));
    // Without a match the captures are empty and convert to 0, so malformed text fails the same
    // range check as a size that is too small.
    const Size size{match.captured(1).toDouble(), match.captured(2).toDouble()};
    if (std::min(size.width, size.height) < kSmallest || std::max(size.width, size.height) > kLargest) {
        throw UsageError("--screen takes a size such as 640x1136, with sides from 100 to 8192");
    }
    return size;
}

Settings readSettings(const std::string& path) {
    constexpr qint64 kMostBytes = 1 << 20;
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) throw UsageError(path + ": " + file.errorString().toStdString());
    try {
        // Takes in at most 1 MiB; whatever lies beyond is cut off before parsing.
        return parseSettings(file.read(kMostBytes).toStdString());
    } catch (const SettingsError& error) {
        throw UsageError(path + ": " + error.what());
    }
}

/// Leaves out "-geometry +X+Y", by which Qt places the window. Qt cannot take it out first, since it needs a
/// display and a mistake must be reported without one.
std::vector<const char*> withoutQtArguments(int argc, const char* const* argv) {
    std::vector<const char*> own;
    for (int index = 0; index < argc; ++index) {
        // A last "-geometry" without a value stays in, for the parser to see. Otherwise both go:
        // "quimbly -geometry +0+0 --screen 640x1136" becomes "quimbly --screen 640x1136".
        if (std::string_view(argv[index]) == "-geometry" && index + 1 < argc) {
            ++index;
        } else {
            own.push_back(argv[index]);
        }
    }
    return own;
}

}  // namespace

std::optional<LaunchOptions> parseCommandLine(int argc, const char* const* argv) {
    LaunchOptions options;
    std::string config;
    std::optional<std::string> screen;
    CLI::App parser("Quimbly: draw on each other's screens.", "quimbly");
    parser.add_option("--config", config, "The settings file, such as the server's client.json")
        ->type_name("FILE")
        ->required();
    parser.add_option("--profile", options.profile, "Where this phone keeps its files")->type_name("DIR");
    parser.add_option("--screen", screen, "The window's size in pixels")->type_name("WxH");
    try {
        const auto arguments = withoutQtArguments(argc, argv);
        parser.parse(static_cast<int>(arguments.size()), arguments.data());
    } catch (const CLI::Success& help) {
        // CLI::Success derives from CLI::ParseError, so its handler has to come first, or asking
        // for help would end as a usage error.
        parser.exit(help);
        return std::nullopt;
    } catch (const CLI::ParseError& error) {
        throw UsageError(error.what());
    }
    if (screen) options.screen = parseScreen(*screen);
    options.settings = readSettings(config);
    return options;
}

}  // namespace quimbly
