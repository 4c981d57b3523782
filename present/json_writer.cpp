/*
 * Builds JSON text in a growing buffer and appends it to the caller's string on destruction. Each
 * value first passes Separate, which puts a comma unless it follows a key or comes first in its
 * bracket. Opening and closing brackets move the depth that selects this first-value flag. Calls
 * must therefore come in document order, each key just before its value.
 */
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
    // Until here the caller's string lacks this text; clearing the bit lets a later writer take
    // the buffer.
    out_.append(buffer_->data(), used_);
    if (shared_ >= 0)
        scratch_->taken &= ~(1u << shared_);
}

// Sizing from used_ plus the request always leaves enough room: 4000 used and 200 asked give 8400.
// Resizing may move the storage, so pointers from earlier Room calls die here.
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
        // The inner scope destroys the writer, which fills `out` before it is returned.
        JsonWriter w(out);
        w.String(text);
    }
    return out;
}

void JsonWriter::String(std::string_view text) {
    Separate();
    Quoted(text);
}

void JsonWriter::Number(double value) {
    if (!std::isfinite(value)) {
        Null();
        return;
    }
    Separate();
    char *at = Room(32);
    char *end = portable::ShortDecimal(at, value);
    if (!end)
        end = scratch_ ? scratch_->numbers.Write(at, value) : ToChars(at, at + 32, value).ptr;
    // Room counted all 32 bytes as used; the unwritten tail is given back. For 0.25, four
    // characters stay and 28 return.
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
