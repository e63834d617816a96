/*
 * Plays the host's side of the C ABI for token trees. Each expansion first flattens its input
 * streams into record arrays, one array per group level, then calls the entry, which can open
 * groups through the fetch callback, and last rebuilds a tree from the ops in the result. A handle
 * is an index shared by trees_ and level_of_, so the two must grow together, and host handles in
 * the answer are looked up in that same trees_.
 */
#include "host/standalone/tree_host.hpp"

#include <stdexcept>
#include <string>
#include <utility>

namespace vireo::standalone {
namespace {

constexpr uint32_t no_level = UINT32_MAX;

struct Open {
  TokenStream stream;
  Delimiter delimiter;
  Span span;
};

[[noreturn]] void bad_op(const std::string& what) {
  throw std::runtime_error("the core answered with " + what);
}

}  // namespace

// host_ stores this object's address as the context that fetch casts back, so the object must stay
// where it was constructed while an entry can call it.
TreeHost::TreeHost() : host_{this, &TreeHost::fetch} {}

VireoInToken TreeHost::record(const TokenTree& tree) {
  VireoInToken r{};
  // The text is borrowed from the tree passed in, not from the copy pushed below, so that tree
  // must outlive the use of the record.
  r.text = tree.text.data();
  r.text_len = static_cast<uint32_t>(tree.text.size());
  r.span = tree.span.id;
  r.handle = static_cast<uint32_t>(trees_.size());
  r.tag = record_tag(tree.kind);
  r.delimiter = static_cast<uint8_t>(tree.delimiter);
  r.spacing = tree.spacing == Spacing::Joint ? VIREO_JOINT : VIREO_ALONE;
  r.ch = static_cast<uint8_t>(tree.ch);
  trees_.push_back(tree);
  level_of_.push_back(no_level);
  return r;
}

// A worklist rather than recursion: inputs nest 100,000 deep on purpose.
VireoInStream TreeHost::add(const TokenStream& stream) {
  // Handles follow the order of visits: on a fresh host `a (b c) d` gives a, the group and d
  // handles 0 to 2 in level 0, then b and c handles 3 and 4 in level 1.
  std::vector<std::pair<const TokenStream*, uint32_t>> pending{
      {&stream, static_cast<uint32_t>(levels_.size())}};
  levels_.emplace_back();
  const uint32_t top = pending.back().second;
  while (!pending.empty()) {
    auto [level_stream, level] = pending.back();
    pending.pop_back();
    for (const TokenTree& tree : *level_stream) {
      VireoInToken r = record(tree);
      if (tree.is_group()) {
        level_of_[r.handle] = static_cast<uint32_t>(levels_.size());
        levels_.emplace_back();
        // This pointer is read in a later round, after record() has appended more trees, so the
        // stream it names must stay valid while trees_ grows.
        pending.emplace_back(&trees_[r.handle].stream(), level_of_[r.handle]);
      }
      levels_[level].push_back(r);
    }
  }
  return VireoInStream{levels_[top].data(), levels_[top].size()};
}

int32_t TreeHost::fetch(void* ctx, uint32_t handle, VireoInStream* out) {
  auto* self = static_cast<TreeHost*>(ctx);
  // Refused calls count too. With fail_from_ at 2 the first two calls go through and the third and
  // later ones fail.
  if (self->fetches_++ >= self->fail_from_) return 1;
  if (handle >= self->level_of_.size() || self->level_of_[handle] == no_level) return 2;
  const auto& level = self->levels_[self->level_of_[handle]];
  *out = VireoInStream{level.data(), level.size()};
  return 0;
}

Expanded TreeHost::read(const VireoResult& result) const {
  Expanded e;
  if (result.status != VIREO_STATUS_OK) {
    e.failed = true;
    e.message.assign(result.message, result.message_len);
    return e;
  }
  std::vector<Open> stack(1);
  for (size_t i = 0; i < result.len; ++i) {
    const VireoOutToken& op = result.tokens[i];
    std::string_view text(op.text, op.text_len);
    Span span{op.span};
    TokenStream& top = stack.back().stream;
    switch (op.op) {
      case VIREO_OUT_HOST:
        if (op.handle >= trees_.size()) bad_op("an unknown host handle");
        top.push(trees_[op.handle].with_span(span));
        break;
      case VIREO_OUT_IDENT:
        top.push(TokenTree::ident(text, span));
        break;
      case VIREO_OUT_PUNCT:
        top.push(TokenTree::punct(static_cast<char>(op.ch),
                                  op.spacing == VIREO_JOINT ? Spacing::Joint : Spacing::Alone,
                                  span));
        break;
      case VIREO_OUT_LITERAL:
        top.push(TokenTree::literal(text, span));
        break;
      case VIREO_OUT_STRING:
        top.push(TokenTree::string_literal(text, span));
        break;
      case VIREO_OUT_OPEN:
        if (op.delimiter > VIREO_NONE) bad_op("an unknown delimiter");
        stack.push_back({TokenStream{}, static_cast<Delimiter>(op.delimiter), span});
        break;
      case VIREO_OUT_CLOSE: {
        if (stack.size() == 1) bad_op("a close without an open");
        Open done = std::move(stack.back());
        stack.pop_back();
        // `top` named the frame just popped, so the parent is looked up afresh. The group gets the
        // span of its open op; the close op's span is not used.
        stack.back().stream.push(
            TokenTree::group(done.delimiter, std::move(done.stream), done.span));
        break;
      }
      default:
        bad_op("an unknown op " + std::to_string(op.op));
    }
  }
  if (stack.size() != 1) bad_op("an open without a close");
  e.tokens = std::move(stack.back().stream);
  return e;
}

Expanded TreeHost::read_and_release(VireoResult& result) const {
  // The destructor runs after the return value is built, and also when bad_op throws, so the
  // result is released on both ways out.
  struct Release {
    VireoResult& r;
    ~Release() { vireo_release(&r); }
  } release{result};
  return read(result);
}

Expanded TreeHost::expand_attribute(VireoAttributeEntry entry, const TokenStream& args,
                                    const TokenStream& item) {
  VireoInStream a = add(args);
  VireoInStream i = add(item);
  VireoResult result{};
  entry(&host_, a, i, &result);
  return read_and_release(result);
}

Expanded TreeHost::expand_function(VireoFunctionEntry entry, const TokenStream& input) {
  VireoInStream in = add(input);
  VireoResult result{};
  entry(&host_, in, &result);
  return read_and_release(result);
}

}  // namespace vireo::standalone
