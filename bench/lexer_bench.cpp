// Lexing throughput on about 1 MB of generated source that looks like a real
// crate: items, generics, doc comments, strings, numbers and nesting.
#include <benchmark/benchmark.h>

#include <string>

#include "host/lex/lex_stream.hpp"
#include "host/lex/lexer.hpp"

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

std::string generated_source(size_t bytes) {
  std::string out;
  for (size_t i = 0; out.size() < bytes; ++i) out += module_text(i);
  return out;
}

void BM_Lex(benchmark::State& state) {
  const std::string source = generated_source(1 << 20);
  for (auto _ : state) {
    vireo::LexResult r = vireo::lex(source);
    benchmark::DoNotOptimize(r);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.size()));
}
BENCHMARK(BM_Lex)->Unit(benchmark::kMillisecond);

void BM_LexAt(benchmark::State& state) {
  const std::string source = generated_source(1 << 20);
  for (auto _ : state) {
    auto r = vireo::lex_at(source, vireo::Span{});
    benchmark::DoNotOptimize(r);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.size()));
}
BENCHMARK(BM_LexAt)->Unit(benchmark::kMillisecond);

}  // namespace
