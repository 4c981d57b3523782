#pragma once

// Field texts in and result texts out: how the window's texts become the
// run's numbers, and its results become texts.

#include <cstddef>
#include <string>
#include <string_view>

namespace kesit {

// A field's text as the window holds it: at most 100 single-byte characters
// in the Turkish Windows code page (Windows-1254). A longer text keeps its
// first 100 characters; a character the code page cannot represent, and
// each byte of invalid UTF-8, becomes "?".
class FieldText {
  public:
    static constexpr std::size_t kMaxLength = 100;

    FieldText() = default;
    // Converts UTF-8 to the code page, keeping the first 100 characters.
    explicit FieldText(std::string_view utf8);

    std::string_view text() const { return {chars_, length_}; }
    std::size_t size() const { return length_; }
    bool empty() const { return length_ == 0; }

    friend FieldText TrimSpaces(FieldText text);

  private:
    char chars_[kMaxLength] = {};
    std::size_t length_ = 0;
};

// Removes trailing, then leading, spaces (code 32 only; tabs stay).
FieldText TrimSpaces(FieldText text);

// The value of an input field's text. Never rejects a text: a malformed
// number reads as the digits met before the reader stopped. Throws
// CalcFault (overflow) for a value beyond the double range.
double ReadFieldValue(std::string_view utf8);

// The text of a result field: two decimals, right-aligned to 7 characters.
std::string FormatResult(double value);

} // namespace kesit
