#include "standalone/standalone_host.hpp"

#include <stdexcept>
#include <utility>

#include "host/boundary/bridge.hpp"
#include "standalone/host_state.hpp"
#include "standalone/lex/lex_stream.hpp"
#include "standalone/lex/lexer.hpp"
#include "standalone/ops_reader.hpp"

namespace vireo::standalone {
namespace {

// A host tree handed back by handle: the host's own token at the given span.
// Groups stay lazy, read through the quiet view, so this costs the same for
// any size of group.
TokenTree host_tree(const void* ctx, uint32_t handle, Span span) {
  auto& state = *static_cast<Host::State*>(const_cast<void*>(ctx));
  VireoInToken record = state.record_of(handle);
  TokenTree t = from_host(&state.view, VireoInStream{&record, 1})[0];
  t.span = span;
  return t;
}

// The core's answer in terms of this host's trees.
Expanded rebuild(Host::State& state, const VireoResult& result) {
  return read_ops(result, HostTrees{state.spans.size(), state.nodes.size(), &state, host_tree});
}

// After an entry has returned: its answer, and the records it was handed
// go, as the compiler drops them then. (Fetches made outside an entry go
// with the next one's: the core copies records as it reads them.)
Expanded finish(Host::State& state, VireoResult& result) {
  Expanded e = rebuild(state, result);
  vireo_release(&result);
  state.fetched_records.clear();
  return e;
}

}  // namespace

Host::Host() : state_(std::make_unique<State>()) {}

Host::~Host() = default;

TokenStream Host::stream(std::string_view source, std::string_view origin) {
  std::string_view kept = state_->copies.emplace_back(source);
  return top_level(lex_into(*state_, kept, origin, false, Edition::E2021));
}

TokenStream Host::stream_file(std::string_view source, Edition edition) {
  return top_level(lex_into(*state_, source, "", true, edition));
}

TokenStream Host::top_level(const std::vector<uint32_t>& handles) {
  std::vector<VireoInToken> records;
  records.reserve(handles.size());
  for (uint32_t handle : handles) records.push_back(state_->record_of(handle));
  return from_host(&state_->core, VireoInStream{records.data(), records.size()});
}

TokenStream Host::contents(const TokenTree& group) {
  if (!state_->is_group(group.host)) return group.stream();
  std::vector<VireoInToken>& records = state_->view_records;
  state_->child_records(group.host, records);
  return from_host(&state_->view, VireoInStream{records.data(), records.size()});
}

TokenStream Host::adopt(const TokenStream& trees) {
  std::vector<VireoInToken> records = records_of(trees);
  return from_host(&state_->core, VireoInStream{records.data(), records.size()});
}

std::vector<VireoInToken> Host::records_of(const TokenStream& trees) {
  std::vector<VireoInToken> records;
  records.reserve(trees.size());
  for (const TokenTree& t : trees) records.push_back(state_->record_of(adopt_tree(*state_, t)));
  return records;
}

Expanded Host::expand_attribute(VireoAttributeEntry entry, std::string_view args,
                                std::string_view item) {
  TokenStream a = stream(args, "a");
  TokenStream i = stream(item);
  return expand_attribute(entry, a, i);
}

Expanded Host::expand_function(VireoFunctionEntry entry, std::string_view input) {
  return expand_function(entry, stream(input));
}

Expanded Host::expand_attribute(VireoAttributeEntry entry, const TokenStream& args,
                                const TokenStream& item) {
  std::vector<VireoInToken> a = records_of(args);
  std::vector<VireoInToken> i = records_of(item);
  VireoResult result{};
  entry(&state_->core, VireoInStream{a.data(), a.size()}, VireoInStream{i.data(), i.size()},
        &result);
  return finish(*state_, result);
}

Expanded Host::expand_function(VireoFunctionEntry entry, const TokenStream& input) {
  std::vector<VireoInToken> in = records_of(input);
  VireoResult result{};
  entry(&state_->core, VireoInStream{in.data(), in.size()}, &result);
  return finish(*state_, result);
}

Expanded Host::receive(const VireoResult& result) { return rebuild(*state_, result); }

size_t Host::groups_fetched() const { return state_->fetched; }

TokenStream lex_plain(std::string_view source) {
  LexResult lexed = lex(source);
  if (!lexed.ok()) {
    const LexError& e = lexed.error();
    throw std::runtime_error(std::to_string(e.line) + ":" + std::to_string(e.column) + ": " +
                             std::string(e.message));
  }
  Result<TokenStream> trees = lex_at(source, Span::call_site());
  return std::move(trees).value();
}

}  // namespace vireo::standalone
