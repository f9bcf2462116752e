/*
 * Collects one HTTP request while Beast parses it: the base class calls the hooks below as it
 * recognises each part, and they store method, target, headers and body in the public request.
 */
#pragma once

#include <cctype>
#include <string>

#include <boost/beast/http/basic_parser.hpp>

#include "server/message.h"

namespace quimbly::server {

/// Beast's parser, filling a Request without a copy in between.
class RequestParser final : public boost::beast::http::basic_parser<true> {
public:
    // Filled bit by bit, so it is complete only once the parser is done.
    Request request;

private:
    using Text = boost::beast::string_view;
    using Error = boost::beast::error_code;

    void on_request_impl(boost::beast::http::verb, Text method, Text target, int, Error&) override {
        request.method = method;
        request.target = target;
    }

    void on_field_impl(boost::beast::http::field, Text name, Text value, Error&) override {
        std::string key = name;
        // Header names ignore case, so they are stored in lower case and must be looked up that
        // way. The cast matters because tolower() is undefined for negative values.
        for (char& letter : key) letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
        request.headers.emplace(std::move(key), value);
    }

    size_t on_body_impl(Text bytes, Error&) override {
        request.body.append(bytes.data(), bytes.size());
        // Tells the parser that all the bytes were consumed.
        return bytes.size();
    }

    size_t on_chunk_body_impl(uint64_t, Text bytes, Error& error) override {
        // Chunks are joined into one body, so it reads the same as one sent whole.
        return on_body_impl(bytes, error);
    }

    void on_response_impl(int, Text, int, Error&) override {}
    void on_header_impl(Error&) override {}
    void on_body_init_impl(const boost::optional<uint64_t>&, Error&) override {}
    void on_chunk_header_impl(uint64_t, Text, Error&) override {}
    void on_finish_impl(Error&) override {}
};

}  // namespace quimbly::server
