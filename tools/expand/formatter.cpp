#include "tools/expand/formatter.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <thread>

extern char** environ;

namespace vireo::expand {
namespace {

struct Pipe {
  int read = -1;
  int write = -1;
  bool open() {
    int fds[2];
    if (pipe(fds) != 0) return false;
    read = fds[0];
    write = fds[1];
    return true;
  }
  ~Pipe() {
    if (read >= 0) close(read);
    if (write >= 0) close(write);
  }
};

void write_all(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

std::string read_all(int fd) {
  std::string out;
  char buffer[1 << 16];
  while (true) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return out;
    out.append(buffer, static_cast<size_t>(n));
  }
}

// Runs rustfmt with `in` as its standard input and `out` as its output;
// its errors go to ours.
std::optional<pid_t> spawn(Pipe& in, Pipe& out) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in.read, 0);
  posix_spawn_file_actions_adddup2(&actions, out.write, 1);
  posix_spawn_file_actions_addclose(&actions, in.write);
  posix_spawn_file_actions_addclose(&actions, out.read);
  char* argv[] = {const_cast<char*>("rustfmt"), const_cast<char*>("--edition"),
                  const_cast<char*>("2021"), nullptr};
  pid_t pid = 0;
  int failed = posix_spawnp(&pid, "rustfmt", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return std::nullopt;
  return pid;
}

}  // namespace

std::optional<std::string> rustfmt(const std::string& code, std::string& why) {
  Pipe in, out;
  if (!in.open() || !out.open()) {
    why = "cannot make a pipe";
    return std::nullopt;
  }
  std::signal(SIGPIPE, SIG_IGN);  // rustfmt may stop reading early
  std::optional<pid_t> pid = spawn(in, out);
  if (!pid) {
    why = "rustfmt is not on PATH";
    return std::nullopt;
  }
  close(in.read);
  in.read = -1;
  close(out.write);
  out.write = -1;
  // Write and read at once: a large file would fill both pipes otherwise.
  std::thread writer([&] {
    write_all(in.write, code);
    close(in.write);
    in.write = -1;
  });
  std::string formatted = read_all(out.read);
  writer.join();
  int status = 0;
  while (waitpid(*pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    why = "rustfmt failed";
    return std::nullopt;
  }
  return formatted;
}

}  // namespace vireo::expand
