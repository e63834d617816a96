/*
 * Runs a child program with one pipe to its standard input and one from its standard output. A
 * second thread feeds the input while the caller's thread collects the output; the thread is
 * joined and the child reaped before the result is returned.
 */
#include "tools/expand/process.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <thread>

// POSIX leaves this declaration to the program; passing it on gives the child our environment.
extern char** environ;

namespace vireo::expand {
namespace {

// Owns both descriptors. An end becomes -1 once closed, so closing it early and again in the
// destructor does no harm.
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
  void close_read() { close_end(read); }
  void close_write() { close_end(write); }
  ~Pipe() {
    close_read();
    close_write();
  }

 private:
  static void close_end(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
};

void write_all(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // Stops without reporting when the child no longer reads; the run still ends with its output
    // and status.
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

std::string read_until_eof(int fd) {
  std::string out;
  char buffer[1 << 16];
  while (true) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return out;
    out.append(buffer, static_cast<size_t>(n));
  }
}

std::optional<pid_t> spawn(const std::vector<std::string>& args, Pipe& in, Pipe& out) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in.read, 0);
  posix_spawn_file_actions_adddup2(&actions, out.write, 1);
  // If the child kept its copy of the write end, its standard input would never reach end of file.
  posix_spawn_file_actions_addclose(&actions, in.write);
  posix_spawn_file_actions_addclose(&actions, out.read);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return std::nullopt;
  return pid;
}

}  // namespace

std::optional<ProcessOutput> run_program(const std::vector<std::string>& argv,
                                         const std::string& input) {
  Pipe in, out;
  if (argv.empty() || !in.open() || !out.open()) return std::nullopt;
  std::signal(SIGPIPE, SIG_IGN);  // the program may stop reading early
  std::optional<pid_t> pid = spawn(argv, in, out);
  if (!pid) return std::nullopt;
  in.close_read();
  // While our copy of the write end stays open, read_until_eof would wait forever, even after the
  // child exits.
  out.close_write();
  // Write and read at once: a large text would fill both pipes otherwise.
  std::thread writer([&] {
    write_all(in.write, input);
    // Closing this end is what tells the child that the input is complete.
    in.close_write();
  });
  ProcessOutput result;
  result.out = read_until_eof(out.read);
  writer.join();
  int status = 0;
  while (waitpid(*pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child ended by a signal has no exit status and gives -1.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace vireo::expand
