#pragma once

#include <string_view>

namespace quimbly {

/// Whether a picture from outside can be decoded for a bounded amount of work, told from its structure alone
/// and without decoding it. Decoding costs more than the bytes suggest where a file repeats what makes the
/// decoder pass over the whole picture: a progressive JPEG's scans, or a PNG's compressed side chunks, each
/// of which may unpack to megabytes. The caps lie far above what cameras and encoders make. Bytes in any
/// other format pass, for the decoder to refuse.
bool withinDecodingBudget(std::string_view bytes);

}  // namespace quimbly
