/*
 * Serves numbered sample files from one folder per kind, each kind with its own route. A request
 * is handed to the disk worker, which checks the name, reads the file and answers with its bytes
 * or a 404.
 */
#include "server/demo/assets.h"

#include "server/base/disk.h"
#include "server/base/offload.h"
#include "server/base/text.h"

namespace quimbly::server {
namespace {

struct Shelf {
    const char* folder;
    std::string_view extension;
    const char* contentType;
};

constexpr Shelf kShelves[] = {
    {"people", ".jpg", "image/jpeg"},
    {"covers", ".jpg", "image/jpeg"},
    {"tunes", ".mp3", "audio/mpeg"},
};

Response fetch(const std::filesystem::path& root, const Shelf& shelf, std::string_view name) {
    // Only a number and the extension will do, so no name leads out of the folder.
    if (name.ends_with(shelf.extension) &&
        parseNumber(name.substr(0, name.size() - shelf.extension.size()))) {
        // For `12.jpg` the part before the extension is `12`, a number, so the file is read. One
        // that cannot be read gets the same 404 as a bad name.
        if (auto bytes = readFile(root / shelf.folder / name))
            return {200, shelf.contentType, std::move(*bytes)};
    }
    return errorResponse(404, "not found");
}

}  // namespace

void addDemoAssets(Context& context, const std::filesystem::path& folder) {
    for (const Shelf& shelf : kShelves) {
        // The folder and shelf are captured by copy, because the route is used after this function
        // has returned.
        const auto serve = [&runtime = context.runtime, folder, shelf](const Call& call) {
            const auto read = [folder, shelf, call] { return fetch(folder, shelf, call->path("name")); };
            offload(runtime, Runtime::Worker::Disk, call, read, answering(call));
        };
        context.router.add("GET", std::string("/demo/") + shelf.folder + "/:name", serve);
    }
}

}  // namespace quimbly::server
