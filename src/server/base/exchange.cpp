#include "server/base/exchange.h"

#include <utility>

#include <spdlog/spdlog.h>

#include "server/base/disk.h"
#include "server/base/json.h"

namespace quimbly::server {
namespace {

constexpr int kInsufficientStorage = 507;

}  // namespace

std::string_view valueOf(const Fields& fields, std::string_view name) {
    const auto found = fields.find(name);
    return found == fields.end() ? std::string_view() : found->second;
}

Exchange::Exchange(Request request, Fields path, Fields query, Time arrival, Reply reply, Wording wording)
    : request_(std::move(request)),
      path_(std::move(path)),
      query_(std::move(query)),
      arrival_(arrival),
      reply_(std::move(reply)),
      wording_(wording ? wording : errorResponse) {}

std::string_view Exchange::header(const std::string& lowerCaseName) const {
    const auto found = request_.headers.find(lowerCaseName);
    return found == request_.headers.end() ? std::string_view() : found->second;
}

void Exchange::answer(Response response) {
    if (!awaited_.exchange(false)) return;
    onHangUp_ = nullptr;
    std::exchange(reply_, nullptr)(std::move(response));
}

void Exchange::attempt(const std::function<void()>& step) {
    try {
        step();
    } catch (const Refusal& refusal) {
        answer(refusal.response);
    } catch (const DiskFull&) {
        // What is stored is still read; what is written waits for room, which the server takes up by itself.
        answer(wording_(kInsufficientStorage, "The server's disk is full. Try again later."));
    } catch (const std::exception& failure) {
        // Never the address or the body: either can hold a token or a password.
        spdlog::error("A {} request failed: {}", request_.method, failure.what());
        answer(jsonResponse({{"code", 1}, {"error", "Internal server error."}}, 500));
    }
}

void Exchange::hangUp() {
    if (!awaited_.exchange(false)) return;
    reply_ = nullptr;
    if (const auto action = std::exchange(onHangUp_, nullptr)) action();
}

Response errorResponse(int status, std::string_view text) {
    return jsonResponse({{"error", text}}, status);
}

}  // namespace quimbly::server
