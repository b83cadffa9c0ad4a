#pragma once
// A forward-only XML reader over text in memory (libxml2's pull reader).
//
//   eng::XmlPullReader r(text);
//   while (r.Read())
//       if (r.IsStartElement() && r.Name() == "ad") Use(r.Attribute("slotid"));
//   if (r.Failed()) ...   // the document is not well-formed
//
// A document type declaration is accepted; no external entity or DTD is fetched, entities are
// not substituted, and nothing touches the network.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class XmlPullReader {
public:
    explicit XmlPullReader(std::string_view text);
    ~XmlPullReader();
    XmlPullReader(const XmlPullReader&) = delete;
    XmlPullReader& operator=(const XmlPullReader&) = delete;

    // Moves to the next node; false at the end of the document or at the first error.
    bool Read();
    // The reader stopped at an error (malformed text) rather than at the end.
    bool Failed() const { return failed_; }
    bool IsStartElement() const;
    // Depth of the current node; the root element is 0.
    int Depth() const;
    std::string Name() const;
    // The attribute of the current element; none when it has no such attribute.
    std::optional<std::string> Attribute(std::string_view name) const;

    // Whether the whole text is a well-formed document; the name of its root element in root.
    static bool WellFormed(std::string_view text, std::string* root = nullptr);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool failed_ = false;
    bool ended_ = false;
};

}  // namespace eng
