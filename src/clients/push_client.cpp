/*
 * Turns calls about a device, its tags and its badge into JSON requests to the push service.
 * Changes to a device go through one queue, so each leaves only once the one before it has been
 * answered. A push to be sent out goes straight to the network and does not wait for that queue.
 */
#include "clients/push_client.h"

#include <spdlog/spdlog.h>

#include "engine/util/json.h"

namespace quimbly {
namespace {

constexpr int kPlatform = 0;
/// Sounds like a success, but is how the service says that it does not know the device.
constexpr int kUnknownDevice = 202;
/// The service answers a change or a push in a few words.
constexpr size_t kLongestReply = 64 << 10;

}  // namespace

void PushClient::registerDevice(const std::string& token, Handler done) {
    change("/register", {{"token", token}}, std::move(done));
}

void PushClient::addTag(const PushTagRequest& request, Handler done) {
    change("/tag", {{"token", request.token}, {"tag", request.tag}}, std::move(done));
}

void PushClient::removeTag(const PushTagRequest& request, Handler done) {
    change("/tag/del", {{"token", request.token}, {"tag", request.tag}}, std::move(done));
}

void PushClient::resetBadge(const std::string& token) {
    change("/badge", {{"token", token}, {"setbadgecount", 0}}, {});
}

void PushClient::send(const Json& pushRequest, HttpHandler done) {
    HttpRequest request = prepare("POST", "/push/all", pushRequest);
    // The secret is added here and not in `prepare`, so changes to a device go out with the app id
    // alone.
    request.headers["x-pushbots-secret"] = settings_.pbSecretId;
    network_.request(std::move(request), std::move(done));
}

HttpRequest PushClient::prepare(std::string method, const std::string& path, const Json& body) const {
    return {.method = std::move(method),
            .url = settings_.pushUrl + path,
            .headers = {{"x-pushbots-appid", settings_.pbAppId}, {"Content-Type", "application/json"}},
            .body = writeJson(body),
            .maxReplyBytes = kLongestReply};
}

void PushClient::change(const std::string& path, Json body, Handler done) {
    body["platform"] = kPlatform;
    changes_.send(prepare("PUT", path, body), [path, done = std::move(done)](const HttpResponse& response) {
        // The 202 lies in the range of successes, so the status is tested as well: 200 reports
        // true, 202 reports false.
        const bool accepted = response.ok() && response.status != kUnknownDevice;
        // The path is logged without the body, which holds the device token.
        if (!accepted) spdlog::warn("Push request {} failed: status {}", path, response.status);
        if (done) done(accepted);
    });
}

}  // namespace quimbly
