/*
 * Turns the text of a scenario into settings and a list of events, stopping at the first bad line.
 * ParseScript cuts the text into numbered lines and hands them to a single LineParser, which drops
 * comments, splits the words and chooses by the first one. An "at" line appends an event; the
 * other commands set a field of the script. The parser remembers across lines which once-only
 * commands it has seen, so one instance must serve the whole text. A failure fills the error with
 * the current line number and travels back as false.
 */
#include "tools/scenario/script.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <sstream>

#include "platform/kit.h"

namespace scenario {
namespace {

// Stream extraction skips runs of whitespace, so indentation, tabs and the carriage return of a
// Windows line end never become part of a word.
std::vector<std::string> SplitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

// Takes the word only if the number fills it: "12x" stops at the x and fails, and so does a value
// too large for the type. from_chars knows no plus sign, so a leading one is skipped here; a lone
// "+" then leaves nothing to read and fails. For an unsigned type a minus sign fails too.
template <class Number>
bool ParseNumber(const std::string& word, Number* value) {
    const char* first = word.data();
    const char* last = first + word.size();
    if (first != last && *first == '+') ++first;
    auto [end, ec] = std::from_chars(first, last, *value);
    return ec == std::errc() && end == last && first != last;
}

// A word of the script as a message shows it: cut short, so that a huge word
// gives a short line, and with control bytes escaped, so that a NUL neither
// ends the message early nor passes unseen.
std::string Quoted(const std::string& word) {
    constexpr size_t Shown = 40;
    // The cut steps back while it would fall on a UTF-8 continuation byte, so no character is
    // split. In a long word of three-byte characters, byte 40 lies inside the fourteenth, so the
    // cut moves to 39 and thirteen whole characters are shown.
    size_t cut = std::min(word.size(), Shown);
    while (cut > 0 && cut < word.size() && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80) --cut;
    std::string out = "'";
    for (size_t i = 0; i < cut; ++i) {
        // Unsigned, as a plain char may be negative and bytes of UTF-8 text would then pass for
        // control bytes.
        const unsigned char c = static_cast<unsigned char>(word[i]);
        if (c == 0) {
            out += "\\0";
        } else if (c < 0x20 || c == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += "'";
    if (cut < word.size()) out += "... (" + std::to_string(word.size()) + " bytes)";
    return out;
}

// The rest of the line after the first `count` words, trimmed.
std::string RestAfterWords(const std::string& line, int count) {
    // Each round finds the next word and then the blank after it. From "at 5 shot my file.png"
    // with a count of 3 this leaves "my file.png", with its inner spaces intact, which joining the
    // split words could not promise.
    size_t pos = 0;
    for (int i = 0; i < count; ++i) {
        pos = line.find_first_not_of(" \t\r", pos);
        pos = line.find_first_of(" \t\r", pos);
        if (pos == std::string::npos) return {};
    }
    const size_t first = line.find_first_not_of(" \t\r", pos);
    if (first == std::string::npos) return {};
    const size_t last = line.find_last_not_of(" \t\r");
    return line.substr(first, last - first + 1);
}

class LineParser {
public:
    // Both pointers are kept, not owned, and must stay valid as long as the parser is used.
    LineParser(Script* script, ParseError* error) : script_(script), error_(error) {}

    bool Parse(int number, const std::string& rawLine) {
        number_ = number;
        // A '#' starts a comment wherever it stands, even within a shot's file name. Without one,
        // find gives npos and substr keeps the whole line.
        const std::string line = rawLine.substr(0, rawLine.find('#'));
        const std::vector<std::string> w = SplitWords(line);
        if (w.empty()) return true;
        const std::string& command = w[0];
        if (command == "seed") return ParseSeedOrClock(w, &script_->seed, seenSeed_);
        if (command == "clock") return ParseSeedOrClock(w, &script_->clock, seenClock_);
        if (command == "kitfail") {
            if (w.size() != 1) return Fail("'kitfail' takes no arguments");
            script_->kitFails = true;
            return true;
        }
        if (command == "end") {
            if (w.size() != 2) return Fail("usage: end CALL");
            // The end call has a default, so its value cannot show whether the script already set
            // it; the flag does.
            if (seenEnd_) return Fail("'end' given twice");
            if (!ParseCall(w[1], &script_->endCall)) return false;
            seenEnd_ = true;
            return true;
        }
        if (command == "at") return ParseAt(line, w);
        return Fail("unknown command " + Quoted(command));
    }

private:
    // Returns false so that a caller can report and leave in one statement.
    bool Fail(const std::string& message) {
        error_->line = number_;
        error_->message = message;
        return false;
    }

    bool ParseCall(const std::string& word, int* call) {
        // The value is tested only once the parse has succeeded. Calls count from 1, so "0" and
        // "-3" are refused.
        if (!ParseNumber(word, call) || *call < 1) {
            return Fail("call number must be a whole number of at least 1, not " + Quoted(word));
        }
        return true;
    }

    bool ParseSeedOrClock(const std::vector<std::string>& w, std::optional<uint32_t>* value, bool& seen) {
        if (w.size() != 2) return Fail("usage: " + w[0] + " N");
        if (seen) return Fail("'" + w[0] + "' given twice");
        uint32_t n = 0;
        if (!ParseNumber(w[1], &n)) {
            return Fail(w[0] + " must be a whole number from 0 to 4294967295, not " + Quoted(w[1]));
        }
        *value = n;
        seen = true;
        return true;
    }

    bool ParseAt(const std::string& line, const std::vector<std::string>& w) {
        if (w.size() < 3) return Fail("usage: at CALL mouse|key|close|keyfail|dump|shot ...");
        // Built locally and appended only at the end, so a refused line leaves no half-filled
        // event behind.
        Event event;
        if (!ParseCall(w[1], &event.call)) return false;
        const std::string& what = w[2];
        if (what == "mouse") {
            if (w.size() < 5) return Fail("usage: at CALL mouse X Y [left] [right]");
            // The coordinates are not held to the window: negative or large ones pass as long as
            // they fit an int.
            if (!ParseNumber(w[3], &event.x)) return Fail("mouse x must be a whole number, not " + Quoted(w[3]));
            if (!ParseNumber(w[4], &event.y)) return Fail("mouse y must be a whole number, not " + Quoted(w[4]));
            for (size_t i = 5; i < w.size(); ++i) {
                int bit = 0;
                if (w[i] == "left") {
                    bit = MouseLeft;
                } else if (w[i] == "right") {
                    bit = MouseRight;
                } else {
                    return Fail("mouse button must be 'left' or 'right', not " + Quoted(w[i]));
                }
                // Buttons gather as bits, so "left right" holds both, and a mouse line naming none
                // means that no button is down.
                if ((event.buttons & bit) != 0) return Fail("mouse button '" + w[i] + "' given twice");
                event.buttons |= bit;
            }
            event.kind = Event::Mouse;
        } else if (what == "key") {
            if (w.size() != 5) return Fail("usage: at CALL key escape down|up");
            if (w[3] != "escape") return Fail("unknown key " + Quoted(w[3]) + " (only 'escape')");
            if (w[4] == "down") {
                event.down = true;
            } else if (w[4] == "up") {
                event.down = false;
            } else {
                return Fail("key state must be 'down' or 'up', not " + Quoted(w[4]));
            }
            event.kind = Event::Key;
            event.scanCode = KeyEscape;
        } else if (what == "close" || what == "keyfail" || what == "dump") {
            if (w.size() != 3) return Fail("'at CALL " + what + "' takes no further arguments");
            event.kind = what == "close" ? Event::Close : what == "keyfail" ? Event::KeyFail : Event::Dump;
        } else if (what == "shot") {
            // Taken from the line and not from the words, so that a file name may contain spaces.
            event.file = RestAfterWords(line, 3);
            if (event.file.empty()) return Fail("usage: at CALL shot FILE");
            // The system would take the name only up to it.
            if (event.file.find('\0') != std::string::npos) return Fail("the shot's file name holds a NUL byte");
            event.kind = Event::Shot;
        } else {
            return Fail("unknown event " + Quoted(what) + " (mouse, key, close, keyfail, dump or shot)");
        }
        // Calls need not rise from line to line; a reader that wants call order has to sort.
        script_->events.push_back(event);
        return true;
    }

    Script* script_;
    ParseError* error_;
    int number_ = 0;
    bool seenSeed_ = false;
    bool seenClock_ = false;
    bool seenEnd_ = false;
};

}  // namespace

bool ParseScript(const std::string& text, Script* script, ParseError* error) {
    *script = Script{};
    LineParser parser(script, error);
    // An editor's byte-order mark would hide in front of the first command.
    size_t pos = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    int number = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        // A last line without a line end still counts. The step past the end then ends the loop,
        // and a text ending in a newline gives no extra empty line.
        if (end == std::string::npos) end = text.size();
        ++number;
        if (!parser.Parse(number, text.substr(pos, end - pos))) return false;
        pos = end + 1;
    }
    return true;
}

}  // namespace scenario
