// The baseline of the HTTP core benchmark: the smallest useful Beast server, answering every
// request with the same JSON body on one I/O thread per core, keep-alive, nothing else.
//   trivial_beast <port>   (prints the bound port; 0 picks a free one)
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;
using tcp = asio::ip::tcp;

namespace {

// The fixed payload of every response; each write copies it into the response body, so the served
// bytes never vary from request to request.
const std::string kBody = R"({"symbol":"AAPL","price":189.84,"change":1.23,"changePercent":0.65,"volume":51234567})";

// One connection that alternates between reading a request and writing the reply; each pending
// callback holds a shared_ptr to the session, so the session is freed once a callback returns
// without starting another operation.
class Session : public std::enable_shared_from_this<Session> {
public:
  explicit Session(tcp::socket s) : stream_(std::move(s)) {}
  void read() {
    // Clears the previous request so each message on a kept-alive connection is parsed into an
    // empty request; buffer_ is not cleared because it may already hold bytes of the next request.
    req_ = {};
    http::async_read(stream_, buffer_, req_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
      // On any read error, including the peer closing, nothing new is started and the session is
      // released with the last shared_ptr.
      if (ec) return;
      self->write();
    });
  }

private:
  void write() {
    // Answers in the HTTP version the client used.
    res_ = {http::status::ok, req_.version()};
    res_.set(http::field::content_type, "application/json; charset=utf-8");
    res_.keep_alive(req_.keep_alive());
    res_.body() = kBody;
    // Sets Content-Length from the body.
    res_.prepare_payload();
    http::async_write(stream_, res_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
      // Ends the connection after this reply on a write error or when the client did not ask for
      // keep-alive.
      if (ec || !self->res_.keep_alive()) return;
      self->read();
    });
  }
  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  http::request<http::string_body> req_;
  http::response<http::string_body> res_;
};

void accept(tcp::acceptor& acceptor, asio::io_context& ioc) {
  // Each socket gets its own strand, so one session's handlers never run at the same time even
  // though several threads run the io_context.
  acceptor.async_accept(asio::make_strand(ioc), [&](beast::error_code ec, tcp::socket s) {
    if (!ec) {
      // Disables Nagle's algorithm so small replies are sent at once instead of being held back.
      s.set_option(tcp::no_delay(true));
      std::make_shared<Session>(std::move(s))->read();
    }
    // Re-arms the accept even after an error, so one failed accept does not stop the server.
    accept(acceptor, ioc);
  });
}

}  // namespace

int main(int argc, char** argv) {
  const unsigned short port = argc > 1 ? static_cast<unsigned short>(std::stoi(argv[1])) : 0;
  // hardware_concurrency may report 0; the max keeps at least one thread.
  const int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  asio::io_context ioc(threads);
  tcp::acceptor acceptor(ioc, {asio::ip::make_address("127.0.0.1"), port});
  acceptor.listen(asio::socket_base::max_listen_connections);
  // Flushed so a parent process reading stdout sees the port before the server starts blocking in
  // run().
  std::printf("%d\n", acceptor.local_endpoint().port());
  std::fflush(stdout);
  accept(acceptor, ioc);
  std::vector<std::thread> pool;
  // Starts threads minus one workers, because the main thread also runs the io_context below.
  for (int i = 1; i < threads; ++i) pool.emplace_back([&] { ioc.run(); });
  ioc.run();
  for (auto& t : pool) t.join();
}
