#include "server/cloud/cloud_api.h"

#include <deque>

#include "server/base/secrets.h"
#include "server/base/text.h"
#include "server/cloud/tokens.h"

namespace quimbly::server {

namespace {

/// Past this, reading a body would hold up the store for everybody, so it is read on a worker of its own
/// before the transaction begins.
constexpr size_t kReadAhead = 64 << 10;
/// A body read as JSON takes ten times its length and more, so only one is read, or waits for the disk as
/// read, at a time. The rest wait as they came.
constexpr size_t kReadAheadAtOnce = 1;

}  // namespace

/// The bodies read ahead of their transactions, and those that wait to be. On the services' thread.
class ReadAhead : public std::enable_shared_from_this<ReadAhead> {
public:
    /// Held from the start of a reading until its transaction has ended.
    class Turn {
    public:
        explicit Turn(std::shared_ptr<ReadAhead> owner) : owner_(std::move(owner)) {}
        ~Turn() { owner_->next(); }
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;

    private:
        std::shared_ptr<ReadAhead> owner_;
    };
    using Start = std::function<void(std::shared_ptr<Turn>)>;

    void enqueue(Start start) {
        waiting_.push_back(std::move(start));
        if (busy_ < kReadAheadAtOnce) next(false);
    }

private:
    void next(bool ended = true) {
        if (ended) --busy_;
        if (waiting_.empty()) return;
        Start start = std::move(waiting_.front());
        waiting_.pop_front();
        ++busy_;
        start(std::make_shared<Turn>(shared_from_this()));
    }

    size_t busy_ = 0;
    std::deque<Start> waiting_;
};

CloudApi::CloudApi(Context& context) : context_(context), readAhead_(std::make_shared<ReadAhead>()) {}

Json& UserRequest::body() {
    if (!parsed) parsed = std::make_shared<Json>(cloudBodyOf(call));
    return *parsed;
}

Json UserRequest::newRow() const {
    return {{"objectId", newObjectId(context.runtime)}, {"createdAt", isoTime(call.arrival())}};
}

Json cloudBodyOf(const Exchange& call) {
    auto body = parseObject(call.body().empty() ? std::string_view("{}") : call.body());
    if (!body) refuse(CloudError::BadJson, "The body is no JSON object.");
    if (holdsNullCharacter(*body)) refuse(CloudError::BadJson, "No text may hold a null character.");
    return std::move(*body);
}

void CloudApi::open(std::string_view method, const std::string& path, Router::Handler handler,
                    size_t bodyLimit) {
    context_.router.add(method, kCloudPath + path, std::move(handler), bodyLimit,
                        {.keys = keysCheck(), .refusal = cloudRefusal});
}

void CloudApi::signedIn(std::string_view method, const std::string& path, UserHandler handler,
                        size_t bodyLimit, HeaderCheck admit, BodyReading body) {
    context_.router.add(method, kCloudPath + path, asUser(std::move(handler), body), bodyLimit,
                        {.keys = keysCheck(), .user = userCheck(admit), .refusal = cloudRefusal});
}

std::function<void(const Exchange&)> CloudApi::keysCheck() const {
    return [&keys = context_.keys](const Exchange& call) {
        if (!sameSecret(call.header("x-parse-application-id"), keys.psAppId) ||
            !sameSecret(call.header("x-parse-rest-api-key"), keys.psApiKey)) {
            throw Refusal{errorResponse(403, "unauthorized")};
        }
    };
}

std::function<void(const Call&, std::function<void(std::string)>)> CloudApi::userCheck(
    HeaderCheck admit) const {
    return [&store = context_.store, admit](const Call& call, std::function<void(std::string)> found) {
        store.transact(
            call,
            [call, admit](Database& db) {
                std::string caller = callerOf(db, *call).id;
                if (admit) admit(db, *call, caller);
                return caller;
            },
            std::move(found));
    };
}

Router::Handler CloudApi::asUser(UserHandler handler, BodyReading body) const {
    return [&context = context_, readAhead = readAhead_, handler = std::move(handler),
            body](const Call& call) {
        const auto transact = [&context, handler, call](std::shared_ptr<Json> parsed,
                                                        std::shared_ptr<ReadAhead::Turn> turn) {
            context.store.transact(
                call,
                [&context, handler, call, parsed](Database& db) {
                    UserRequest request{db, context, *call, callerOf(db, *call), parsed};
                    return handler(request);
                },
                // Whether it is answered or refused, the turn ends with this on the services' thread.
                [call, turn](Response response) { call->answer(std::move(response)); });
        };
        if (body.body != Body::LargeJson || call->body().size() <= kReadAhead)
            return transact(nullptr, nullptr);
        const auto readAndTransact = [&context, readAhead, call, transact] {
            readAhead->enqueue([&context, call, transact](std::shared_ptr<ReadAhead::Turn> turn) {
                offload(
                    context.runtime, Runtime::Worker::Parsing, call,
                    [call] { return std::make_shared<Json>(cloudBodyOf(*call)); },
                    [transact, turn](std::shared_ptr<Json> parsed) { transact(std::move(parsed), turn); });
            });
        };
        const EarlyCheck early = body.early;
        if (!early.check) return readAndTransact();
        // Off the services' thread, as the pass goes through the whole of a large body.
        offload(
            context.runtime, Runtime::Worker::Parsing, call,
            [call, early] { return scanTopLevel(call->body(), early.texts, early.measured); },
            [&context, call, early, readAndTransact](auto scanned) {
                // A body that cannot be scanned is refused as it is read.
                if (!scanned) return readAndTransact();
                context.store.transact(
                    call,
                    [call, early, found = std::move(*scanned)](Database& db) {
                        early.check(db, callerOf(db, *call), found);
                        return true;
                    },
                    [readAndTransact](bool) { readAndTransact(); });
            });
    };
}

void CloudApi::function(const std::string& name, Json (*run)(UserRequest&, const Json&)) {
    signedIn("POST", "/functions/" + name, [run](UserRequest& request) {
        return jsonResponse({{"result", run(request, request.body())}});
    });
}

void CloudApi::refuseTheRest() {
    open("POST", "/functions/*",
         [](const Call&) { refuse(CloudError::FunctionFailed, "Invalid function."); });
    for (const std::string_view method : {"GET", "POST", "PUT", "DELETE"}) {
        open(method, "/*", [](const Call&) { refuse(CloudError::Forbidden, "Permission denied."); });
    }
}

}  // namespace quimbly::server
