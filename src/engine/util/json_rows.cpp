/*
 * Follows the parser's events and hands out rows and items as they end, so that only the values
 * still open are held. An opening event pushes an empty value, and a closing one pops it into
 * `add`, which hands it over, drops it or puts it into its parent. An event that returns false
 * stops the parser.
 */
#include "engine/util/json_rows.h"

#include "engine/util/json.h"
#include "engine/util/strings.h"

namespace quimbly {
namespace {

/// Builds each value as the parser finds it, but hands rows and items over instead of keeping them.
class RowReader {
public:
    explicit RowReader(const JsonRows& rows) : rows_(rows) {}

    bool null() { return add(nullptr); }
    bool boolean(bool value) { return add(value); }
    bool number_integer(Json::number_integer_t value) { return add(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return add(value); }
    bool number_float(Json::number_float_t value, const std::string&) { return add(value); }
    bool string(std::string& value) { return add(std::move(value)); }
    bool binary(Json::binary_t&) { return false; }

    bool start_object(size_t) { return open(Json::object()); }
    bool start_array(size_t) {
        const size_t depth = open_.size();
        // Depth is the number of values open around this array. A keyed array of rows must
        // therefore sit at depth 1, directly in the top object, whose current key is `key()`.
        if (rows_.rowsKey.empty() ? depth == 0 : depth == 1 && key() == rows_.rowsKey) rowsAt_ = depth;
        // With the rows array at depth 1, a row opens at 2 and an array directly inside the row at
        // 3, hence the 2.
        if (rowsAt_ && depth == *rowsAt_ + 2 && !rows_.itemsKey.empty() && key() == rows_.itemsKey)
            itemsAt_ = depth;
        return open(Json::array());
    }
    bool key(std::string& name) {
        keys_.back() = std::move(name);
        return true;
    }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool parse_error(size_t, const std::string&, const Json::exception&) { return false; }

private:
    // Bounded as `parseJson` bounds it.
    static constexpr size_t kMaxDepth = 65;

    const std::string& key() const {
        static const std::string kNone;
        return keys_.empty() ? kNone : keys_.back();
    }

    // Both stacks grow and shrink together, so that `key()` is the current key of the innermost
    // open value; for an array it stays empty.
    bool open(Json value) {
        if (open_.size() >= kMaxDepth) return false;
        open_.push_back(std::move(value));
        keys_.emplace_back();
        return true;
    }

    bool close() {
        Json value = std::move(open_.back());
        const size_t depth = open_.size() - 1;
        open_.pop_back();
        keys_.pop_back();
        // After the pop, depth is again what it was when this value opened, so a match means that
        // the marked array itself has ended. Without the reset, objects in a later array at the
        // same depth would be taken for rows or items.
        if (depth == rowsAt_) rowsAt_.reset();
        if (depth == itemsAt_) itemsAt_.reset();
        return add(std::move(value));
    }

    bool add(Json value) {
        const size_t depth = open_.size();
        if (depth == 0) return true;
        // Items are never attached to their array, so it ends empty and goes into the row as such.
        if (itemsAt_ && depth == *itemsAt_ + 1) {
            if (value.is_object() && rows_.item) rows_.item(value);
            return true;
        }
        if (rowsAt_ && depth == *rowsAt_ + 1) {
            // Entries that are no objects are skipped and do not count towards `mostRows`.
            if (!value.is_object()) return true;
            if (rows_.row) rows_.row(std::move(value));
            // With `mostRows` at 2, the second row makes this 2 < 2. The false stops the parser,
            // and `readJsonRows` returns false even if the text was well formed.
            return ++handed_ < rows_.mostRows;
        }
        Json& parent = open_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
        } else {
            parent[key()] = std::move(value);
        }
        return true;
    }

    const JsonRows& rows_;
    std::vector<Json> open_;
    std::vector<std::string> keys_;
    /// How many values are open around the array of rows, and around the items of the current row.
    std::optional<size_t> rowsAt_, itemsAt_;
    size_t handed_ = 0;
};

}  // namespace

bool readJsonRows(std::string_view text, const JsonRows& rows) {
    RowReader reader(rows);
    // A copy only for the rare text that needs mending.
    if (isValidUtf8(text)) return Json::sax_parse(text.begin(), text.end(), &reader);
    const std::string mended = validUtf8(text);
    return Json::sax_parse(mended.begin(), mended.end(), &reader);
}

}  // namespace quimbly
