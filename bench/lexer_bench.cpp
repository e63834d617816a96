// Lexing throughput: the lexer alone, the standalone host reading a file
// into its trees, and the core's lexing at one span. The text is about 1 MB
// of generated source that looks like a real crate, or the file named by
// VIREO_BENCH_CORPUS (bench/viewer_scale.py makes one of real code).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "host/base/arena.hpp"
#include "standalone/lex/lex_stream.hpp"
#include "standalone/lex/lexer.hpp"
#include "standalone/standalone_host.hpp"

namespace {

std::string module_text(size_t i) {
  std::string n = std::to_string(i);
  return "/// Holds the state of worker " + n +
         ".\n"
         "#[derive(Debug, Clone, PartialEq)]\n"
         "pub struct Worker" +
         n +
         "<'a, T: Send + 'static> {\n"
         "    name: &'a str,\n    items: Vec<Option<T>>,\n    limit: u64,\n}\n\n"
         "impl<'a, T: Send + 'static> Worker" +
         n +
         "<'a, T> {\n"
         "    /* Builds a worker; the limit is in bytes. */\n"
         "    pub fn new(name: &'a str) -> Self {\n"
         "        Self { name, items: Vec::with_capacity(0x40), limit: 1_048_576u64 }\n"
         "    }\n\n"
         "    pub async fn run(&mut self, ratio: f64) -> Result<usize, String> {\n"
         "        let mut total = 0usize;\n"
         "        for (i, item) in self.items.iter().enumerate() {\n"
         "            if item.is_none() && i as f64 >= ratio * 2.5e3 {\n"
         "                return Err(format!(\"worker {} failed at {}\\n\", self.name, i));\n"
         "            }\n"
         "            total += i << 2;\n"
         "        }\n"
         "        let tag = b'x'; let raw = r#\"C:\\path\"#; let _ = (tag, raw, '\\u{e9}');\n"
         "        Ok(total.min(self.limit as usize))\n"
         "    }\n}\n\n";
}

const std::string& source() {
  static const std::string text = [] {
    if (const char* path = std::getenv("VIREO_BENCH_CORPUS")) {
      std::ifstream in(path, std::ios::binary);
      std::ostringstream all;
      all << in.rdbuf();
      return all.str();
    }
    std::string out;
    for (size_t i = 0; out.size() < (1u << 20); ++i) out += module_text(i);
    return out;
  }();
  return text;
}

void count_bytes(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source().size()));
}

void BM_Lex(benchmark::State& state) {
  for (auto _ : state) {
    vireo::ScratchArena arena;  // each round's trees go with the round
    vireo::LexResult r = vireo::lex(source());
    benchmark::DoNotOptimize(r);
  }
  count_bytes(state);
}
BENCHMARK(BM_Lex)->Unit(benchmark::kMillisecond);

// The lexer as the viewer drives it: lexemes handed over in runs.
struct CountingSink final : vireo::LexemeSink {
  size_t count = 0;
  void take(const vireo::Lexeme*, size_t n) override { count += n; }
};

void BM_LexFileInto(benchmark::State& state) {
  for (auto _ : state) {
    vireo::ScratchArena arena;  // each round's trees go with the round
    CountingSink sink;
    auto lexed = vireo::lex_file_into(source(), vireo::Edition::E2021, sink);
    benchmark::DoNotOptimize(lexed);
    benchmark::DoNotOptimize(sink.count);
  }
  count_bytes(state);
}
BENCHMARK(BM_LexFileInto)->Unit(benchmark::kMillisecond);

// What the viewer reads before it walks: the file as the host's trees.
void BM_HostStreamFile(benchmark::State& state) {
  for (auto _ : state) {
    vireo::ScratchArena arena;  // each round's trees go with the round
    vireo::standalone::Host host;
    vireo::TokenStream top = host.stream_file(source(), vireo::Edition::E2021);
    benchmark::DoNotOptimize(top);
  }
  count_bytes(state);
}
BENCHMARK(BM_HostStreamFile)->Unit(benchmark::kMillisecond);

void BM_LexAt(benchmark::State& state) {
  for (auto _ : state) {
    vireo::ScratchArena arena;  // each round's trees go with the round
    auto r = vireo::lex_at(source(), vireo::Span{});
    benchmark::DoNotOptimize(r);
  }
  count_bytes(state);
}
BENCHMARK(BM_LexAt)->Unit(benchmark::kMillisecond);

}  // namespace
