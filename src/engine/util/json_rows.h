#pragma once

// Reading a long list out of a large JSON text without building the whole of it in memory.

#include <cstddef>
#include <functional>
#include <limits>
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
    /// The reading stops after this many rows, so that a list of any length costs no more than those taken.
    size_t mostRows = std::numeric_limits<size_t>::max();
};

/// Hands over each object as soon as it has ended, so a text that breaks off has its earlier rows read.
/// Returns whether the whole text was JSON and read to its end. Values nested deeper than `parseJson` takes
/// stop the reading.
bool readJsonRows(std::string_view text, const JsonRows& rows);

}  // namespace quimbly
