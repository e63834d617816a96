// The cost of an expansion that receives a body holding one nested group of
// N tokens and returns it unchanged, through the real C ABI path: records in,
// a lazy group handle, ops out by handle, the host rebuilding the answer. It
// must not grow with N, since the group is never opened.
#include <benchmark/benchmark.h>

#include <string>

#include "host/base/arena.hpp"
#include "host/boundary/abi.h"
#include "host/boundary/bridge.hpp"
#include "standalone/standalone_host.hpp"

namespace {

void identity(const VireoHost* host, VireoInStream input, VireoResult* out) {
  vireo::run_entry(out, [&] { return vireo::Expansion(vireo::from_host(host, input)); });
}

std::string item_with_group(size_t tokens) {
  std::string body;
  for (size_t i = 0; i + 2 < tokens; i += 2) body += "a + ";
  return "fn f() { (" + body + "b) }";
}

void BM_UnchangedGroup(benchmark::State& state) {
  vireo::standalone::Host host;
  vireo::TokenStream item = host.stream(item_with_group(static_cast<size_t>(state.range(0))));
  for (auto _ : state) {
    vireo::ScratchArena arena;  // each round's answer goes with the round
    vireo::standalone::Expanded out = host.expand_function(identity, item);
    benchmark::DoNotOptimize(out);
  }
  if (host.groups_fetched() != 0) state.SkipWithError("the core opened the group");
}
BENCHMARK(BM_UnchangedGroup)->Arg(10)->Arg(1000)->Arg(100000);

}  // namespace
