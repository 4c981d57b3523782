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

namespace kesit {

class JsonWriter {
  public:
    // Appends to `out`; the text is complete when the writer is destroyed.
    explicit JsonWriter(std::string &out);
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
    // Where the text is written, then appended to out_: a buffer shared by
    // the writers in turn, which keeps its size (a string made longer is
    // filled with zeros first, which cost as much as the record), or, for a
    // writer made while all of them are taken, a buffer of its own.
    std::string own_;
    std::string *buffer_;
    int shared_ = -1;      // which shared buffer, or -1 for own_
    std::size_t used_ = 0; // bytes of the buffer that hold text
    int depth_ = 0;
    bool first_[kMaxDepth + 1] = {true};
    bool afterKey_ = false;
};

} // namespace kesit
