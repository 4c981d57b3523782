#pragma once

// Windows-1254, the Turkish Windows code page: the single-byte code page of
// the window's field texts, and the encoding of Turkish Excel's plain CSV.
// Built in as a table of its 128 upper code points (the code page is fixed),
// with UTF-8 decoding as strict as the C library's: no overlong forms, no
// surrogates, nothing past U+10FFFF.

#include <cstddef>
#include <string>
#include <string_view>

namespace kesit {

// The character of byte 0x80 + i, or 0 where the code page defines none
// (0x81, 0x8D, 0x8E, 0x8F, 0x90, 0x9D, 0x9E).
extern const char32_t kWindows1254Upper[128];

// The length of the UTF-8 character at `text[at]`, with its code point; 0
// when the bytes there are not one.
std::size_t DecodeUtf8(std::string_view text, std::size_t at, char32_t &codePoint);

// Appends `codePoint` to `out` in UTF-8.
void AppendUtf8(std::string &out, char32_t codePoint);

// The code-page byte of `codePoint`; false when the code page has none.
bool EncodeWindows1254(char32_t codePoint, unsigned char &byte);

// Whether `text` is UTF-8 throughout.
bool IsUtf8(std::string_view text);

// Code-page text as UTF-8; a byte the code page leaves undefined becomes
// U+FFFD.
std::string Windows1254ToUtf8(std::string_view bytes);

// UTF-8 text in the code page; a character it lacks, and each byte that is
// not UTF-8, becomes "?".
std::string Utf8ToWindows1254(std::string_view utf8);

} // namespace kesit
