#pragma once

// The records of this folder as JSON. Reading never fails: a field that is missing or of the wrong type
// keeps its default.

#include <vector>

#include "engine/util/json_fwd.h"

namespace quimbly {

template <class Record>
Json toJson(const Record& record);
template <class Record>
Record fromJson(const Json& row, Record defaults = {});

template <class Record>
Json listToJson(const std::vector<Record>& records);
/// Rows that are no objects are left out.
template <class Record>
std::vector<Record> listFromJson(const Json& rows);

}  // namespace quimbly
