#pragma once
// The level editor's client of the web level store, which keeps one record per tile or segment,
// keyed by name and kind. It sends a record after it changed, deletes and renames records, and
// downloads everything at once, handing each record to the editor through the events below.
//
// Every request is a form POST through MWPHPRequest to the store's address, read from the
// setting LEVELSTORE_URL (eng::Settings: environment, else the data folder's settings file):
// scheme and host, the path "/lv/api" and "?token=" with the store's access token. The address
// is never built in and never logged.
//
// The request routines run on the persistent object "AsyncRunner", so requests sent just
// before a scene change still complete after it. All of it happens on the main thread.
#include <functional>
#include <string>
#include <string_view>

#include "leveldata/MulticastEvent.h"
#include "platform/core/component.h"
#include "platform/routines/routine.h"

class TKDataStore {
public:
    static constexpr std::string_view kQualifiedName = "TKDataStore";
    static constexpr const char* kBaseUrlSetting = "LEVELSTORE_URL";

    // Hosts the client's routines; made on first use, kept across scene loads.
    class AsyncRunner : public eng::Component {
        ENG_CLASS("TKDataStore+AsyncRunner")
        // The runner component, made on a new object "AsyncRunner" when there is none; none
        // when no engine runs.
        static AsyncRunner* GetRunner();
        static inline eng::Ref<AsyncRunner> Runner;
    };

    // The single client, made on first use.
    static TKDataStore* Instance();

    // A full download is under way: set when it starts, cleared when it ends, whatever the
    // outcome (transport error, bad reply, a handler that fails, the runner going away).
    static inline bool IsDownloadingNewData = false;
    // Requests sent and not yet answered.
    static inline int RequestsInProgress = 0;

    // One downloaded record: its name and its object text. Tiles come first.
    static inline MulticastEvent<const std::string&, const std::string&> OnTileLoad;
    static inline MulticastEvent<const std::string&, const std::string&> OnSegmentLoad;
    // The store deleted a record (name, isTile).
    static inline MulticastEvent<const std::string&, bool> OnDeleteResponse;
    // The store renamed a record (old name, new name, isTile).
    static inline MulticastEvent<const std::string&, const std::string&, bool> OnRenameSuccess;

    // The store did not take a record sent by Add (name, isTile, reason): a transfer error,
    // a refusal (too large, bad input) or any outcome but success. The record is not stored;
    // the sender keeps it to send again.
    static inline MulticastEvent<const std::string&, bool, const std::string&> OnAddFailed;

    // "level/add": creates or replaces the record. On success only a log line; otherwise an
    // error line and OnAddFailed. The optional completion hears whether the store took the
    // record, so a caller can keep it unsaved.
    using AddDone = std::function<void(bool stored)>;
    void Add(std::string name, std::string recordText, bool isTile, AddDone done = {});
    // "level/loadAll", unless a download is running.
    void Load();
    void Rename(std::string oldName, std::string newName, bool isTile);
    void Delete(std::string name, bool isTile);

    // The store's address from the setting; "" (logged once) when it is not set.
    static std::string BaseURL();

private:
    TKDataStore() = default;
    static void Start(eng::Routine routine);
    static eng::Routine AsyncAdd(std::string name, std::string recordText, bool isTile, AddDone done);
    static eng::Routine AsyncLoad();
    static eng::Routine AsyncRename(std::string oldName, std::string newName, bool isTile);
    static eng::Routine AsyncDelete(std::string name, bool isTile);
};
