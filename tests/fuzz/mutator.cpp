// Most changes of a single byte only make an input unreadable. So half of all mutations replace one whole
// value, in a JSON text, a list of fields or an address, by one that tends to hurt.

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

constexpr const char* kSeparators = "\n \",:*=&/<>[]{}";

// clang-format off
constexpr std::string_view kValues[] = {
    "0", "-1", "1", "2", "13", "99", "0.5", "1e9", "-1e9", "1e18", "-1e18", "1e19", "1e308", "-1e308", "1e-320", "nan", "inf",
    "2147483647", "-2147483648", "999999999999999", "-999999999999999", "9007199254740992",
    "9223372036854775807", "-9223372036854775807", "18446744073709551615",
    "null", "true", "[]", "{}", "[[]]", "[{}]", "\"\"", "\"a\"",
    "", "-", " ", "B", "G", "CR", "TM", "..", "../a", "###", "<<N1>>", "{0}", "%", "%00", "%ff", "%2F",
    "\\u0000", "\\n", "\xFF", "\xC3", "é", "😀"};
// clang-format on

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
    std::mt19937 random(seed);
    if (size == 0 || random() % 2) return LLVMFuzzerMutate(data, size, maxSize);

    std::string input(data, data + size);
    // Counted from a separator, so that a long value is no likelier to be chosen than a short one.
    size_t start = 0;
    for (int tries = 0; tries < 20 && start == 0; ++tries) {
        const size_t at = random() % size;
        const bool startsValue =
            input.find_first_of(kSeparators, at) == at && input.find_first_not_of(kSeparators, at) == at + 1;
        // What stands before '":' is the name of a member.
        const size_t next = std::min(input.find_first_of(kSeparators, at + 1), size);
        if (startsValue && input[at] != '\n' && input.compare(next, 2, "\":") != 0) start = at + 1;
    }
    size_t end = std::min(input.find_first_of(kSeparators, start), size);
    // Now and then a text loses its quotes as well, and so changes its type.
    if (start > 0 && input[start - 1] == '"' && input[end] == '"' && random() % 4 == 0) --start, ++end;

    const std::string_view value = kValues[random() % std::size(kValues)];
    input.replace(start, end - start, value);
    if (random() % 16 == 0) input.insert(start, random() % 300, value.empty() ? '9' : value.front());
    return input.copy(reinterpret_cast<char*>(data), maxSize);
}
