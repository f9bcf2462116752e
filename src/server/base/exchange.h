#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "server/message.h"

namespace quimbly::server {

using Time = std::chrono::system_clock::time_point;

/// Decoded names and values: of a query, a form or the variable parts of a path.
using Fields = std::map<std::string, std::string, std::less<>>;

/// The value of a field; empty when there is none.
std::string_view valueOf(const Fields& fields, std::string_view name);

/// Thrown anywhere in the handling of a request, on any thread, to end it with this answer.
struct Refusal {
    Response response;
};

/// Words a refusal in the form of a service, as in `{"code":N,"error":text}`.
using Wording = Response (*)(int status, std::string_view text);

/// One request and its one answer. Workers may read it; only the router's thread answers it.
class Exchange {
public:
    /// `wording` is that of the refusals of the route's service, for those that are not the handler's own.
    Exchange(Request request, Fields path, Fields query, Time arrival, Reply reply,
             Wording wording = nullptr);

    std::string_view header(const std::string& lowerCaseName) const;
    /// What stood in the place of `:name` in the route's pattern.
    std::string_view path(std::string_view name) const { return valueOf(path_, name); }
    std::string_view query(std::string_view name) const { return valueOf(query_, name); }
    const std::string& body() const { return request_.body; }
    const std::string& peer() const { return request_.peer; }
    Time arrival() const { return arrival_; }
    /// How much of an answer of this size there is room to hold until the caller has taken it. Any thread.
    size_t roomFor(size_t bytes) const { return request_.answerRoom ? request_.answerRoom(bytes) : bytes; }

    /// False once it is answered or the caller has hung up.
    bool awaited() const { return awaited_; }
    void answer(Response response);
    /// Runs one step of the handling, and answers for it if it throws.
    void attempt(const std::function<void()>& step);

    void onHangUp(std::function<void()> action) { onHangUp_ = std::move(action); }
    void hangUp();

private:
    Request request_;
    Fields path_;
    Fields query_;
    Time arrival_;
    Reply reply_;
    Wording wording_;
    std::function<void()> onHangUp_;
    std::atomic<bool> awaited_ = true;
};

using Call = std::shared_ptr<Exchange>;

/// `{"error": text}`, the refusal of every service that has no format of its own.
Response errorResponse(int status, std::string_view text);

}  // namespace quimbly::server
