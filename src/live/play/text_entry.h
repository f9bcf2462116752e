#pragma once

#include "core/widgets/parked_field.h"
#include "live/play/letters.h"

namespace quimbly::live {

/// The text menu: a field whose text flies when it is submitted.
class TextEntry {
public:
    TextEntry(Vesk& vesk, Menus& menus, Letters& letters);

private:
    void showField(const Group& contents);
    void edited(const std::string& text);
    void submit();

    Vesk& vesk_;
    Menus& menus_;
    Letters& letters_;
    ParkedField field_;
    /// The last text that was short enough.
    std::string msgValue_;
};

}  // namespace quimbly::live
