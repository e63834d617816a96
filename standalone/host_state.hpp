// The standalone host's storage: its own token trees, span table and the
// record arrays it hands to the core. Internal to standalone.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/boundary/abi.h"
#include "standalone/lex/lexer.hpp"
#include "standalone/standalone_host.hpp"

namespace vireo::standalone {

// One host-side tree; its index in State::nodes is its handle. A whole file
// of them must fit in a few times the file's size: 16 bytes each, the text
// held elsewhere, a group's children beside each other in State::nodes.
struct Node {
  uint8_t tag = VIREO_PUNCT;
  uint8_t delimiter = VIREO_NONE;
  uint8_t spacing = VIREO_ALONE;
  uint8_t ch = 0;
  uint32_t span = 0;
  // Ident, literal: the text's address in State::texts and its length.
  // Group: its children, a run of State::nodes.
  uint32_t first = 0;
  uint32_t count = 0;
};

// Text that nodes point into, at 32-bit addresses: copies the host owns, and
// whole sources viewed in place. Nothing moves once stored, so records may
// point at it.
class TextStore {
 public:
  uint32_t copy(std::string_view text);
  // `text` must outlive the store.
  uint32_t view(std::string_view text);
  std::string_view at(uint32_t address, uint32_t length) const;

 private:
  struct Chunk {
    uint32_t address;
    const char* data;
  };
  uint32_t add_chunk(const char* data, size_t size);

  std::vector<Chunk> chunks_;  // by address
  std::deque<std::unique_ptr<char[]>> owned_;
  char* room_ = nullptr;  // the free end of the last owned chunk
  size_t room_left_ = 0;
  uint32_t room_address_ = 0;
  uint32_t next_ = 1;  // 0: no text
};

// Spans come from lexing: bytes of one lexed text.
struct SpanInfo {
  uint32_t offset = 0;  // byte offset in the lexed text
  uint32_t length = 0;  // bytes; a group's runs to its closing delimiter
};

// One lexed text: the spans it made run from `first_span` to the next
// source's. Lines are found when a position is asked for.
struct SpanSource {
  uint32_t first_span = 0;
  std::string origin;
  std::string_view text;
  mutable std::vector<uint32_t> line_starts;  // filled on first use
};

struct Host::State {
  std::vector<Node> nodes;
  std::vector<SpanInfo> spans{SpanInfo{}};  // id 0: the call site
  std::vector<SpanSource> sources;
  TextStore texts;
  std::deque<std::string> copies;  // sources lexed from text the caller keeps
  // Children as records: for groups the core fetched, kept until the entry
  // returns (a file's worth of sites would otherwise keep every group they
  // read); for the view, the last fetch's only.
  std::unordered_map<uint32_t, std::vector<VireoInToken>> fetched_records;
  std::vector<VireoInToken> view_records;
  VireoHost core{};  // what entries get: counts the groups they open
  VireoHost view{};  // the host reading its own trees back: counts nothing
  size_t fetched = 0;

  State();

  std::string_view text_of(const Node& n) const {
    return n.tag == VIREO_IDENT || n.tag == VIREO_LITERAL ? texts.at(n.first, n.count)
                                                          : std::string_view{};
  }
  VireoInToken record_of(uint32_t handle) const;
  // The records of a group's children, built afresh into `out`.
  void child_records(uint32_t handle, std::vector<VireoInToken>& out) const;
  const std::vector<VireoInToken>& children_of(uint32_t handle);
  bool is_group(uint32_t handle) const {
    return handle < nodes.size() && nodes[handle].tag == VIREO_GROUP;
  }
  // The source that span `id` (not 0) came from.
  const SpanSource& source_of(uint32_t id) const;
};

// Lexes `text` (which must outlive the host) into nodes; returns the
// top-level handles. Throws std::runtime_error with "L:C: message" when the
// text does not lex.
std::vector<uint32_t> lex_into(Host::State& state, std::string_view text, std::string_view origin,
                               bool file, Edition edition);

// Copies a core tree into nodes (trees already the host's keep their
// handle); returns the handle.
uint32_t adopt_tree(Host::State& state, const TokenTree& tree);

}  // namespace vireo::standalone
