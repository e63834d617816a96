#include "tools/expand/formatter.hpp"

#include <string_view>
#include <utility>

#include "tools/expand/process.hpp"

namespace vireo::expand {
namespace {

constexpr const char* not_found = "rustfmt was not found on PATH";

bool done_trying(const std::string& why) { return why == not_found; }

// Between items given to rustfmt at once; printed code holds no comments
// but doc comments, so no line of it can be this.
constexpr std::string_view item_end = "// vireo-expand: end of an item";

// Items go to rustfmt in runs of about this much code: its memory grows
// with its input (about a hundred times), and a file's items are many.
constexpr size_t batch_bytes = 256 * 1024;

std::string trimmed(std::string_view s) {
  size_t begin = s.find_first_not_of('\n');
  if (begin == std::string_view::npos) return "";
  size_t end = s.find_last_not_of('\n');
  return std::string(s.substr(begin, end + 1 - begin));
}

// The items of a text joined by format_items, trimmed; one more when text
// follows the last separator.
std::vector<std::string> split_items(std::string_view text) {
  std::vector<std::string> out;
  size_t from = 0;
  for (size_t at; (at = text.find(item_end, from)) != std::string::npos;) {
    out.push_back(trimmed(text.substr(from, at - from)));
    from = at + item_end.size();
  }
  if (!trimmed(text.substr(from)).empty()) out.push_back(trimmed(text.substr(from)));
  return out;
}

// An item `depth` levels deep goes to rustfmt inside as many modules, so
// that it is laid out for the columns it has there: pasted back at its
// depth, rustfmt then changes nothing.
constexpr std::string_view nest_open = "mod vireo_expand_nest {";

void wrap(std::string& out, const std::string& item, size_t depth) {
  for (size_t d = 0; d < depth; ++d) (out += nest_open) += '\n';
  out += item;
  out += '\n';
  for (size_t d = 0; d < depth; ++d) out += "}\n";
}

// `piece` without its `depth` wrapping modules, and its lines without the
// indentation they gave (`dedent`: it is rustfmt's); nothing when the
// wrapping is not there.
std::optional<std::string> unwrap(const std::string& piece, size_t depth, bool dedent) {
  if (depth == 0) return piece;
  std::vector<std::string_view> lines;
  std::string_view text = piece;
  for (size_t at = 0;;) {
    size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end == std::string_view::npos ? end : end - at));
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  if (lines.size() < 2 * depth + 1) return std::nullopt;
  for (size_t d = 0; d < depth; ++d) {
    std::string_view open = lines[d];
    std::string_view close = lines[lines.size() - 1 - d];
    if (open.substr(open.find_first_not_of(' ')) != nest_open ||
        close.substr(close.find_first_not_of(' ')) != "}") {
      return std::nullopt;
    }
  }
  std::string indent(dedent ? 4 * depth : 0, ' ');
  std::string out;
  for (size_t k = depth; k + depth < lines.size(); ++k) {
    std::string_view line = lines[k];
    if (line.substr(0, indent.size()) == indent) line.remove_prefix(indent.size());
    if (k > depth) out += '\n';
    out += line;
  }
  return out;
}

// Each of `pieces` unwrapped from its nesting; nothing when one is not as
// it was wrapped.
std::vector<std::string> unwrapped(std::vector<std::string> pieces,
                                   const std::vector<size_t>& nesting, bool dedent) {
  if (pieces.size() != nesting.size()) return {};
  for (size_t k = 0; k < pieces.size(); ++k) {
    std::optional<std::string> piece = unwrap(pieces[k], nesting[k], dedent);
    if (!piece) return {};
    pieces[k] = std::move(*piece);
  }
  return pieces;
}

}  // namespace

std::optional<std::string> rustfmt(const std::string& code, const std::string& edition,
                                   std::string& why) {
  auto done = run_program({"rustfmt", "--edition", edition}, code);
  if (!done) {
    why = not_found;
    return std::nullopt;
  }
  if (done->status != 0) {
    why = "rustfmt failed";
    return std::nullopt;
  }
  return std::move(done->out);
}

std::string Readable::format(std::string code, std::string& err) {
  std::optional<std::string> formatted = try_format(code, err);
  return formatted ? std::move(*formatted) : std::move(code);
}

std::optional<std::string> Readable::try_format(const std::string& code, std::string& err) {
  if (rustfmt_missing_) return std::nullopt;
  std::string why;
  if (auto formatted = rustfmt(code, edition_, why)) return formatted;
  // Not found is said once; a file rustfmt cannot take is said each time.
  rustfmt_missing_ = done_trying(why);
  err += "vireo-expand: " + why + "; the code is shown in vireo-expand's own layout\n";
  return std::nullopt;
}

std::vector<std::string> Readable::format_items(std::vector<std::string> items,
                                                const std::vector<size_t>& depths,
                                                std::string& err) {
  if (rustfmt_missing_) return items;
  std::vector<std::string> out;
  out.reserve(items.size());
  std::string notes;
  for (size_t first = 0; first < items.size();) {
    size_t last = first;
    size_t bytes = 0;
    while (last < items.size() && (last == first || bytes + items[last].size() <= batch_bytes)) {
      bytes += items[last++].size();
    }
    std::vector<std::string> batch = format_batch(items, depths, first, last, notes);
    for (std::string& item : batch) out.push_back(std::move(item));
    first = last;
  }
  err += notes;
  return out;
}

// The items are moved into one text, and taken back from it when rustfmt
// fails: a batch's code is held twice at most, not four times.
std::vector<std::string> Readable::format_batch(std::vector<std::string>& items,
                                                const std::vector<size_t>& depths, size_t first,
                                                size_t last, std::string& notes) {
  auto depth = [&](size_t i) { return i < depths.size() && !items[i].empty() ? depths[i] : 0; };
  std::vector<size_t> nesting;
  std::string joined;
  for (size_t i = first; i < last; ++i) {
    nesting.push_back(depth(i));
    wrap(joined, items[i], nesting.back());
    joined += item_end;
    joined += "\n";
    std::string().swap(items[i]);
  }
  std::string note;
  std::optional<std::string> formatted = try_format(joined, note);
  if (notes.find(note) == std::string::npos) notes += note;  // said once a run
  std::vector<std::string> out;
  if (formatted) out = unwrapped(split_items(*formatted), nesting, true);
  // rustfmt keeps comments where they are; anything else is not its answer.
  if (out.size() != last - first) out = unwrapped(split_items(joined), nesting, false);
  return out;
}

}  // namespace vireo::expand
