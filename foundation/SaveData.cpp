/*
 * Reads and writes the player's stored numbers and flags through the preference store. Plain
 * values go straight through under their own key. Gems, the run count and the coin doubler pass a
 * guard that compares two stored halves on reading. Upgrade levels stay in memory after their
 * first read, and shopping counters build their key from an item id. The coin, gem and shield
 * setters also refresh a menu when one exists. This code flushes only through SaveAll, so a group
 * of changes should end with that call.
 */
#include "foundation/SaveData.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include <cstdint>
#include <limits>

#include "foundation/AnalyticsLogger.h"
#include "menus/MenuMain.h"
#include "menus/MenuManager.h"
#include "menus/MenuTopBar.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"
#include "platform/text/format.h"

namespace Vantrel::GameEngine {

namespace {

// The scrambler's constants. Stored data depends on them: never change them.
// Every character that occurs in keys and numbers (blank to 'z') lands strictly inside the
// clamp range after either shift, so for those characters the scramble loses nothing.
constexpr int kEvenShift = 3;
constexpr int kOddShift = 2;
constexpr char32_t kLowest = U'!';
constexpr char32_t kHighest = U'~';

// Next code point of UTF-8 text; a malformed byte stands for itself (it clamps either way).
char32_t NextCodePoint(std::string_view s, size_t& i) {
    auto b = static_cast<unsigned char>(s[i]);
    // The lead byte tells how many continuation bytes follow. A stray continuation byte gets 0
    // here, and a sequence cut off by the end of the text is caught below; both are returned as a
    // single byte.
    size_t extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    if (extra == 0 || i + extra >= s.size()) {
        ++i;
        return b;
    }
    // Drops the length bits of the lead byte. For the bytes C3 A9, extra is 1 and cp starts at 3;
    // the loop then makes it (3 << 6) | 0x29 = 233.
    char32_t cp = b & (0x3F >> extra);
    for (size_t k = 1; k <= extra; ++k) {
        auto c = static_cast<unsigned char>(s[i + k]);
        // Only the lead byte is consumed here, so the byte that broke the sequence is decoded
        // afresh as a character of its own.
        if ((c & 0xC0) != 0x80) {
            ++i;
            return b;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    i += extra + 1;
    return cp;
}

std::string Decimal(long long v) { return eng::Format("{0}", v); }

// The setters ask this before touching a menu, so a balance can change while no menu manager
// exists; only the label refresh is skipped.
bool HaveRouter() { return static_cast<bool>(MenuManager::instance); }

// One upgrade level with a read-once, write-through cache. A write to the same key that bypasses
// Set stays unseen until ForgetCachedLevels clears the loaded mark.
struct CachedLevel {
    const char* key;
    int value = 0;
    bool loaded = false;

    int Get() {
        if (!loaded) {
            value = eng::Prefs::GetInt(key, 0);
            loaded = true;
        }
        return value;
    }
    void Set(int v) {
        eng::Prefs::SetInt(key, v);
        value = v;
        loaded = true;
    }
};

CachedLevel g_doubleJump{"DoubleJump"};
CachedLevel g_doubleScore{"DoubleScore"};
CachedLevel g_coinBoost{"CoinBoost"};
CachedLevel g_magnet{"Magnet"};

}  // namespace

// ------------------------------------------------------------------ plain values

int SaveData::Coins() { return eng::Prefs::GetInt("Coins", 0); }

void SaveData::SetCoins(int value) {
    // Must be worked out before the write, because Coins() reads the store and would afterwards
    // give a change of 0. The wider type holds the difference of any two ints.
    long long change = static_cast<long long>(value) - Coins();
    AnalyticsLogger::LogCurrencyEvent("Coins_Applied", Decimal(change));
    eng::Log::Info("Coins Applied = " + Decimal(change));
    eng::Prefs::SetInt("Coins", value);
    if (HaveRouter())
        if (auto* bar = MenuManager::MenuTopBar.Get()) bar->UpdateCoins();
}

int SaveData::Saturated(long long value) {
    // Clamps while still in 64 bits, since narrowing first would already have lost the value:
    // 2147483647 + 1 arrives as 2147483648 and leaves as 2147483647.
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void SaveData::AddCoins(int amount) { SetCoins(Saturated(static_cast<long long>(Coins()) + amount)); }
void SaveData::AddGems(int amount) { SetGems(Saturated(static_cast<long long>(Gems()) + amount)); }
void SaveData::AddShield(int amount) { SetShield(Saturated(static_cast<long long>(Shield()) + amount)); }
void SaveData::AddSuperBoost(int amount) { SetSuperBoost(Saturated(static_cast<long long>(SuperBoost()) + amount)); }

int SaveData::CoinsThisWeek() { return eng::Prefs::GetInt("CoinsThisWeek", 0); }
void SaveData::SetCoinsThisWeek(int value) { eng::Prefs::SetInt("CoinsThisWeek", value); }

int SaveData::Shield() { return eng::Prefs::GetInt("Helmet", 0); }

void SaveData::SetShield(int value) {
    eng::Prefs::SetInt("Helmet", value);
    if (HaveRouter())
        if (auto* menu = MenuManager::MenuMain.Get()) menu->SetShieldText(value);
}

// Unlike coins and shields, the setters from here to the guarded section only write: they report
// nothing and refresh no label.
int SaveData::SuperBoost() { return eng::Prefs::GetInt("SuperBoost", 0); }
void SaveData::SetSuperBoost(int value) { eng::Prefs::SetInt("SuperBoost", value); }
int SaveData::CurrentCharacter() { return eng::Prefs::GetInt("CurrentCharacter", 0); }
void SaveData::SetCurrentCharacter(int value) { eng::Prefs::SetInt("CurrentCharacter", value); }
int SaveData::FurthestDistance() { return eng::Prefs::GetInt("FurthestDistance", 0); }
void SaveData::SetFurthestDistance(int value) { eng::Prefs::SetInt("FurthestDistance", value); }
int SaveData::MostCoins() { return eng::Prefs::GetInt("MostCoins", 0); }
void SaveData::SetMostCoins(int value) { eng::Prefs::SetInt("MostCoins", value); }
int SaveData::TotalDistance() { return eng::Prefs::GetInt("TotalDistance", 0); }
void SaveData::SetTotalDistance(int value) { eng::Prefs::SetInt("TotalDistance", value); }
int SaveData::ScratchCardTotal() { return eng::Prefs::GetInt("ScratchCardTotal", 0); }
void SaveData::SetScratchCardTotal(int value) { eng::Prefs::SetInt("ScratchCardTotal", value); }
int SaveData::UnopenedBoxes() { return eng::Prefs::GetInt("UnopenedBoxes", 0); }
void SaveData::SetUnopenedBoxes(int value) { eng::Prefs::SetInt("UnopenedBoxes", value); }

// ------------------------------------------------------------------ guarded values

int SaveData::Gems() { return GetIntSecure("GemValue", 5); }

void SaveData::SetGems(int value) {
    // Measured against what Gems() reports, which is 5 when the stored halves disagree; setting 8
    // then logs a change of 3.
    long long change = static_cast<long long>(value) - Gems();
    AnalyticsLogger::LogCurrencyEvent("Gems_Applied", Decimal(change));
    eng::Log::Info("Gems Applied = " + Decimal(change));
    SetIntSecure("GemValue", value);
    if (HaveRouter())
        if (auto* bar = MenuManager::MenuTopBar.Get()) bar->ShowGems();
}

int SaveData::TotalRuns() { return GetIntSecure("TotalRuns", 0); }

void SaveData::SetTotalRuns(int value) {
    SetIntSecure("TotalRuns", value);
    SaveAll();
}

int SaveData::CoinDoubler() { return GetIntSecure("dblCoins", 0); }

// ------------------------------------------------------------------ upgrade levels

int SaveData::DoubleJump() { return g_doubleJump.Get(); }
void SaveData::SetDoubleJump(int value) { g_doubleJump.Set(value); }
int SaveData::DoubleScore() { return g_doubleScore.Get(); }
void SaveData::SetDoubleScore(int value) { g_doubleScore.Set(value); }
int SaveData::CoinBoost() { return g_coinBoost.Get(); }
void SaveData::SetCoinBoost(int value) { g_coinBoost.Set(value); }
int SaveData::Magnet() { return g_magnet.Get(); }
void SaveData::SetMagnet(int value) { g_magnet.Set(value); }

// Clears memory only; the stored levels remain and the next Get reads them again.
void SaveData::ForgetCachedLevels() {
    for (CachedLevel* c : {&g_doubleJump, &g_doubleScore, &g_coinBoost, &g_magnet}) {
        c->loaded = false;
        c->value = 0;
    }
}

// ------------------------------------------------------------------ shopping list

namespace {
// "ShoppingItem{id}Current" / "ShoppingItem{id}Total", written into a buffer of its own: a
// pickup during a run reads and writes these, and a playing frame makes no heap allocation.
class ShoppingKey {
public:
    ShoppingKey(int id, std::string_view suffix) {
        // The precision argument bounds the suffix, since a string_view need not end in a null.
        // Item 3 with "Current" gives "ShoppingItem3Current", 20 characters; even an 11-character
        // id needs only 30 of the 47 available.
        const int n = std::snprintf(buf_, sizeof buf_, "ShoppingItem%d%.*s", id, static_cast<int>(suffix.size()), suffix.data());
        // snprintf returns the length it wanted to write, so the cap keeps the view inside the
        // buffer; a negative result means failure and gives an empty key.
        len_ = n < 0 ? 0 : std::min(static_cast<size_t>(n), sizeof buf_ - 1);
    }
    // The view points into this object, so it may be used only while the key lives. A temporary
    // passed straight to a call lasts until that call returns.
    operator std::string_view() const { return {buf_, len_}; }

private:
    char buf_[48];
    size_t len_ = 0;
};
}  // namespace

int SaveData::GetShoppingItemCurrent(int id) { return eng::Prefs::GetInt(ShoppingKey(id, "Current"), -1); }
void SaveData::SetShoppingItemCurrent(int id, int value) { eng::Prefs::SetInt(ShoppingKey(id, "Current"), value); }
int SaveData::GetShoppingItemTotal(int id) { return eng::Prefs::GetInt(ShoppingKey(id, "Total"), 10); }
void SaveData::SetShoppingItemTotal(int id, int value) { eng::Prefs::SetInt(ShoppingKey(id, "Total"), value); }

// ------------------------------------------------------------------ mission tags

void SaveData::SetShowingNewMissionTag(bool value) {
    SetBoolSecure("ShowingNewMissionTag", value);
    SaveAll();
}

void SaveData::SetShowingNewDailyMissionTag(bool value) {
    SetBoolSecure("ShowingNewDailyMissionTag", value);
    SaveAll();
}

// ------------------------------------------------------------------ tamper guard

namespace {
// The flip of text into out, whose storage is reused.
void ScrambleInto(std::string& out, std::string_view text);

// A flipped key in storage kept from call to call: flags set during play (the tutorial's end at
// every coin sprint) then cost no allocation.
const std::string& ScrambledKey(std::string_view key) {
    // The next call on the same thread overwrites this string, so use the returned reference at
    // once or copy it.
    thread_local std::string t_key;
    ScrambleInto(t_key, key);
    return t_key;
}
}  // namespace

std::string SaveData::ScrambleStringFlip(std::string_view text) {
    std::string out;
    ScrambleInto(out, text);
    return out;
}

namespace {
// The text must not be a view into out, which is cleared before the text is read.
void ScrambleInto(std::string& out, std::string_view text) {
    out.clear();
    out.reserve(text.size());
    size_t i = 0;
    // pos counts characters while i counts bytes, so a multi-byte character takes one turn in the
    // alternation.
    for (size_t pos = 0; i < text.size(); ++pos) {
        long long code = NextCodePoint(text, i);
        code += (pos % 2 == 0) ? kEvenShift : kOddShift;
        // Clamping keeps the result in one printable ASCII byte, but loses information outside the
        // supported characters: 233 and 232 both become '~'. Keys that differ only there would
        // collide.
        if (code < kLowest) code = kLowest;
        if (code > kHighest) code = kHighest;
        char c = static_cast<char>(code);
        // Even positions go to the back and odd ones to the front. For "105", '1' becomes '4', '0'
        // becomes '2' in front of it, and '5' becomes '8' at the end: "248".
        if (pos % 2 == 0)
            out.push_back(c);
        else
            out.insert(out.begin(), c);
    }
}

// A number's flipped text, composed in kept storage: a run's start and the rainbow road's
// switch read and set these in play.
const std::string& ScrambledNumber(int value) {
    thread_local std::string t_value;
    // The longest int, -2147483648, takes 11 characters, so the conversion always fits. to_chars
    // adds no terminator, hence the length taken from its end pointer.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    ScrambleInto(t_value, std::string_view(digits, static_cast<size_t>(end - digits)));
    return t_value;
}
}  // namespace

// Scrambles the stored number again and compares it with the stored text, so the text never has to
// be unscrambled. With 105 stored, only "248" is accepted.
int SaveData::GetIntSecure(std::string_view key, int defaultValue) {
    int n = eng::Prefs::GetInt(ScrambledKey(key), 0);
    std::string t = eng::Prefs::GetString(key, "");
    return ScrambledNumber(n) == t ? n : defaultValue;
}

void SaveData::SetIntSecure(std::string_view key, int value) {
    // Both halves must be written together: a new number beside the old text fails the comparison,
    // and GetIntSecure then returns its default.
    eng::Prefs::SetInt(ScrambledKey(key), value);
    eng::Prefs::SetString(key, ScrambledNumber(value));
}

bool SaveData::GetBoolSecure(std::string_view key, bool defaultValue) {
    return eng::Prefs::GetInt(ScrambledKey(key), defaultValue ? 1 : 0) == 1;
}

void SaveData::SetBoolSecure(std::string_view key, bool value) {
    eng::Prefs::SetInt(ScrambledKey(key), value ? 1 : 0);
}

void SaveData::SaveAll() { eng::Prefs::Save(); }

}  // namespace Vantrel::GameEngine
