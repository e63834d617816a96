#include "host/standalone/host_state.hpp"

namespace vireo::standalone {
namespace {

// The host service behind VireoHost::fetch_group. A handle that is not one
// of this host's groups is refused, as the compiler would refuse it.
// Nothing may unwind through the C ABI: a failure here (out of memory, say)
// is reported as the compiler adapter reports a caught panic.
int32_t fetch(Host::State& state, uint32_t handle, VireoInStream* out, bool count) noexcept {
  if (out == nullptr || !state.is_group(handle)) return 1;
  try {
    const std::vector<VireoInToken>& records = state.children_of(handle);
    *out = VireoInStream{records.data(), records.size()};
  } catch (...) {
    return 2;
  }
  if (count) ++state.fetched;
  return 0;
}

int32_t fetch_counted(void* ctx, uint32_t handle, VireoInStream* out) {
  return fetch(*static_cast<Host::State*>(ctx), handle, out, true);
}

int32_t fetch_quietly(void* ctx, uint32_t handle, VireoInStream* out) {
  return fetch(*static_cast<Host::State*>(ctx), handle, out, false);
}

}  // namespace

Host::State::State() {
  core = VireoHost{this, fetch_counted};
  view = VireoHost{this, fetch_quietly};
}

VireoInToken Host::State::record_of(uint32_t handle) const {
  const Node& n = nodes[handle];
  VireoInToken r{};
  r.text = n.text.data();
  r.text_len = static_cast<uint32_t>(n.text.size());
  r.span = n.span;
  r.handle = handle;
  r.tag = n.tag;
  r.delimiter = n.delimiter;
  r.spacing = n.spacing;
  r.ch = n.ch;
  return r;
}

const std::vector<VireoInToken>& Host::State::children_of(uint32_t handle) {
  Node& group = nodes[handle];
  if (!group.records_built) {
    group.records.reserve(group.children.size());
    for (uint32_t child : group.children) group.records.push_back(record_of(child));
    group.records_built = true;
  }
  return group.records;
}

uint32_t Host::State::add_span(uint32_t line, uint32_t column, std::string_view origin) {
  uint32_t index = 0;
  while (index < origins.size() && origins[index] != origin) ++index;
  if (index == origins.size()) origins.emplace_back(origin);
  spans.push_back(SpanInfo{line, column, index});
  return static_cast<uint32_t>(spans.size() - 1);
}

uint32_t Host::State::add_span(const Lexeme& at, uint32_t length, std::string_view origin) {
  uint32_t id = add_span(at.line, at.column, origin);
  spans[id].offset = at.offset;
  spans[id].length = length;
  return id;
}

}  // namespace vireo::standalone
