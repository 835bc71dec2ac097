// A small JSON reader for the scenario runner's output.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace shell_test {

// Turns JSON text into a tree of Json values by recursive descent. JsonReader::Read starts a
// reader, Value looks at the next character and picks the branch, and objects and arrays call
// Value again for what they hold. All steps share one cursor, pos_, and each leaves it just behind
// what it took. A Json has room for every kind at once, but only the field that matches its kind
// means anything. Malformed syntax ends in Fail, which throws, so no half-read tree comes back.
struct Json {
    enum Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Null;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<Json> items;
    std::map<std::string, Json> members;

    // The way to ask for an optional member: it gives false for a missing key and also for a value
    // that is not an object, where operator[] would throw.
    bool Has(const std::string& key) const { return kind == Object && members.count(key) != 0; }
    // Uses find because a map's own operator[] would insert an empty value for a missing key and
    // is not usable on a const map. The reference lives only as long as this Json.
    const Json& operator[](const std::string& key) const {
        auto it = members.find(key);
        if (kind != Object || it == members.end()) throw std::runtime_error("no member " + key);
        return it->second;
    }
    const Json& operator[](size_t i) const {
        if (kind != Array || i >= items.size()) throw std::runtime_error("no item");
        return items[i];
    }
};

class JsonReader {
public:
    // Reads one whole value; throws on anything that is not strict JSON.
    static Json Read(const std::string& s) {
        JsonReader r(s);
        Json v = r.Value();
        r.Space();
        // Space after the value is fine, anything else is not: "1 2" reads the 1 and then fails
        // here.
        if (r.pos_ != s.size()) r.Fail("trailing text");
        return v;
    }

private:
    explicit JsonReader(const std::string& s) : s_(s) {}

    // The reported position is where the cursor stands, which is one past the culprit when that
    // character was already taken, as with a bad hex digit.
    [[noreturn]] void Fail(const std::string& why) {
        throw std::runtime_error("JSON: " + why + " at " + std::to_string(pos_));
    }
    void Space() {
        while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r')) ++pos_;
    }
    // Skips blanks first, and they stay skipped even when the answer is false. That suits the
    // places between tokens, but not the inside of a string or number.
    bool Eat(char c) {
        Space();
        if (pos_ < s_.size() && s_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    void Expect(char c) {
        if (!Eat(c)) Fail(std::string("expected ") + c);
    }
    // Skips no blanks and does not look at what follows the word. "nullx" matches null here, and
    // the x is then refused by whoever reads next.
    bool Word(const char* w) {
        const std::string word = w;
        if (s_.compare(pos_, word.size(), word) == 0) {
            pos_ += word.size();
            return true;
        }
        return false;
    }

    Json Value() {
        Space();
        if (pos_ >= s_.size()) Fail("end of text");
        Json v;
        const char c = s_[pos_];
        if (c == '{') {
            ++pos_;
            v.kind = Json::Object;
            // The empty object is settled before the loop, because the loop insists on a key. So a
            // comma before the closing brace, as in {"a":1,}, fails with "expected a key".
            if (Eat('}')) return v;
            do {
                Space();
                if (pos_ >= s_.size() || s_[pos_] != '"') Fail("expected a key");
                const std::string key = StringBody();
                // Without this check the later value would silently replace the earlier one in the
                // map.
                if (v.members.count(key)) Fail("duplicate key " + key);
                Expect(':');
                v.members[key] = Value();
            } while (Eat(','));
            Expect('}');
        } else if (c == '[') {
            ++pos_;
            v.kind = Json::Array;
            if (Eat(']')) return v;
            // In [1,] the comma leads to another Value, which finds the bracket and fails as a bad
            // number.
            do v.items.push_back(Value());
            while (Eat(','));
            Expect(']');
        } else if (c == '"') {
            v.kind = Json::String;
            v.text = StringBody();
        } else if (Word("null")) {
            v.kind = Json::Null;
        } else if (Word("true")) {
            v.kind = Json::Bool;
            v.boolean = true;
        } else if (Word("false")) {
            v.kind = Json::Bool;
        } else {
            // Whatever matched nothing above lands here, so a stray character is reported as "bad
            // number".
            v.kind = Json::Number;
            v.number = NumberBody();
        }
        return v;
    }

    // Walks the JSON grammar by hand before converting, because std::stod alone would also take
    // forms that JSON forbids, such as "+1", ".5" or "inf".
    double NumberBody() {
        const size_t start = pos_;
        if (pos_ < s_.size() && s_[pos_] == '-') ++pos_;
        auto digits = [&] {
            const size_t from = pos_;
            while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') ++pos_;
            return pos_ - from;
        };
        if (pos_ < s_.size() && s_[pos_] == '0') {
            // A leading zero stands alone: of "01" only the 0 is taken, and the 1 is left to be
            // refused by the caller.
            ++pos_;
        } else if (digits() == 0) {
            Fail("bad number");
        }
        if (pos_ < s_.size() && s_[pos_] == '.') {
            ++pos_;
            if (digits() == 0) Fail("bad fraction");
        }
        if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
            ++pos_;
            if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) ++pos_;
            if (digits() == 0) Fail("bad exponent");
        }
        return std::stod(s_.substr(start, pos_ - start));
    }

    unsigned Hex4() {
        if (pos_ + 4 > s_.size()) Fail("short \\u");
        unsigned v = 0;
        for (int i = 0; i < 4; ++i) {
            const char h = s_[pos_++];
            // The first digit ends up highest: "20AC" grows through 0x2, 0x20 and 0x20A to 0x20AC.
            v <<= 4;
            if (h >= '0' && h <= '9') v |= h - '0';
            else if (h >= 'a' && h <= 'f') v |= h - 'a' + 10;
            else if (h >= 'A' && h <= 'F') v |= h - 'A' + 10;
            else Fail("bad \\u");
        }
        return v;
    }

    // Six bits go into each following byte and the rest into the first: 0x20AC becomes E2 82 AC.
    static void PutUtf8(std::string& out, uint32_t cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // The cursor must be on the opening quote, which is skipped unchecked, and ends behind the
    // closing one.
    std::string StringBody() {
        ++pos_;  // the opening quote
        std::string out;
        while (true) {
            if (pos_ >= s_.size()) Fail("unterminated string");
            // Unsigned, so that UTF-8 bytes from 0x80 up are not negative and taken for control
            // characters below.
            const unsigned char c = static_cast<unsigned char>(s_[pos_++]);
            if (c == '"') return out;
            if (c < 0x20) Fail("raw control character in a string");
            if (c != '\\') {
                out += static_cast<char>(c);
                continue;
            }
            if (pos_ >= s_.size()) Fail("bad escape");
            const char e = s_[pos_++];
            switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    uint32_t cp = Hex4();
                    if (cp >= 0xD800 && cp < 0xDC00) {
                        if (!Word("\\u")) Fail("lone surrogate");
                        const uint32_t low = Hex4();
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    }
                    PutUtf8(out, cp);
                    break;
                }
                default: Fail("bad escape");
            }
        }
    }

    // Borrowed, not copied: the text must outlive the reader, which holds as the reader exists
    // only inside Read.
    const std::string& s_;
    size_t pos_ = 0;
};

}  // namespace shell_test
