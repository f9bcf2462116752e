#pragma once

// The records of this folder as JSON. Reading never fails: a field that is missing or of the wrong type
// keeps its default.

#include <cstdint>
#include <vector>

#include "engine/util/json_fwd.h"

namespace quimbly {

template <class Record>
Json toJson(const Record& record);
template <class Record>
Record fromJson(const Json& row, Record defaults = {});

template <class Record>
Json listToJson(const std::vector<Record>& records);
/// Rows that are no objects are left out, and so are those after the first `most`.
template <class Record>
std::vector<Record> listFromJson(const Json& rows, size_t most = SIZE_MAX);

}  // namespace quimbly
