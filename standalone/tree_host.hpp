// A host over ready-made token trees, for inputs that source text cannot
// spell (invisible groups, span ids of the caller's choosing) and for tests
// that must control the host exactly: every level is flattened up front, so a
// call into the core makes no host-side allocation, and `fetch_group` can be
// told to fail.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/boundary/abi.h"
#include "host/tokens/token.hpp"
#include "standalone/standalone_host.hpp"

namespace vireo::standalone {

class TreeHost {
 public:
  TreeHost();
  TreeHost(const TreeHost&) = delete;
  TreeHost& operator=(const TreeHost&) = delete;

  // Flattens every level of `stream` now and gives its top level as the core
  // sees it at an entry. Valid as long as this host lives.
  VireoInStream add(const TokenStream& stream);
  const VireoHost* host() const { return &host_; }

  // `fetch_group` fails from its `n`-th call on (0: every call fails).
  void fail_fetch_from(size_t n) { fail_from_ = n; }
  size_t fetches() const { return fetches_; }

  // The core's answer as trees: host handles map back to the trees given to
  // `add`, re-spanned as the op says; ops the compiler would refuse fail it
  // (span ids known are those of the trees given to `add`).
  Expanded read(const VireoResult& result) const;

  Expanded expand_attribute(VireoAttributeEntry entry, const TokenStream& args,
                            const TokenStream& item);
  Expanded expand_function(VireoFunctionEntry entry, const TokenStream& input);
  // The same on streams `add` gave: one flattening serves several calls.
  Expanded expand_attribute(VireoAttributeEntry entry, VireoInStream args, VireoInStream item);
  Expanded expand_function(VireoFunctionEntry entry, VireoInStream input);

 private:
  Expanded read_and_release(VireoResult& result) const;
  static int32_t fetch(void* ctx, uint32_t handle, VireoInStream* out);
  VireoInToken record(const TokenTree& tree);

  VireoHost host_;
  Vec<TokenTree> trees_;                           // by handle
  std::vector<uint32_t> level_of_;                 // by handle; groups only
  std::vector<std::vector<VireoInToken>> levels_;  // one per stream level
  size_t spans_ = 1;                               // one past the highest span id given to `add`
  size_t fail_from_ = SIZE_MAX;
  size_t fetches_ = 0;
};

}  // namespace vireo::standalone
