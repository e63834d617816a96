#include "standalone/host_state.hpp"

#include <algorithm>

namespace vireo::standalone {
namespace {

// The host service behind VireoHost::fetch_group. A handle that is not one
// of this host's groups is refused, as the compiler would refuse it.
// Nothing may unwind through the C ABI: a failure here (out of memory, say)
// is reported as the compiler adapter reports a caught panic.
int32_t fetch(Host::State& state, uint32_t handle, VireoInStream* out, bool count) noexcept {
  if (out == nullptr || !state.is_group(handle)) return 1;
  try {
    // The view's reader copies the records at once, so one buffer serves.
    const std::vector<VireoInToken>* records = &state.view_records;
    if (count) {
      records = &state.children_of(handle);
    } else {
      state.child_records(handle, state.view_records);
    }
    *out = VireoInStream{records->data(), records->size()};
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
  std::string_view text = text_of(n);
  VireoInToken r{};
  r.text = text.data();
  r.text_len = static_cast<uint32_t>(text.size());
  r.span = n.span;
  r.handle = handle;
  r.tag = n.tag;
  r.delimiter = n.delimiter;
  r.spacing = n.spacing;
  r.ch = n.ch;
  return r;
}

void Host::State::child_records(uint32_t handle, std::vector<VireoInToken>& out) const {
  const Node& group = nodes[handle];
  out.clear();
  out.reserve(group.count);
  for (uint32_t i = 0; i < group.count; ++i) out.push_back(record_of(group.first + i));
}

// Kept, as the compiler keeps what it hands over until the entry returns
// (Host drops them then).
const std::vector<VireoInToken>& Host::State::children_of(uint32_t handle) {
  auto found = fetched_records.find(handle);
  if (found != fetched_records.end()) return found->second;
  std::vector<VireoInToken>& records = fetched_records[handle];
  child_records(handle, records);
  return records;
}

const SpanSource& Host::State::source_of(uint32_t id) const {
  auto after = std::upper_bound(sources.begin(), sources.end(), id,
                                [](uint32_t v, const SpanSource& s) { return v < s.first_span; });
  return *std::prev(after);
}

uint32_t TextStore::add_chunk(const char* data, size_t size) {
  uint32_t address = next_;
  chunks_.push_back(Chunk{address, data});
  next_ += static_cast<uint32_t>(size) + 1;  // +1: an empty text still has its own address
  return address;
}

uint32_t TextStore::view(std::string_view text) { return add_chunk(text.data(), text.size()); }

// Small texts share chunks of 64 KiB; a larger one gets its own.
uint32_t TextStore::copy(std::string_view text) {
  constexpr size_t chunk_size = 64 * 1024;
  if (room_ == nullptr || text.size() > room_left_) {
    size_t size = std::max(chunk_size, text.size());
    owned_.push_back(std::make_unique<char[]>(size));
    room_ = owned_.back().get();
    room_left_ = size;
    room_address_ = add_chunk(room_, size);
  }
  std::copy(text.begin(), text.end(), room_);
  uint32_t address = room_address_;
  room_ += text.size();
  room_left_ -= text.size();
  room_address_ += static_cast<uint32_t>(text.size());
  return address;
}

std::string_view TextStore::at(uint32_t address, uint32_t length) const {
  auto after = std::upper_bound(chunks_.begin(), chunks_.end(), address,
                                [](uint32_t v, const Chunk& c) { return v < c.address; });
  const Chunk& c = *std::prev(after);
  return {c.data + (address - c.address), length};
}

}  // namespace vireo::standalone
