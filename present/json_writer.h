#pragma once

// A streaming JSON writer for kesit-calc's records: appends to a string,
// puts the commas and quotes, escapes strings, and writes numbers in the
// shortest text that reads back to the same double (std::to_chars).
//
// Our own rather than a library's: Debian 12's RapidJSON (1.1.0) does
// pointer arithmetic on a null pointer in its writer's stack, which the
// sanitizer runs stop at, and building a document first (nlohmann-json)
// costs several times the calculation per line. Output is checked by two
// parsers: Python's in the tests, nlohmann-json's in the fuzzer.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "calc/number_text.h"

namespace kesit {

// The shortest texts of numbers written lately, by their bits. The beams
// of a building share their bar areas, centroids and material ratios, and
// a look-up costs a fraction of std::to_chars; the text is to_chars's
// either way.
class RecentNumbers {
  public:
    // Writes `value`'s text at `at`, which has room for 32 characters.
    char *Write(char *at, double value) {
        std::uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        Entry &entry = entries_[(bits * 0x9E3779B97F4A7C15ull) >> (64 - kBits)];
        if (entry.length == 0 || entry.bits != bits) {
            char text[32];
            char *end = ToChars(text, text + sizeof text, value).ptr;
            const std::size_t length = static_cast<std::size_t>(end - text);
            std::memcpy(at, text, sizeof text);
            // The rare text too long to keep is written, not kept.
            if (length > sizeof entry.text)
                return at + length;
            std::memcpy(entry.text, text, sizeof entry.text);
            entry.bits = bits;
            entry.length = static_cast<std::uint8_t>(length);
            return at + length;
        }
        // All of the text's room at once: a fixed-size copy is two moves, one
        // of its length a slow string instruction. The caller has the room.
        std::memcpy(at, entry.text, sizeof entry.text);
        return at + entry.length;
    }

  private:
    // 8,192 texts (256 kB): a table of beams meets its materials' ratios and
    // strengths again further apart than 2,048 held, which missed two fifths
    // more often. An entry is half a cache line and never spans two.
    static constexpr int kBits = 13;
    struct alignas(32) Entry {
        std::uint64_t bits = 0;
        char text[23] = {};      // all but the longest shortest doubles (24)
        std::uint8_t length = 0; // 0: empty
    };
    Entry entries_[1 << kBits];
};

// What JSON writers keep from one record to the next, owned by whoever
// writes the records: the buffers they write into (a string made longer is
// filled with zeros first, which cost as much as the record, so each keeps
// its size), the texts of numbers written lately, and objects' texts kept
// by their writer's key (a bar arrangement's). One record's writers at a
// time: the record's and those made while it writes.
struct JsonScratch {
    static constexpr int kBuffers = 4;
    std::string buffers[kBuffers];
    unsigned taken = 0; // a bit per buffer
    RecentNumbers numbers;
    struct KeptText {
        std::uint64_t key[4] = {};
        std::string json; // empty: nothing kept
    };
    KeptText kept[256];
};

class JsonWriter {
  public:
    // Appends to `out`; the text is complete when the writer is destroyed.
    // With `scratch`, writes in one of its buffers and through its numbers.
    explicit JsonWriter(std::string &out, JsonScratch *scratch = nullptr);
    ~JsonWriter();
    JsonWriter(const JsonWriter &) = delete;
    JsonWriter &operator=(const JsonWriter &) = delete;

    void StartObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void StartArray() { Open('['); }
    void EndArray() { Close(']'); }

    // Inside an object: the next value's key, which needs no escape.
    // A literal's length is known where it is written: its copy is a few
    // moves rather than a call.
    template <std::size_t N> void Key(const char (&key)[N]) {
        Separate();
        char *at = Room(N + 2);
        at[0] = '"';
        std::memcpy(at + 1, key, N - 1);
        at[N] = '"';
        at[N + 1] = ':';
        afterKey_ = true;
    }
    void Key(std::string_view key) {
        Separate();
        char *at = Room(key.size() + 3);
        at[0] = '"';
        std::memcpy(at + 1, key.data(), key.size());
        at[key.size() + 1] = '"';
        at[key.size() + 2] = ':';
        afterKey_ = true;
    }

    // `text` must be UTF-8 (see ValidUtf8).
    void String(std::string_view text);
    // A string already quoted and escaped (see Quote): the program's own
    // sentences, escaped once rather than for every record.
    void QuotedString(std::string_view quoted) { Raw(quoted); }
    // A string of the program's own with nothing to escape ("results").
    void Name(std::string_view name) {
        Separate();
        char *at = Room(name.size() + 2);
        at[0] = '"';
        std::memcpy(at + 1, name.data(), name.size());
        at[name.size() + 1] = '"';
    }
    // A value already written as JSON (a string, an object).
    void Raw(std::string_view json) {
        Separate();
        Put(json.data(), json.size());
    }
    // `text` in quotes, escaped as JSON has it.
    static std::string Quote(std::string_view text);
    // A value that is not finite has no JSON number: null.
    void Number(double value);
    void Integer(std::int64_t value);
    void Bool(bool value);
    void Null();
    // What the writer was made with, for the writers made while it writes.
    JsonScratch *Scratch() const { return scratch_; }

  private:
    static constexpr int kMaxDepth = 16;

    // Writing goes straight into the string's storage, grown ahead; the
    // bookkeeping of std::string per character cost as much as the
    // calculation.
    char *Room(std::size_t bytes) {
        if (used_ + bytes > buffer_->size())
            Grow(bytes);
        char *at = &(*buffer_)[used_];
        used_ += bytes;
        return at;
    }
    void Grow(std::size_t bytes);
    void Put(char ch) { *Room(1) = ch; }
    void Put(const char *text, std::size_t bytes) {
        if (bytes > 0)
            std::memcpy(Room(bytes), text, bytes);
    }
    void Separate() {
        if (afterKey_) {
            afterKey_ = false;
            return;
        }
        if (!first_[depth_])
            Put(',');
        first_[depth_] = false;
    }
    void Open(char bracket);
    void Close(char bracket);
    void Quoted(std::string_view text);

    std::string &out_;
    // Where the text is written, then appended to out_: one of the
    // scratch's buffers, or, without a scratch or while all of them are
    // taken, a buffer of its own.
    std::string own_;
    std::string *buffer_;
    JsonScratch *scratch_;
    int shared_ = -1;      // which of the scratch's buffers, or -1 for own_
    std::size_t used_ = 0; // bytes of the buffer that hold text
    int depth_ = 0;
    bool first_[kMaxDepth + 1] = {true};
    bool afterKey_ = false;
};

} // namespace kesit
