/*
 * Walks XML text one node at a time on top of libxml2's text reader. The constructor copies the
 * text and opens the reader, Read advances it, and the accessors describe the node it stands on.
 * One flag records an error and another the end, and either makes later Read calls return false at
 * once.
 */
#include "platform/data/xml_read.h"

#include <climits>

#include <libxml/xmlreader.h>

namespace eng {

namespace {
// Errors go to the reader's result, not to libxml2's default printer on stderr.
void Silent(void*, xmlErrorPtr) {}
}  // namespace

struct XmlPullReader::Impl {
    std::string text;  // the reader reads from this buffer; keep it alive with the reader
    xmlTextReaderPtr reader = nullptr;
};

XmlPullReader::XmlPullReader(std::string_view text) : impl_(std::make_unique<Impl>()) {
    impl_->text.assign(text);
    // libxml2 takes the length as an int, so a longer text fails here, before the cast below could
    // cut it. The reader then stays null, which the accessors check for.
    if (impl_->text.size() > static_cast<size_t>(INT_MAX)) {
        failed_ = true;
        return;
    }
    // no XML_PARSE_NOENT (no substitution) and no XML_PARSE_DTDLOAD (no outside DTD)
    impl_->reader = xmlReaderForMemory(impl_->text.data(), static_cast<int>(impl_->text.size()), nullptr, nullptr,
                                       XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!impl_->reader) {
        failed_ = true;
        return;
    }
    xmlTextReaderSetStructuredErrorHandler(impl_->reader, Silent, nullptr);
}

XmlPullReader::~XmlPullReader() {
    if (impl_ && impl_->reader) xmlFreeTextReader(impl_->reader);
}

bool XmlPullReader::Read() {
    if (failed_ || ended_ || !impl_->reader) return false;
    // libxml2 returns 1 for a node, 0 at the end and -1 on an error.
    int r = xmlTextReaderRead(impl_->reader);
    if (r == 1) return true;
    if (r < 0) failed_ = true;
    else ended_ = true;
    return false;
}

bool XmlPullReader::IsStartElement() const {
    return impl_->reader && xmlTextReaderNodeType(impl_->reader) == XML_READER_TYPE_ELEMENT;
}

int XmlPullReader::Depth() const { return impl_->reader ? xmlTextReaderDepth(impl_->reader) : -1; }

std::string XmlPullReader::Name() const {
    if (!impl_->reader) return {};
    const xmlChar* n = xmlTextReaderConstName(impl_->reader);
    return n ? std::string(reinterpret_cast<const char*>(n)) : std::string();
}

std::optional<std::string> XmlPullReader::Attribute(std::string_view name) const {
    if (!impl_->reader) return std::nullopt;
    std::string key(name);
    xmlChar* v = xmlTextReaderGetAttribute(impl_->reader, reinterpret_cast<const xmlChar*>(key.c_str()));
    if (!v) return std::nullopt;
    // The value is allocated by libxml2, so it is copied before xmlFree releases it. An attribute
    // that is present but empty gives an empty string, not nullopt.
    std::string out(reinterpret_cast<const char*>(v));
    xmlFree(v);
    return out;
}

// Reads on past the root because an error can come later in the text; root may therefore be filled
// even when the result is false.
bool XmlPullReader::WellFormed(std::string_view text, std::string* root) {
    XmlPullReader r(text);
    bool sawRoot = false;
    while (r.Read()) {
        if (!sawRoot && r.IsStartElement()) {
            sawRoot = true;
            if (root) *root = r.Name();
        }
    }
    return !r.Failed() && sawRoot;
}

}  // namespace eng
