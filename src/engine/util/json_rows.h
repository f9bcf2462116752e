#pragma once

// Reading a long list out of a large JSON text without building the whole of it in memory.

#include <functional>
#include <string>
#include <string_view>

#include "engine/util/json_fwd.h"

namespace quimbly {

/// Where the rows lie: in the array `rowsKey` of the top object, or with no key in the top array. The array
/// `itemsKey` of a row, which may be long, is left out of the row; its objects go one by one to `item`,
/// before the row itself goes to `row`.
struct JsonRows {
    std::string rowsKey;
    std::string itemsKey;
    std::function<void(const Json& item)> item;
    std::function<void(Json row)> row;
};

/// Hands over each object as soon as it has ended, so a text that breaks off has its earlier rows read.
/// Returns whether the whole text was JSON. Values nested deeper than `parseJson` takes stop the reading.
bool readJsonRows(std::string_view text, const JsonRows& rows);

}  // namespace quimbly
