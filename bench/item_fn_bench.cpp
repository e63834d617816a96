// Reading an ItemFn costs one pass over the body's top level: a body whose
// tokens sit inside nested groups reads as fast with 100,000 of them as
// with 10. Each read starts from fresh host records, so every group the
// reader opens is fetched across the boundary, as from the compiler.
#include <benchmark/benchmark.h>

#include <string>

#include "host/base/arena.hpp"
#include "src/entry/item_fn.hpp"
#include "standalone/standalone_host.hpp"

namespace {

// `#[inline] pub async fn f(x: u8) -> u8 { a; ((..(x, x, ..)..)); b }` with
// `tokens` tokens inside the nested groups.
std::string item_with_body(int64_t tokens) {
  std::string nested;
  const int64_t depth = tokens / 10 + 1;
  for (int64_t i = 0; i < depth; ++i) nested += "(";
  for (int64_t i = depth; i < tokens; ++i) nested += "x,";
  for (int64_t i = 0; i < depth; ++i) nested += ")";
  return "#[inline] pub async fn f(x: u8) -> u8 { a; " + nested + "; b }";
}

void BM_ReadItemFn(benchmark::State& state) {
  vireo::standalone::Host host;
  const vireo::TokenStream lexed = host.stream(item_with_body(state.range(0)));
  for (auto _ : state) {
    vireo::ScratchArena arena;  // each round's trees go with the round
    // Fresh records for the same host trees: the body is fetched again.
    vireo::TokenStream item = host.adopt(lexed);
    auto f = vireo::read_all(item, vireo::entry::read_item_fn);
    benchmark::DoNotOptimize(f);
  }
  state.counters["groups_fetched"] = benchmark::Counter(static_cast<double>(host.groups_fetched()),
                                                        benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ReadItemFn)->Arg(10)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
