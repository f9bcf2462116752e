#pragma once

#include <string_view>

#include "server/message.h"

namespace quimbly::server {

/// The cloud database's error codes.
enum class CloudError {
    TooManyRequests = 100,  ///< what the service calls a failed connection, and answers a limit with
    NotFound = 101,         ///< also a wrong user name or password
    BadJson = 107,
    WrongType = 111,
    ObjectTooLarge = 116,
    Forbidden = 119,
    BadFileName = 122,
    BadEmail = 125,
    FileNotSaved = 130,
    FunctionFailed = 141,
    UsernameMissing = 200,
    PasswordMissing = 201,
    UsernameTaken = 202,
    EmailTaken = 203,
    EmailUnknown = 205,
    NotThatUser = 206,
    BadToken = 209,
    UnsupportedLogin = 252,
    /// Not one of the hosted service's: the server's disk is full, and it writes nothing until there is room.
    DiskFull = 507,
};

/// Ends the request with the error, by throwing a Refusal.
[[noreturn]] void refuse(CloudError error, std::string_view text);
/// Ends a request that the server has no time for now. A phone shows its general error and tries later.
[[noreturn]] void refuseAsBusy();

/// A refusal that the network makes of a request to the cloud, such as of a body past its bound, with the
/// code that phones read.
Response cloudRefusal(int status, std::string_view text);

}  // namespace quimbly::server
