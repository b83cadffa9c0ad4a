#pragma once
// The level store's HTTP/1.1 front: one thread waiting on every connection at once, so a
// connection that sends nothing (or sends slowly) holds no worker and never delays another.
//
// A request is refused as early as it shows it is too big: a request line and header block
// past its byte or line limit (431), a declared body past the body limit (413, before the
// body is read), a body of unknown length (411). A request has to arrive whole within its
// time; one request per connection. The listening socket is the only one on its port: a
// second server on a port in use fails to start.
#include <cstddef>
#include <functional>
#include <string>

namespace levelstore {

struct HttpLimits {
    size_t maxHeaderBytes = 16 * 1024;  // request line and headers
    int maxHeaderLines = 64;
    size_t maxBodyBytes = 8u << 20;
    int maxConnections = 256;     // past this the oldest still being read is dropped
    double requestSeconds = 10;   // from accepting to the end of the body
    double replySeconds = 10;     // to write the reply
};

struct HttpRequest {
    std::string method;
    std::string target;  // path and query
    std::string body;
};

struct HttpResponse {
    int status = 200;
    std::string contentType = "text/plain";
    std::string body;
};

using HttpHandler = std::function<HttpResponse(const HttpRequest&)>;

class HttpServer {
public:
    explicit HttpServer(HttpLimits limits = {}) : limits_(limits) {}
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Listens on 127.0.0.1:port (0 takes a free port); false with the reason in error, which
    // names the port when it is in use.
    bool Listen(int port, std::string& error);
    int Port() const { return port_; }

    // Serves requests to path (other paths and methods 404) until stopFd is readable.
    void Serve(int stopFd, const std::string& path, const HttpHandler& handler);

private:
    HttpLimits limits_;
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace levelstore
