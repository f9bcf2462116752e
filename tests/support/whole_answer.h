#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "server/message.h"

namespace quimbly::test {

/// Hands on the answer with all of its body, as a reader with no socket takes it: a body from elsewhere is
/// read into it first. One that ends early, as when its photo is deleted meanwhile, comes with status 0, as
/// a connection cut short would.
/// As the server reads it for a socket.
constexpr size_t kPiece = 64 << 10;

inline void takeWhole(server::Response response, std::function<void(server::Response)> then) {
    struct Reading {
        server::Response response;
        std::function<void(server::Response)> then;
        void next(const std::shared_ptr<Reading>& self) {
            const auto source = response.source;
            if (!source || response.body.size() >= source->size()) {
                response.source.reset();
                return then(std::move(response));
            }
            const bool ends = source->size() == server::BodySource::kUnknownSize;
            source->read(response.body.size(), kPiece, [self, ends](std::optional<std::string> piece) {
                if (ends && piece && piece->empty()) {
                    self->response.source.reset();
                    return self->then(std::move(self->response));
                }
                if (!piece || piece->empty()) {
                    self->response.source.reset();
                    self->response.status = 0;
                    return self->then(std::move(self->response));
                }
                self->response.body += *piece;
                self->next(self);
            });
        }
    };
    const auto reading = std::make_shared<Reading>(Reading{std::move(response), std::move(then)});
    reading->next(reading);
}

}  // namespace quimbly::test
