/*
 * Uploads photos to the file server, renames files there and builds the addresses from which they
 * are fetched. Requests go through prepare(), which adds the server's own key and the cloud
 * session's token, and origin() supplies the start of each address. An upload's reply is reduced
 * to a file name or nothing, while rename() passes the raw response to its caller.
 */
#include "clients/file_server_client.h"

#include "engine/util/json.h"
#include "engine/util/strings.h"
#include "engine/util/url.h"

namespace quimbly {
namespace {

/// The service answers an upload or a rename in a few words.
constexpr size_t kLongestReply = 64 << 10;

}  // namespace

std::string FileServerClient::fileUrl(const std::string& name) const {
    return origin() + "/files/" + percentEncode(name);
}

void FileServerClient::uploadJpeg(const std::string& name, std::string bytes,
                                  std::function<void(std::optional<std::string>)> done) {
    network_.request(prepare("/upload/" + percentEncode(name), "image/jpeg", std::move(bytes)),
                     [done = std::move(done)](const HttpResponse& response) {
                         const std::string file = boundedText(
                             member(member(parseJson(response.body), "result"), "file"), kLongestText);
                         // Success takes both a good status and a file name in the reply; a good
                         // status without a name gives nullopt.
                         done(response.ok() && !file.empty() ? std::optional(file) : std::nullopt);
                     });
}

void FileServerClient::rename(const std::string& filepath, const std::string& newpath, HttpHandler done) {
    network_.request(prepare("/functions/rename", "application/json",
                             writeJson({{"filepath", filepath}, {"newpath", newpath}})),
                     std::move(done));
}

/// The settings give no scheme. The cloud's token goes here too, so it travels as safely as it does there.
std::string FileServerClient::origin() const {
    // Only the scheme is taken from cloudUrl, in upper or lower case; the host comes from mcAppId.
    // Anything but https there gives http here.
    return (lowerCase(settings_.cloudUrl).starts_with("https:") ? "https://" : "http://") + settings_.mcAppId;
}

HttpRequest FileServerClient::prepare(const std::string& path, std::string contentType,
                                      std::string body) const {
    // The token is read anew for each request, so one made after a logout carries an empty header.
    return {.method = "POST",
            .url = origin() + path,
            .headers = {{"X-Api-Key", settings_.mcApiKey},
                        {"X-Parse-Session-Token", cloud_.sessionToken()},
                        {"Content-Type", std::move(contentType)}},
            .body = std::move(body),
            .timeout = 60s,
            .maxReplyBytes = kLongestReply};
}

}  // namespace quimbly
