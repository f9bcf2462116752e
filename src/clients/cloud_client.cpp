/*
 * Turns calls into HTTP requests to the cloud database and replies into a CloudError with a JSON
 * body. Most calls go through prepare(), which adds the keys and the session token, and send(),
 * which reads the reply, runs the handler and then the session check; runForText() does its own
 * handling to leave a large reply unparsed. token_ and attempt_ are shared by all of this: signing
 * in and logging out raise attempt_, and a reply that belongs to an older number can no longer
 * change the token.
 */
#include "clients/cloud_client.h"

#include <fmt/chrono.h>
#include <spdlog/spdlog.h>

#include "engine/util/json.h"
#include "engine/util/url.h"

namespace quimbly {
namespace {

/// The code in the body counts, whatever the status.
CloudError errorOf(const HttpResponse& response, const Json& body) {
    // A good status is not enough: a body that is no JSON object, or that has an "error" member,
    // is a failure too.
    if (response.ok() && body.is_object() && !body.contains("error")) return CloudError::None;
    const int64_t code = wholeNumber(member(body, "code")).value_or(0);
    // The range check keeps the cast within int and stops a failure with code 0 from passing as
    // None. A body with code 209 gives SessionEnded, one without a code gives Unknown.
    return code > 0 && code <= INT_MAX ? static_cast<CloudError>(code) : CloudError::Unknown;
}

std::string isoDate(UnixTime time) {
    constexpr UnixTime kEndOf9999 = 253402300799;
    // The clamp keeps the year at four digits: a negative time becomes the start of 1970, and one
    // too large the last second of 9999.
    return fmt::format("{:%Y-%m-%dT%H:%M:%S}.000Z", fmt::gmtime(std::clamp<UnixTime>(time, 0, kEndOf9999)));
}

}  // namespace

const Json& CloudReply::result() const {
    return member(body, "result");
}

void CloudClient::init(std::string applicationId, std::string apiKey) {
    applicationId_ = std::move(applicationId);
    apiKey_ = std::move(apiKey);
}

void CloudClient::signUp(const Json& user, Handler done) {
    send(prepare("/users", writeJson(user), Caller::Anybody), std::move(done));
}

void CloudClient::logIn(const std::string& username, const std::string& password, Handler done) {
    signIn("/login", {{"username", username}, {"password", password}}, std::move(done));
}

void CloudClient::logInWithFacebook(const std::string& id, const std::string& accessToken, UnixTime expires,
                                    Handler done) {
    const Json facebook{{"id", id}, {"access_token", accessToken}, {"expiration_date", isoDate(expires)}};
    signIn("/users", {{"authData", {{"facebook", facebook}}}}, std::move(done));
}

void CloudClient::logOut(Handler done) {
    // The session is over, so that the service's word that it has ended comes as no news.
    HttpRequest request = prepare("/logout", "{}", Caller::SignedInUser);
    // The request was prepared first because prepare() copies the token into it; cleared any
    // earlier, the logout would go out without one. Raising attempt_ also keeps a sign-in still
    // under way from setting a token afterwards.
    token_.clear();
    ++attempt_;
    send(std::move(request), std::move(done));
}

void CloudClient::requestPasswordReset(const std::string& email, Handler done) {
    send(prepare("/requestPasswordReset", writeJson({{"email", email}}), Caller::Anybody), std::move(done));
}

void CloudClient::updateUser(const std::string& objectId, const Json& fields, Handler done) {
    HttpRequest request =
        prepare("/users/" + percentEncode(objectId), writeJson(fields), Caller::SignedInUser);
    request.method = "PUT";
    send(std::move(request), std::move(done));
}

void CloudClient::createObject(const std::string& className, const Json& fields, Handler done) {
    send(prepare("/classes/" + className, writeJson(fields), Caller::SignedInUser), std::move(done));
}

void CloudClient::run(const std::string& function, const Json& parameters, Handler done) {
    send(prepare("/functions/" + function, writeJson(parameters), Caller::SignedInUser), std::move(done));
}

void CloudClient::runForText(const std::string& function, const Json& parameters,
                             std::function<void(std::optional<std::string>, bool)> done,
                             std::function<void(std::string_view)> part) {
    HttpRequest request = prepare("/functions/" + function, writeJson(parameters), Caller::SignedInUser);
    request.untilSilent = request.keepsPart = true;
    request.onPart = std::move(part);
    // Taken before the request is moved away, since it looks at the headers.
    auto check = sessionCheck(request);
    network_.request(std::move(request),
                     [function, done = std::move(done), check = std::move(check)](HttpResponse response) {
                         // The text is handed on as it came, so an error told only in the body of
                         // a good reply is left for the caller to find.
                         if (response.ok()) return done(std::move(response.body), true);
                         if (response.cutShort) {
                             spdlog::warn("Cloud request /functions/{} broke off after {} bytes", function,
                                          response.body.size());
                             return done(std::move(response.body), false);
                         }
                         const CloudError error = errorOf(response, parseJson(response.body));
                         spdlog::warn("Cloud request /functions/{} failed: status {}, code {}", function,
                                      response.status, static_cast<int>(error));
                         done(std::nullopt, false);
                         check(error);
                     });
}

void CloudClient::uploadJpeg(const std::string& name, std::string bytes, Handler done) {
    HttpRequest request = prepare("/files/" + percentEncode(name), std::move(bytes), Caller::SignedInUser);
    request.headers["Content-Type"] = "image/jpeg";
    send(std::move(request), std::move(done));
}

HttpRequest CloudClient::prepare(const std::string& path, std::string body, Caller caller) const {
    HttpRequest request{.method = "POST",
                        .url = url_ + path,
                        .headers = {{"X-Parse-Application-Id", applicationId_},
                                    {"X-Parse-REST-API-Key", apiKey_},
                                    {"Content-Type", "application/json"}},
                        .body = std::move(body)};
    // With no token the call still goes out, just without this header, and sessionCheck() then has
    // nothing to watch.
    if (caller == Caller::SignedInUser && !token_.empty()) request.headers["X-Parse-Session-Token"] = token_;
    return request;
}

void CloudClient::send(HttpRequest request, Handler done) {
    // The path alone is kept for the log, as the request itself is moved into the network call.
    std::string path = request.url.substr(url_.size());
    auto check = sessionCheck(request);
    network_.request(std::move(request), [path = std::move(path), done = std::move(done),
                                          check = std::move(check)](const HttpResponse& response) {
        Json body = parseJson(response.body);
        const CloudError error = errorOf(response, body);
        if (error != CloudError::None) {
            spdlog::warn("Cloud request {} failed: status {}, code {}", path, response.status,
                         static_cast<int>(error));
            // Handlers see null after an error, even if the service sent details.
            body = nullptr;
        }
        if (done) done({error, body});
        // Runs after the handler, so if that has signed in or logged out, attempt_ has moved on
        // and this does nothing.
        check(error);
    });
}

std::function<void(CloudError)> CloudClient::sessionCheck(const HttpRequest& request) {
    if (!request.headers.contains("X-Parse-Session-Token")) return [](CloudError) {};
    return [this, attempt = attempt_](CloudError error) {
        // Of two calls sent under attempt 3 and both refused with SessionEnded, the first clears
        // the token and makes attempt_ 4; the second finds 3 against 4 and stays silent, so
        // sessionEnded_ runs once.
        if (error != CloudError::SessionEnded || attempt != attempt_) return;
        token_.clear();
        ++attempt_;
        if (sessionEnded_) sessionEnded_();
    };
}

// The number is taken when the request is made, not when it is answered. If sign-in 1 is answered
// after sign-in 2 has begun, its token is ignored, yet its handler still runs and may be told of
// success.
void CloudClient::signIn(const std::string& path, const Json& credentials, Handler done) {
    send(prepare(path, writeJson(credentials), Caller::Anybody),
         [this, attempt = ++attempt_, done = std::move(done)](const CloudReply& reply) {
             if (reply.ok() && attempt == attempt_)
                 token_ = boundedText(member(reply.body, "sessionToken"), kLongestUrl);
             done(reply);
         });
}

}  // namespace quimbly
