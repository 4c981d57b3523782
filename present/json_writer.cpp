#include "present/json_writer.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "calc/number_text.h"

namespace kesit {

JsonWriter::JsonWriter(std::string &out, JsonScratch *scratch)
    : out_(out), buffer_(&own_), scratch_(scratch) {
    if (scratch)
        for (int which = 0; which < JsonScratch::kBuffers; ++which)
            if (!(scratch->taken & (1u << which))) {
                scratch->taken |= 1u << which;
                shared_ = which;
                buffer_ = &scratch->buffers[which];
                break;
            }
    // Room for a whole record with its checks, so that it seldom grows.
    if (buffer_->size() < 4096)
        buffer_->resize(4096);
}

JsonWriter::~JsonWriter() {
    out_.append(buffer_->data(), used_);
    if (shared_ >= 0)
        scratch_->taken &= ~(1u << shared_);
}

void JsonWriter::Grow(std::size_t bytes) { buffer_->resize(2 * (used_ + bytes)); }

void JsonWriter::Open(char bracket) {
    Separate();
    Put(bracket);
    if (depth_ < kMaxDepth)
        ++depth_;
    first_[depth_] = true;
}

void JsonWriter::Close(char bracket) {
    Put(bracket);
    if (depth_ > 0)
        --depth_;
}

void JsonWriter::Quoted(std::string_view text) {
    static const char kHex[] = "0123456789abcdef";
    Put('"');
    // Runs that need no escape are copied whole.
    std::size_t run = 0;
    const char *data = text.data();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        if (byte >= 0x20 && byte != '"' && byte != '\\') [[likely]]
            continue;
        Put(data + run, i - run);
        run = i + 1;
        if (byte >= 0x20) {
            char *at = Room(2);
            at[0] = '\\';
            at[1] = static_cast<char>(byte);
        } else {
            char *at = Room(6);
            std::memcpy(at, "\\u00", 4);
            at[4] = kHex[byte >> 4];
            at[5] = kHex[byte & 0xF];
        }
    }
    Put(data + run, text.size() - run);
    Put('"');
}

std::string JsonWriter::Quote(std::string_view text) {
    std::string out;
    {
        JsonWriter w(out);
        w.String(text);
    }
    return out;
}

void JsonWriter::String(std::string_view text) {
    Separate();
    Quoted(text);
}

namespace {

// Writes `value` as std::to_chars(first, last, value) does, for the values
// where that is cheap to see: 1e-5 < |value| < 1e5 holding a whole number
// or one with one or two decimals (most inputs: 130, 3650, 2300.1). Below
// 1e5 the fixed form is never longer than the exponent form, so to_chars
// writes it; and a value that reads back from n / 10^k is written with k
// decimals, the fewest that read back. Returns nullptr for other values.
char *ShortDecimal(char *at, double value) {
    const double magnitude = std::fabs(value);
    if (!(magnitude < 1e5) || value == 0)
        return nullptr;
    long long scaled = 0;
    int decimals = 0;
    if (value == std::trunc(value)) {
        scaled = static_cast<long long>(value);
    } else {
        if (magnitude < 1)
            return nullptr; // 0.0005 is "5e-04"
        // Hundredths, with one division: any rounding will do, the test is
        // exact. A value that is n / 100 with n a multiple of 10 is also
        // (n / 10) / 10, the same double, and one decimal is its shortest.
        const double x = value * 100;
        scaled = static_cast<long long>(x < 0 ? x - 0.5 : x + 0.5);
        if (static_cast<double>(scaled) / 100 != value)
            return nullptr;
        decimals = 2;
        if (scaled % 10 == 0) {
            scaled /= 10;
            decimals = 1;
        }
    }
    if (scaled < 0) {
        *at++ = '-';
        scaled = -scaled;
    }
    const long long unit = decimals == 0 ? 1 : decimals == 1 ? 10 : 100;
    at = std::to_chars(at, at + 24, scaled / unit).ptr;
    if (decimals > 0) {
        *at++ = '.';
        long long fraction = scaled % unit;
        if (decimals == 2) {
            *at++ = static_cast<char>('0' + fraction / 10);
            fraction %= 10;
        }
        *at++ = static_cast<char>('0' + fraction);
    }
    return at;
}

} // namespace

void JsonWriter::Number(double value) {
    if (!std::isfinite(value)) {
        Null();
        return;
    }
    Separate();
    char *at = Room(32);
    char *end = ShortDecimal(at, value);
    if (!end)
        end = scratch_ ? scratch_->numbers.Write(at, value) : ToChars(at, at + 32, value).ptr;
    used_ -= static_cast<std::size_t>(at + 32 - end);
}

void JsonWriter::Integer(std::int64_t value) {
    Separate();
    char *at = Room(24);
    const auto end = std::to_chars(at, at + 24, value).ptr;
    used_ -= static_cast<std::size_t>(at + 24 - end);
}

void JsonWriter::Bool(bool value) {
    Separate();
    if (value)
        Put("true", 4);
    else
        Put("false", 5);
}

void JsonWriter::Null() {
    Separate();
    Put("null", 4);
}

} // namespace kesit
