// The program the process tests run: `process_child STATUS MODE ARGS...`
// copies its input to its output when MODE is `echo` (and reads none when
// it is `deaf`), then prints each of ARGS in brackets, one a line, and
// exits with STATUS.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char** argv) {
  if (argc < 3) return 100;
#if defined(_WIN32)
  // Bytes as they come, with no line ends turned into CR LF.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  if (std::strcmp(argv[2], "echo") == 0) {
    char buffer[1 << 16];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) std::fwrite(buffer, 1, n, stdout);
  }
  for (int i = 3; i < argc; ++i) std::printf("[%s]\n", argv[i]);
  return std::atoi(argv[1]);
}
