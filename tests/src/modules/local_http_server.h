// A web server on 127.0.0.1 for the network tests, on a thread of its own: it answers every
// GET with the status it is set to (0: reads the request and never answers), and counts the
// requests per path. Stopped and joined when destroyed.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace modules_test {

class LocalHttpServer {
 public:
  explicit LocalHttpServer(int status = 200) : status_(status) {
    listen_fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;  // any free port
    socklen_t length = sizeof address;
    if (listen_fd_ < 0 || bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(listen_fd_, 16) != 0 ||
        getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      throw std::runtime_error("cannot listen on 127.0.0.1");
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~LocalHttpServer() {
    stop_ = true;
    thread_.join();
    for (int fd : held_) close(fd);
    close(listen_fd_);
  }
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  std::string Url(const std::string& path = "/") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  void SetStatus(int status) { status_ = status; }
  int Requests() const {
    std::lock_guard lock(mutex_);
    int total = 0;
    for (const auto& [_, count] : requests_) total += count;
    return total;
  }
  int RequestsFor(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = requests_.find(path);
    return it == requests_.end() ? 0 : it->second;
  }

 private:
  void Serve() {
    while (!stop_) {
      pollfd waiting{listen_fd_, POLLIN, 0};
      if (poll(&waiting, 1, 20) <= 0) continue;
      const int client = accept(listen_fd_, nullptr, nullptr);
      if (client < 0) continue;
      const std::string request = ReadHead(client);
      const auto space = request.find(' ');
      const std::string path = request.substr(space + 1, request.find(' ', space + 1) - space - 1);
      {
        std::lock_guard lock(mutex_);
        ++requests_[path];
      }
      const int status = status_;
      if (status == 0) {
        held_.push_back(client);  // silent: the client waits until it gives up
        continue;
      }
      const std::string answer = "HTTP/1.1 " + std::to_string(status) +
                                 " Test\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
      (void)!write(client, answer.data(), answer.size());
      close(client);
    }
  }
  // The request up to its empty line (or what came within a second).
  std::string ReadHead(int client) {
    std::string head;
    char buffer[1024];
    while (head.find("\r\n\r\n") == std::string::npos) {
      pollfd waiting{client, POLLIN, 0};
      if (poll(&waiting, 1, 1000) <= 0) break;
      const ssize_t got = read(client, buffer, sizeof buffer);
      if (got <= 0) break;
      head.append(buffer, static_cast<std::size_t>(got));
    }
    return head;
  }

  int listen_fd_ = -1;
  int port_ = 0;
  std::atomic<int> status_;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::map<std::string, int> requests_;
  std::vector<int> held_;
  std::thread thread_;
};

}  // namespace modules_test
