/*
 * Converts text between UTF-8 and Windows-1254 through one table for the upper 128 bytes; bytes
 * below 0x80 are the same in both. Each direction walks the text a character at a time, decoding
 * or looking up a code point and then encoding it. Malformed or unmappable input never stops a
 * conversion: a substitute character is written and the walk goes on. The functions share no state
 * beyond the constant table.
 */
#include "calc/code_page.h"

namespace kesit {

const char32_t kWindows1254Upper[128] = {
    0x20AC, 0x0000, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x0000, 0x0000, 0x0000, // 0x88
    0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x0000, 0x0000, 0x0178, // 0x98
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7, // 0xA0
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF, // 0xA8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7, // 0xB0
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF, // 0xB8
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7, // 0xC0
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF, // 0xC8
    0x011E, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7, // 0xD0: Ğ
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x0130, 0x015E, 0x00DF, // 0xD8: İ Ş
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7, // 0xE0
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF, // 0xE8
    0x011F, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7, // 0xF0: ğ
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x0131, 0x015F, 0x00FF, // 0xF8: ı ş
};

// `at` must lie inside the text, since the first byte is read unchecked. On a return of 0
// codePoint is left as it was.
std::size_t DecodeUtf8(std::string_view text, std::size_t at, char32_t &codePoint) {
    const auto byte = static_cast<unsigned char>(text[at]);
    std::size_t length;
    char32_t lowest;
    if (byte < 0x80) {
        codePoint = byte;
        return 1;
    }
    if ((byte & 0xE0) == 0xC0)
        length = 2, lowest = 0x80;
    else if ((byte & 0xF0) == 0xE0)
        length = 3, lowest = 0x800;
    else if ((byte & 0xF8) == 0xF0)
        length = 4, lowest = 0x10000;
    else
        return 0;
    // Keeps the loop below from reading past the end when the text stops inside a character.
    if (at + length > text.size())
        return 0;
    // The shift leaves just the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for lengths 2, 3
    // and 4. For ı, bytes C4 B1, that is 4, and 4 << 6 | 0x31 gives U+0131.
    char32_t code = byte & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are not
    // UTF-8 either.
    if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    codePoint = code;
    return length;
}

// Does not check its argument, so a surrogate or a value past U+10FFFF must not be passed in.
// U+011E takes the two-byte branch and becomes C4 9E.
void AppendUtf8(std::string &out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool EncodeWindows1254(char32_t codePoint, unsigned char &byte) {
    if (codePoint < 0x80) {
        byte = static_cast<unsigned char>(codePoint);
        return true;
    }
    if (codePoint == 0)
        return false;
    // The index gives the byte: ğ, U+011F, is found at 0x70 and so becomes 0xF0. When nothing
    // matches, `byte` is not written.
    for (unsigned i = 0; i < 128; ++i)
        if (kWindows1254Upper[i] == codePoint) {
            byte = static_cast<unsigned char>(0x80 + i);
            return true;
        }
    return false;
}

// Empty text counts as UTF-8.
bool IsUtf8(std::string_view text) {
    char32_t c;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = DecodeUtf8(text, i, c);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

std::string Windows1254ToUtf8(std::string_view bytes) {
    std::string out;
    // An estimate, exact only for plain ASCII: an upper byte grows to two or three bytes, and the
    // string reallocates if a quarter extra is too little.
    out.reserve(bytes.size() + bytes.size() / 4);
    for (char ch : bytes) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x80) {
            out += ch;
            continue;
        }
        const char32_t c = kWindows1254Upper[byte - 0x80];
        AppendUtf8(out, c != 0 ? c : 0xFFFD);
    }
    return out;
}

std::string Utf8ToWindows1254(std::string_view utf8) {
    std::string out;
    // Enough for any input, since every step consumes at least one byte and writes exactly one.
    out.reserve(utf8.size());
    char32_t c;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t length = DecodeUtf8(utf8, i, c);
        unsigned char byte;
        if (length == 0) {
            out += '?';
            ++i;
            continue;
        }
        out += EncodeWindows1254(c, byte) ? static_cast<char>(byte) : '?';
        i += length;
    }
    return out;
}

} // namespace kesit
