// The local level store: a small web script for the level editor, listening on the loopback
// interface only and keeping its records in SQLite.
//
//   LEVELSTORE_TOKEN=<32 characters> levelstore --port 8765 --db levels.db
//
// Its address for the editor is http://127.0.0.1:PORT/lv/api?token=TOKEN. With --port 0 it
// takes a free port; the first line it prints names the address (without the token).
#include <httplib.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

#include "app/levelstore/api.h"
#include "app/levelstore/store.h"
#include "platform/text/parse.h"

namespace {

void Usage(FILE* out) {
    std::fprintf(out,
                 "usage: levelstore [--port N] [--db FILE]\n"
                 "  --port N   port on 127.0.0.1 (default 8765; 0 takes a free one)\n"
                 "  --db FILE  SQLite file of the records (default levelstore.db)\n"
                 "The access token comes from the environment variable LEVELSTORE_TOKEN:\n"
                 "32 characters of letters, digits, '-' and '_'.\n");
}

}  // namespace

int main(int argc, char** argv) {
    int port = 8765;
    std::string db = "levelstore.db";
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--help" || a == "-h") {
            Usage(stdout);
            return 0;
        } else if (a == "--port" && i + 1 < argc) {
            if (!eng::TryParseInt(argv[++i], port) || port < 0 || port > 65535) {
                std::fprintf(stderr, "levelstore: --port wants a number from 0 to 65535\n");
                return 2;
            }
        } else if (a == "--db" && i + 1 < argc) {
            db = argv[++i];
        } else {
            std::fprintf(stderr, "levelstore: unknown option %s\n", argv[i]);
            Usage(stderr);
            return 2;
        }
    }
    const char* tokenEnv = std::getenv("LEVELSTORE_TOKEN");
    std::string token = tokenEnv ? tokenEnv : "";
    if (!levelstore::IsValidToken(token)) {
        std::fprintf(stderr,
                     "levelstore: set LEVELSTORE_TOKEN to the access token "
                     "(32 characters of letters, digits, '-' and '_')\n");
        return 2;
    }

    levelstore::Store store;
    std::string error;
    if (!store.Open(db, error)) {
        std::fprintf(stderr, "levelstore: cannot open %s: %s\n", db.c_str(), error.c_str());
        return 1;
    }

    // SIGINT and SIGTERM end the server cleanly; they are taken by a thread of their own.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    httplib::Server server;
    server.set_payload_max_length(8u << 20);
    server.set_read_timeout(10, 0);
    server.set_write_timeout(10, 0);
    // one request per connection: a stop never waits for idle keep-alive connections
    server.set_keep_alive_max_count(1);
    server.Post("/lv/api", [&](const httplib::Request& req, httplib::Response& res) {
        levelstore::ApiReply reply = levelstore::HandleApi(store, token, req.target, req.body);
        res.status = reply.status;
        res.set_content(reply.body, reply.contentType.c_str());
    });

    int bound = port;
    if (port == 0)
        bound = server.bind_to_any_port("127.0.0.1");
    else if (!server.bind_to_port("127.0.0.1", port))
        bound = -1;
    if (bound <= 0) {
        std::fprintf(stderr, "levelstore: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    std::printf("levelstore: listening on http://127.0.0.1:%d/lv/api\n", bound);
    std::fflush(stdout);

    std::atomic<bool> stopping{false};
    std::thread stopper([&server, &stopping, stopSignals] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        stopping = true;
        server.stop();
    });
    bool ok = server.listen_after_bind();
    // wake the signal thread when the server ended on its own
    if (!stopping) pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    return ok ? 0 : 1;
}
