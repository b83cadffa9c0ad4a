/*
 * Turns label text into styled runs, and joins those runs again for the text without tags. One
 * pass over the string gathers characters into a pending run and closes it just before a
 * recognised tag changes the style. Both read the label's current fields and keep no state between
 * calls.
 */
#include "platform/ui/Label.h"

namespace eng {

namespace {
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "N" as a positive font size; false when the text is not one.
bool ParseSize(std::string_view t, float& out) {
    // At most six digits are taken, so the value stays at or below 999999, which a float holds
    // exactly. Signs, decimals and zero are refused.
    if (t.empty() || t.size() > 6) return false;
    float v = 0;
    for (char c : t) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<float>(c - '0');
    }
    if (v <= 0) return false;
    out = v;
    return true;
}
}  // namespace

bool ParseHtmlColor(std::string_view t, Color& out) {
    if (t.empty() || t[0] != '#' || (t.size() != 7 && t.size() != 9)) return false;
    float v[4] = {1, 1, 1, 1};
    // Reads one pair of digits per channel: three for seven characters, four for nine. With three,
    // alpha keeps its initial 1, so "#FF8000" gives 1, about 0.5, 0 and 1.
    for (size_t i = 0; i * 2 + 1 < t.size(); ++i) {
        int hi = Hex(t[1 + i * 2]), lo = Hex(t[2 + i * 2]);
        if (hi < 0 || lo < 0) return false;
        v[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

std::vector<Label::Run> Label::Runs() const {
    std::vector<Run> runs;
    // The label's own colour and size stay at the bottom of these stacks; closing tags pop only
    // above them, so back() is valid throughout.
    std::vector<Color> colours{color};
    std::vector<float> sizes{fontSize};
    // Depths rather than flags: in "<b><b>x</b>y</b>" the y is still bold.
    int bold = 0, italic = 0;
    std::string cur;
    auto flush = [&] {
        if (!cur.empty()) runs.push_back({cur, colours.back(), sizes.back(), bold > 0, italic > 0});
        cur.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        if (richText && text[i] == '<') {
            size_t close = text.find('>', i);
            if (close != std::string::npos) {
                std::string_view tag(text.data() + i + 1, close - i - 1);
                Color c;
                float size = 0;
                bool known = true;
                if (tag.substr(0, 6) == "color=" && ParseHtmlColor(tag.substr(6), c)) {
                    // Flushing comes before the style change, as the pending text belongs to the
                    // old style.
                    flush();
                    colours.push_back(c);
                } else if (tag == "/color" && colours.size() > 1) {
                    flush();
                    colours.pop_back();
                } else if (tag.substr(0, 5) == "size=" && ParseSize(tag.substr(5), size)) {
                    flush();
                    sizes.push_back(size);
                } else if (tag == "/size" && sizes.size() > 1) {
                    flush();
                    sizes.pop_back();
                } else if (tag == "b" || tag == "i") {
                    flush();
                    ++(tag == "b" ? bold : italic);
                } else if ((tag == "/b" && bold > 0) || (tag == "/i" && italic > 0)) {
                    flush();
                    --(tag == "/b" ? bold : italic);
                } else {
                    // An unknown tag adds just its '<' as text and the scan goes on at the next
                    // character, so "<<b>" gives a literal '<' and then opens bold.
                    known = false;
                }
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        cur += text[i++];
    }
    flush();
    return runs;
}

std::string Label::Plain() const {
    if (!richText || text.find('<') == std::string::npos) return text;
    std::string out;
    for (auto& r : Runs()) out += r.text;
    return out;
}

}  // namespace eng
