#include "platform/ui/Label.h"

namespace eng {

namespace {
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

bool ParseHtmlColor(std::string_view t, Color& out) {
    if (t.empty() || t[0] != '#' || (t.size() != 7 && t.size() != 9)) return false;
    float v[4] = {1, 1, 1, 1};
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
    std::vector<Color> stack{color};
    std::string cur;
    auto flush = [&] {
        if (!cur.empty()) runs.push_back({cur, stack.back()});
        cur.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        if (richText && text[i] == '<') {
            size_t close = text.find('>', i);
            if (close != std::string::npos) {
                std::string_view tag(text.data() + i + 1, close - i - 1);
                Color c;
                if (tag.substr(0, 6) == "color=" && ParseHtmlColor(tag.substr(6), c)) {
                    flush();
                    stack.push_back(c);
                    i = close + 1;
                    continue;
                }
                if (tag == "/color" && stack.size() > 1) {
                    flush();
                    stack.pop_back();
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
