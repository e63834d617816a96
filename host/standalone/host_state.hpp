// The standalone host's storage: its own token trees, span table and the
// record arrays it hands to the core. Internal to host/standalone.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "host/abi.h"
#include "host/lex/lexer.hpp"
#include "host/standalone/standalone_host.hpp"

namespace vireo::standalone {

// One host-side tree; its index in State::nodes is its handle. Nodes live in
// a deque and never change once made, so records may point at their text.
struct Node {
  uint8_t tag = VIREO_PUNCT;
  uint8_t delimiter = VIREO_NONE;
  uint8_t spacing = VIREO_ALONE;
  uint8_t ch = 0;
  uint32_t span = 0;
  std::string text;
  std::vector<uint32_t> children;     // groups
  std::vector<VireoInToken> records;  // groups: children as records, once fetched
  bool records_built = false;
};

struct SpanInfo {
  uint32_t line = 0;
  uint32_t column = 0;
  uint32_t origin = 0;  // index into State::origins
  uint32_t offset = 0;  // byte offset in the lexed text
  uint32_t length = 0;  // bytes; a group's runs to its closing delimiter
};

struct Host::State {
  std::deque<Node> nodes;
  std::vector<SpanInfo> spans{SpanInfo{}};  // id 0: the call site
  std::vector<std::string> origins{""};
  VireoHost core{};  // what entries get: counts the groups they open
  VireoHost view{};  // the host reading its own trees back: counts nothing
  size_t fetched = 0;

  State();

  VireoInToken record_of(uint32_t handle) const;
  const std::vector<VireoInToken>& children_of(uint32_t handle);
  bool is_group(uint32_t handle) const {
    return handle < nodes.size() && nodes[handle].tag == VIREO_GROUP;
  }
  uint32_t add_span(uint32_t line, uint32_t column, std::string_view origin);
  uint32_t add_span(const Lexeme& at, uint32_t length, std::string_view origin);
};

// Builds nodes from source text; returns the top-level handles. Throws
// std::runtime_error with "L:C: message" when the text does not lex.
std::vector<uint32_t> lex_into(Host::State& state, std::string_view source,
                               std::string_view origin);

// Copies a core tree into nodes (trees already the host's keep their
// handle); returns the handle.
uint32_t adopt_tree(Host::State& state, const TokenTree& tree);

}  // namespace vireo::standalone
