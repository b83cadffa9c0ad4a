// The local level store: a small web script for the level editor, listening on the loopback
// interface only and keeping its records in SQLite.
//
//   LEVELSTORE_TOKEN=<32 characters> levelstore --port 8765 --db levels.db
//
// Its address for the editor is http://127.0.0.1:PORT/lv/api?token=TOKEN. With --port 0 it
// takes a free port; the first line it prints names the address (without the token).
#include <sys/signalfd.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/levelstore/api.h"
#include "app/levelstore/http_server.h"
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

    // SIGINT and SIGTERM end the server cleanly: they arrive as a readable descriptor.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    int stopFd = signalfd(-1, &stopSignals, SFD_CLOEXEC);
    if (stopFd < 0) {
        std::fprintf(stderr, "levelstore: cannot wait for signals\n");
        return 1;
    }

    levelstore::HttpLimits limits;
    limits.maxBodyBytes = levelstore::kMaxRequestBytes;
    levelstore::HttpServer server(limits);
    if (!server.Listen(port, error)) {
        std::fprintf(stderr, "levelstore: %s\n", error.c_str());
        return 1;
    }
    std::printf("levelstore: listening on http://127.0.0.1:%d/lv/api\n", server.Port());
    std::fflush(stdout);

    server.Serve(stopFd, "/lv/api", [&](const levelstore::HttpRequest& req) {
        levelstore::ApiReply reply = levelstore::HandleApi(store, token, req.target, req.body);
        return levelstore::HttpResponse{reply.status, reply.contentType, std::move(reply.body)};
    });
    close(stopFd);
    return 0;
}
