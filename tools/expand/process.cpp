// Each platform through its own API: CreateProcessW with pipes on
// Windows, posix_spawnp elsewhere. Both write the input and read the output
// at once, on two threads, as a large text would fill both pipes otherwise.
#include "tools/expand/process.hpp"

#if defined(_WIN32)

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <mutex>
#include <thread>

namespace vireo::expand {
namespace {

// A handle closed with its owner.
class Handle {
 public:
  Handle() = default;
  ~Handle() { close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE* out() { return &h_; }
  HANDLE get() const { return h_; }
  void close() {
    if (h_ != nullptr && h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
    h_ = nullptr;
  }

 private:
  HANDLE h_ = nullptr;
};

// A pipe whose `child_end` the child inherits and whose other end stays ours.
struct Pipe {
  Handle read, write;
  bool open(bool child_reads) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    if (!CreatePipe(read.out(), write.out(), &inherit, 0)) return false;
    HANDLE ours = child_reads ? write.get() : read.get();
    return SetHandleInformation(ours, HANDLE_FLAG_INHERIT, 0) != 0;
  }
};

std::wstring widen(const std::string& text) {
  if (text.empty()) return {};
  int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
  return wide;
}

// `arg` as the child's C runtime splits it back out of the command line
// (CommandLineToArgvW's rules): quoted when empty or holding blanks or
// quotes, with the backslashes before a quote, or before the closing one,
// doubled.
void append_argument(std::wstring& line, const std::wstring& arg) {
  if (!line.empty()) line += L' ';
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    line += arg;
    return;
  }
  line += L'"';
  size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    line += c;
  }
  line.append(backslashes * 2, L'\\');
  line += L'"';
}

bool is_file(const std::wstring& path) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The program a bare name runs: the first `name` or `name.exe` in a folder
// of PATH. Not CreateProcessW's own search, which looks in the current
// folder first, where a crate could hold a program of that name.
std::wstring program_path(const std::wstring& name) {
  if (name.find_first_of(L"/\\:") != std::wstring::npos) return name;
  DWORD size = GetEnvironmentVariableW(L"PATH", nullptr, 0);
  std::wstring path(size, L'\0');
  path.resize(GetEnvironmentVariableW(L"PATH", path.data(), size));
  bool has_extension = name.find(L'.') != std::wstring::npos;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find(L';', start);
    if (end == std::wstring::npos) end = path.size();
    std::wstring dir = path.substr(start, end - start);
    start = end + 1;
    if (dir.empty()) continue;
    if (dir.back() != L'\\' && dir.back() != L'/') dir += L'\\';
    if (has_extension && is_file(dir + name)) return dir + name;
    if (is_file(dir + name + L".exe")) return dir + name + L".exe";
  }
  return {};
}

void write_all(HANDLE pipe, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    DWORD chunk = static_cast<DWORD>(std::min<size_t>(text.size() - done, 1 << 16));
    DWORD written = 0;
    // Fails once the program closes its input: it may stop reading early.
    if (!WriteFile(pipe, text.data() + done, chunk, &written, nullptr) || written == 0) return;
    done += written;
  }
}

std::string read_until_eof(HANDLE pipe) {
  std::string out;
  char buffer[1 << 16];
  DWORD n = 0;
  while (ReadFile(pipe, buffer, sizeof buffer, &n, nullptr) && n > 0) out.append(buffer, n);
  return out;
}

// Inheritable handles go to every child made while they exist: the child's
// ends of one run's pipes must not reach another run's child, or that one
// would hold them open.
std::mutex spawning;

}  // namespace

std::optional<ProcessOutput> run_program(const std::vector<std::string>& argv,
                                         const std::string& input) {
  if (argv.empty()) return std::nullopt;
  std::wstring program = program_path(widen(argv[0]));
  if (program.empty()) return std::nullopt;
  std::wstring line;
  for (const std::string& a : argv) append_argument(line, widen(a));

  Pipe in, out;
  PROCESS_INFORMATION child{};
  {
    std::lock_guard<std::mutex> lock(spawning);
    if (!in.open(true) || !out.open(false)) return std::nullopt;
    // Our standard error, as a handle the child can inherit (ours need not
    // be one); none when we have none.
    Handle error;
    HANDLE self = GetCurrentProcess();
    if (!DuplicateHandle(self, GetStdHandle(STD_ERROR_HANDLE), self, error.out(), 0, TRUE,
                         DUPLICATE_SAME_ACCESS)) {
      *error.out() = nullptr;
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in.read.get();
    startup.hStdOutput = out.write.get();
    startup.hStdError = error.get();
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &child)) {
      return std::nullopt;
    }
    in.read.close();
    out.write.close();
  }
  CloseHandle(child.hThread);
  std::thread writer([&] {
    write_all(in.write.get(), input);
    in.write.close();
  });
  ProcessOutput result;
  result.out = read_until_eof(out.read.get());
  writer.join();
  WaitForSingleObject(child.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(child.hProcess, &code);
  CloseHandle(child.hProcess);
  // A program ended by an exception exits with its status code (0xC...).
  result.status = code >= 0xC0000000 ? -1 : static_cast<int>(code);
  return result;
}

}  // namespace vireo::expand

#else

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

#endif
