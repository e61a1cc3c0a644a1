#pragma once

namespace QXlsx {

// The look of a cell. Only the workbook's default format is written: a default-made
// Format is that format, and every cell of our workbooks uses it.
class Format
{
public:
    Format() = default;

    // True for the default format (the only one there is).
    bool isEmpty() const { return true; }

    bool operator==(const Format&) const { return true; }
    bool operator!=(const Format&) const { return false; }
};

} // namespace QXlsx
