/*
 * Turns a refusal into text for logs and messages: NameOf gives the kind's name, while ToString
 * joins the location, the value at fault and the reason, leaving out the parts that do not apply.
 */
#include "run/LevelLoadError.h"

namespace Vantrel::GameEngine {

// A new kind needs a case here, or it is reported as "Unknown".
std::string_view NameOf(LevelLoadErrorKind kind) {
    switch (kind) {
        case LevelLoadErrorKind::NoLoader: return "NoLoader";
        case LevelLoadErrorKind::MissingFile: return "MissingFile";
        case LevelLoadErrorKind::Malformed: return "Malformed";
        case LevelLoadErrorKind::UnknownName: return "UnknownName";
        case LevelLoadErrorKind::DuplicateTile: return "DuplicateTile";
        case LevelLoadErrorKind::UnknownTile: return "UnknownTile";
        case LevelLoadErrorKind::TilesNotLoaded: return "TilesNotLoaded";
        case LevelLoadErrorKind::BadNumber: return "BadNumber";
        case LevelLoadErrorKind::BadBoolean: return "BadBoolean";
        case LevelLoadErrorKind::TablesNotEmpty: return "TablesNotEmpty";
    }
    return "Unknown";
}

std::string LevelLoadError::ToString() const {
    std::string s = File.empty() ? std::string("(no file)") : File;
    // Index 0 is a real entry; only negative values stand for the whole file.
    if (Entry >= 0) {
        s += ": entry ";
        s += std::to_string(Entry);
        if (!EntryName.empty()) {
            s += " (\"";
            s += EntryName;
            s += "\")";
        }
    }
    if (!Key.empty()) {
        // The separator depends on whether an entry was written: "f: entry 3, key ..." against "f:
        // key ...". The value is shown only together with a key, even when it is empty.
        s += Entry >= 0 ? ", key \"" : ": key \"";
        s += Key;
        s += "\", value \"";
        s += Value;
        s += "\"";
    }
    s += ": ";
    s += Reason;
    return s;
}

}  // namespace Vantrel::GameEngine
