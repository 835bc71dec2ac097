/*
 * Builds the state dump by appending to a single string, which DumpGameState owns and the helpers
 * receive by pointer or reference. Nesting follows C++ scope: an ObjectWriter adds its opening
 * brace when constructed and its closing brace when destroyed. A nested object or array therefore
 * has to be finished before the enclosing writer takes its next key. The values come from the
 * game's global objects at the moment of the call, so the dump is a snapshot with no state kept
 * between calls.
 */
#include "tools/scenario/state_dump.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "battle/army.h"
#include "battle/battle.h"
#include "battle/damage_numbers.h"
#include "battle/effects.h"
#include "battle/projectiles.h"
#include "campaign/countries.h"
#include "campaign/units.h"
#include "platform/headless.h"
#include "strategy/strategy.h"
#include "strategy/turn.h"

namespace scenario {

std::string JsonString(const char* text) {
    if (text == nullptr) return "null";
    std::string out = "\"";
    for (const char* p = text; *p != '\0'; ++p) {
        // Where plain char is signed, a UTF-8 byte such as 0xC3 would be negative, pass the c <
        // 0x20 test below and be escaped instead of copied.
        const unsigned char c = static_cast<unsigned char>(*p);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else {
                    out += static_cast<char>(c);  // UTF-8 bytes pass through unchanged
                }
        }
    }
    out += '"';
    return out;
}

std::string JsonNumber(double value) {
    // JSON has no spelling for infinity or NaN; to_chars would print inf or nan, which a parser
    // rejects.
    if (!std::isfinite(value)) return "null";
    char buffer[64];
    // Unlike printf, to_chars ignores the locale, so the decimal point cannot turn into a comma.
    // It writes no terminator either, hence the string is built from the range up to end.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return "null";
    return std::string(buffer, end);
}

namespace {

// Writes one JSON object into a string it does not own, which must outlive it. Hand on the string,
// not the writer: a copy would add a second closing brace when destroyed.
class ObjectWriter {
public:
    explicit ObjectWriter(std::string* out) : out_(out) { *out_ += '{'; }
    ~ObjectWriter() { *out_ += '}'; }

    // Adds the separator and the quoted name, then returns the string so that the caller appends
    // exactly one value. Int("x", 1) and then Int("y", 2) give {"x": 1, "y": 2}. The name is not
    // escaped, so it must hold no quotes, backslashes or control characters.
    std::string& Key(const char* name) {
        if (!first_) *out_ += ", ";
        first_ = false;
        *out_ += '"';
        *out_ += name;
        *out_ += "\": ";
        return *out_;
    }
    void Int(const char* name, long long value) { Key(name) += std::to_string(value); }
    void Double(const char* name, double value) { Key(name) += JsonNumber(value); }
    void Text(const char* name, const char* value) { Key(name) += JsonString(value); }

private:
    std::string* out_;
    bool first_ = true;
};

// Serves both the general and the soldier table. WriteArray calls it as write(&out, record), so
// its parameters must keep fitting that call.
void WriteUnit(std::string* out, const UnitRecord& u) {
    ObjectWriter o(out);
    o.Text("name", u.name);
    o.Double("hp", u.hp);
    o.Double("maxHp", u.maxHp);
    o.Double("attack", u.attack);
    o.Double("defence", u.defence);
    o.Int("blockRate", u.blockRate);
    o.Double("speed", u.speed);
    o.Int("soldiers", u.soldiers);
    o.Int("maxSoldiers", u.maxSoldiers);
    o.Int("image", u.image);
    o.Int("width", u.width);
    o.Int("height", u.height);
    o.Int("owner", u.owner);
    o.Double("scale", u.scale);
    o.Int("attackKind", u.attackKind);
    o.Int("formation", u.formation);
    o.Int("canAct", u.canAct);
}

void WriteCountry(std::string* out, const CountryRecord& c) {
    ObjectWriter o(out);
    o.Int("active", c.active);
    o.Text("name", c.name);
    o.Int("markerX", c.markerX);
    o.Int("markerY", c.markerY);
    o.Double("money", c.money);
    o.Int("actingGeneral", c.actingGeneral);
    o.Int("battleMode", c.battleMode);
    o.Int("specialGauge", c.specialGauge);
    o.Int("specialActive", c.specialActive);
    o.Int("hostility", c.hostility);
    o.Int("tax", c.tax);
    o.Int("armyTrainingUses", c.armyTrainingUses);
    o.Int("markerImage", c.markerImage);
}

// The placed slots of an army (free ones carry nothing of this battle).
void WriteArmy(std::string* out, const CArmy& army) {
    ObjectWriter o(out);
    o.Int("wiped", army.IsWiped());
    o.Int("soldierCount", army.CountSoldiers());
    std::string& list = o.Key("slots");
    list += '[';
    bool first = true;
    for (int i = 0; i < ArmySlots; ++i) {
        const BattleSlot& s = army.slots[i];
        // Free slots are skipped before the comma is considered, and the comma depends on first,
        // not on i. With slots 0 and 1 free, slot 2 opens the list without a leading comma.
        if (s.state == SlotFree) continue;
        if (!first) list += ", ";
        first = false;
        ObjectWriter slot(&list);
        // The index is written out because skipped slots make the position in the list differ from
        // the slot number.
        slot.Int("slot", i);
        slot.Text("name", s.unit.name);
        slot.Double("hp", s.unit.hp);
        slot.Double("x", s.x);
        slot.Double("y", s.y);
        slot.Double("homeX", s.homeX);
        slot.Double("homeY", s.homeY);
        slot.Int("state", s.state);
        slot.Int("target", s.target);
        slot.Int("gauge", s.gauge);
        slot.Int("mode", s.mode);
        slot.Int("engaged", s.engaged);
        slot.Int("pinned", s.pinned);
        slot.Int("alpha", s.alpha);
    }
    list += ']';
}

template <class Pool>
int CountActive(const Pool& entries) {
    int n = 0;
    for (const auto& e : entries) n += e.active ? 1 : 0;
    return n;
}

void WriteBattle(std::string* out) {
    ObjectWriter o(out);
    o.Int("resultWritten", BattleScene.resultWritten);
    o.Int("battleOver", BattleScene.battleOver);
    o.Double("sunX", BattleScene.sun.x);
    o.Int("shots", CountActive(Projectiles.shots));
    o.Int("effects", CountActive(Effects.entries));
    o.Int("damageNumbers", CountActive(DamageNumbers.entries));
    // Key runs before WriteArmy is entered, so the name precedes the army's opening brace; that
    // army's writer has closed again before the enemy key is added.
    WriteArmy(&o.Key("player"), PlayerArmy);
    WriteArmy(&o.Key("enemy"), EnemyArmy);
}

template <class Record, class Write>
void WriteArray(std::string& out, const Record* records, int count, Write write) {
    // A count of zero gives []. The count is not checked against the table, so the caller must
    // pass one that fits it.
    out += '[';
    for (int i = 0; i < count; ++i) {
        if (i > 0) out += ", ";
        write(&out, records[i]);
    }
    out += ']';
}

}  // namespace

std::string DumpGameState(int call) {
    std::string out;
    {
        // This writer sits in its own block so that the last brace is added before the return;
        // otherwise the destructor could run after the result had been moved out.
        ObjectWriter o(&out);
        o.Int("call", call);
        o.Int("presented", headless::Presented());
        {
            std::string& turn = o.Key("turn");
            // The inner block closes the turn object here; without it the keys that follow would
            // land inside it.
            ObjectWriter t(&turn);
            t.Int("turnCount", Turn.turnCount);
            t.Int("currentCountry", Turn.currentCountry);
            t.Int("actionDecided", Turn.actionDecided);
            t.Int("enemyChoice", EnemyChoice);
        }
        o.Int("empireSpawned", EmpireSpawned);
        o.Int("kingdomSpawned", KingdomSpawned);
        o.Int("selectedGeneral", SelectedGeneral);
        o.Int("selectedCountry", SelectedCountry);
        o.Int("finalStage", FinalStage);
        const std::string music = headless::MusicPlaying();
        // JsonString gives null only for a null pointer, so an empty name is turned into null here
        // instead of "".
        o.Key("music") += music.empty() ? std::string("null") : JsonString(music.c_str());
        o.Int("textSize", headless::TextSize());
        WriteArray(o.Key("generals"), GeneralTable, UnitCount, WriteUnit);
        WriteArray(o.Key("soldiers"), SoldierTable, UnitCount, WriteUnit);
        WriteArray(o.Key("countries"), Countries.country, CountryCount, WriteCountry);
        WriteBattle(&o.Key("battle"));
    }
    return out;
}

}  // namespace scenario
