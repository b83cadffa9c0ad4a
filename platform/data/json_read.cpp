#include "platform/data/json_read.h"

#include <memory>
#include <type_traits>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace eng {

namespace {

// Builds the tree from nlohmann's event reader (which keeps its own state on the heap, not the
// stack). Each open container is one frame; an object past a few members gets a hash index
// of its keys so that a repeated key is found in constant time.
template <class J>
class TreeBuilder {
public:
    using number_integer_t = typename J::number_integer_t;
    using number_unsigned_t = typename J::number_unsigned_t;
    using number_float_t = typename J::number_float_t;
    using string_t = typename J::string_t;
    using binary_t = typename J::binary_t;

    explicit TreeBuilder(int maxDepth) : maxDepth_(maxDepth) {}

    bool null() { return Place(J(nullptr)) != nullptr; }
    bool boolean(bool v) { return Place(J(v)) != nullptr; }
    bool number_integer(number_integer_t v) { return Place(J(v)) != nullptr; }
    bool number_unsigned(number_unsigned_t v) { return Place(J(v)) != nullptr; }
    bool number_float(number_float_t v, const string_t&) { return Place(J(v)) != nullptr; }
    bool string(string_t& v) { return Place(J(std::move(v))) != nullptr; }
    bool binary(binary_t&) {
        error_ = "binary values are not JSON text";
        return false;
    }
    bool start_object(std::size_t) { return Open(J::object()); }
    bool start_array(std::size_t) { return Open(J::array()); }
    bool key(string_t& k) {
        key_ = std::move(k);
        return true;
    }
    bool end_object() {
        if constexpr (kOrdered) {
            Frame& top = stack_.back();
            using Pairs = std::vector<std::pair<const string_t, J>>;
            Pairs& pairs = top.value->template get_ref<typename J::object_t&>();
            pairs.reserve(top.staged.size());
            for (auto& member : top.staged) pairs.emplace_back(std::move(member.first), std::move(member.second));
        }
        stack_.pop_back();
        return true;
    }
    bool end_array() {
        stack_.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
        if (error_.empty()) error_ = ex.what();
        return false;
    }

    J& Root() { return root_; }
    const std::string& Error() const { return error_; }

private:
    static constexpr bool kOrdered = std::is_same_v<J, nlohmann::ordered_json>;
    static constexpr std::size_t kIndexFrom = 16;  // below this a scan is cheaper than hashing

    // Open-addressing table from a key's hash to its member's position. It holds no copy of
    // the keys (a probe compares against the member itself) and keeps each hash, so growing
    // the table rehashes no text: an object of many keys is read in time that follows its size.
    class KeyIndex {
    public:
        // The position of the member named key among pairs, or pairs.size() when there is none,
        // in which case the caller appends it and calls Added.
        template <class Pairs>
        std::size_t Find(const Pairs& pairs, const string_t& key, std::size_t fullHash) const {
            const auto hash = static_cast<std::uint32_t>(fullHash);
            const std::size_t mask = slots_.size() - 1;
            for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
                const Slot& s = slots_[i];
                if (s.position == kEmpty) return pairs.size();
                if (s.hash == hash && pairs[s.position].first == key) return s.position;
            }
        }
        void Added(std::size_t fullHash, std::size_t position) {
            if ((count_ + 1) * 4 > slots_.size() * 3) Grow();  // at most three quarters full
            Insert(Slot{static_cast<std::uint32_t>(fullHash), static_cast<std::uint32_t>(position)});
            ++count_;
        }

    private:
        // eight bytes a slot keep the table of a large object small enough to stay in cache
        static constexpr std::uint32_t kEmpty = static_cast<std::uint32_t>(-1);
        struct Slot {
            std::uint32_t hash = 0;
            std::uint32_t position = kEmpty;
        };
        void Insert(Slot slot) {
            const std::size_t mask = slots_.size() - 1;
            std::size_t i = slot.hash & mask;
            while (slots_[i].position != kEmpty) i = (i + 1) & mask;
            slots_[i] = slot;
        }
        void Grow() {
            std::vector<Slot> old;
            old.swap(slots_);
            slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
            for (const Slot& s : old)
                if (s.position != kEmpty) Insert(s);
        }
        std::vector<Slot> slots_;
        std::size_t count_ = 0;
    };

    // An ordered object's members are gathered here and moved into it once it closes: its own
    // vector of pairs has a constant key, so each time it grew it would copy every member.
    using Staged = std::vector<std::pair<string_t, J>>;

    struct Frame {
        J* value;
        std::unique_ptr<KeyIndex> index;
        Staged staged;
    };

    bool Open(J container) {
        if (static_cast<int>(stack_.size()) >= maxDepth_) {
            error_ = "nesting deeper than " + std::to_string(maxDepth_) + " levels";
            return false;
        }
        J* placed = Place(std::move(container));
        if (!placed) return false;
        stack_.push_back(Frame{placed, nullptr, {}});
        return true;
    }

    // Puts a value where the reader is (root, next array element, or the pending key's member)
    // and returns where it lives. Only the innermost container grows, so pointers to the
    // open outer ones stay valid.
    J* Place(J value) {
        if (stack_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Frame& top = stack_.back();
        if (top.value->is_array()) {
            auto& array = top.value->template get_ref<typename J::array_t&>();
            array.push_back(std::move(value));
            return &array.back();
        }
        if constexpr (kOrdered) {
            Staged& pairs = top.staged;
            std::size_t at = pairs.size();
            std::size_t hash = 0;
            if (top.index) {
                hash = std::hash<string_t>{}(key_);
                at = top.index->Find(pairs, key_, hash);
            } else {
                for (std::size_t i = 0; i < pairs.size(); ++i)
                    if (pairs[i].first == key_) {
                        at = i;
                        break;
                    }
            }
            if (at < pairs.size()) {
                pairs[at].second = std::move(value);
                return &pairs[at].second;
            }
            pairs.emplace_back(key_, std::move(value));
            if (top.index) {
                top.index->Added(hash, pairs.size() - 1);
            } else if (pairs.size() >= kIndexFrom) {
                top.index = std::make_unique<KeyIndex>();
                for (std::size_t i = 0; i < pairs.size(); ++i)
                    top.index->Added(std::hash<string_t>{}(pairs[i].first), i);
            }
            return &pairs.back().second;
        } else {
            J& slot = top.value->template get_ref<typename J::object_t&>()[key_];
            slot = std::move(value);
            return &slot;
        }
    }

    int maxDepth_;
    J root_;
    std::vector<Frame> stack_;
    string_t key_;
    std::string error_;
};

template <class J>
std::optional<J> Read(std::string_view text, std::string* error, int maxDepth) {
    TreeBuilder<J> builder(maxDepth);
    bool ok = false;
    try {
        ok = J::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json, true, false);
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
    if (!ok) {
        if (error) *error = builder.Error().empty() ? "not valid JSON" : builder.Error();
        return std::nullopt;
    }
    return std::move(builder.Root());
}

}  // namespace

std::optional<nlohmann::ordered_json> ReadJson(std::string_view text, std::string* error, int maxDepth) {
    return Read<nlohmann::ordered_json>(text, error, maxDepth);
}

std::optional<nlohmann::json> ReadJsonSorted(std::string_view text, std::string* error, int maxDepth) {
    return Read<nlohmann::json>(text, error, maxDepth);
}

}  // namespace eng
