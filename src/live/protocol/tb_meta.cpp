/*
 * Packs a music snippet into one element and unpacks it. The id, the audio and the picture have
 * fields of their own; the rest goes into `lastmove`, each value between an opening and a closing
 * tag, so that a reader finds it by name and not by position. What is read back is cut to length
 * limits, and the duration is kept within its range.
 */
#include "live/protocol/tb_meta.h"

#include <algorithm>

#include "engine/util/strings.h"

namespace quimbly::live {
namespace {

constexpr std::string_view kBlank = "<!SP!>";
/// Twice that of any preview. The popup stays for as long as a snippet lasts.
constexpr int kLongestDuration = 60'000;

std::string opening(const std::string& tag) {
    return "<!" + tag + "!>";
}

std::string closing(const std::string& tag) {
    return "<!!" + tag + "!!>";
}

std::string tagged(const std::string& tag, const std::string& value) {
    return opening(tag) + value + closing(tag);
}

// A missing number still gets its tags, with nothing between them.
std::string tagged(const std::string& tag, std::optional<int> number) {
    return tagged(tag, number ? std::to_string(*number) : "");
}

}  // namespace

Element encodeStr(const TbFavEntry& snippet) {
    const std::string tbMeta = tagged("artist", snippet.artist) + tagged("title", snippet.title) +
                               tagged("ca1id", snippet.c1id) + tagged("ca2id", snippet.c2id) +
                               tagged("ca3id", snippet.c3id) + tagged("durat", snippet.duration) +
                               tagged("fullsr", snippet.fullSongRef) + tagged("source", snippet.src);
    // Commas are taken out because the message list would turn them into "%2C", which `decodeStr`
    // does not undo. An artist "A B" travels as "<!artist!>A<!SP!>B<!!artist!!>".
    return {snippet.id, snippet.snipAudio, snippet.snipPic, Action::Snippet,
            replaceAll(replaceAll(tbMeta, ",", ""), " ", kBlank)};
}

TbFavEntry decodeStr(const Element& element) {
    const auto value = [&tbMeta = element.lastmove](const std::string& tag, size_t longest = kLongestText) {
        const size_t open = tbMeta.find(opening(tag)), close = tbMeta.find(closing(tag));
        const size_t start = open + opening(tag).size();
        // `start` means nothing when the opening tag was not found, so this check must come before
        // its use. It also refuses a closing tag that stands before its opening one.
        if (open == std::string::npos || close == std::string::npos || close < start) return std::string();
        // Cut after the blanks are restored, so the limit counts a space as one byte and not as
        // six.
        return firstBytes(replaceAll(std::string_view(tbMeta).substr(start, close - start), kBlank, " "),
                          longest);
    };
    const auto number = [&](const std::string& tag) {
        // `wholeIn` alone would read a missing number as 0; the check keeps it missing.
        return parseNumber(value(tag)) ? std::optional(wholeIn(value(tag))) : std::nullopt;
    };
    // A duration of 90000 becomes 60000, and a negative one becomes 0.
    return {.id = firstBytes(element.id, kLongestText),
            .artist = value("artist"),
            .title = value("title"),
            .c1id = number("ca1id"),
            .c2id = number("ca2id"),
            .c3id = number("ca3id"),
            .snipAudio = firstBytes(element.x, kLongestUrl),
            .snipPic = firstBytes(element.y, kLongestUrl),
            .duration = std::clamp(number("durat").value_or(0), 0, kLongestDuration),
            .fullSongRef = value("fullsr", kLongestUrl),
            .src = number("source").value_or(1)};
}

}  // namespace quimbly::live
