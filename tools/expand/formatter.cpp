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

std::vector<std::string> Readable::format_items(std::vector<std::string> items, std::string& err) {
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
    std::vector<std::string> batch = format_batch(items, first, last, notes);
    for (std::string& item : batch) out.push_back(std::move(item));
    first = last;
  }
  err += notes;
  return out;
}

// The items are moved into one text, and taken back from it when rustfmt
// fails: a batch's code is held twice at most, not four times.
std::vector<std::string> Readable::format_batch(std::vector<std::string>& items, size_t first,
                                                size_t last, std::string& notes) {
  std::string joined;
  for (size_t i = first; i < last; ++i) {
    joined += items[i];
    joined += "\n";
    joined += item_end;
    joined += "\n";
    std::string().swap(items[i]);
  }
  std::string note;
  std::optional<std::string> formatted = try_format(joined, note);
  if (notes.find(note) == std::string::npos) notes += note;  // said once a run
  if (formatted) {
    std::vector<std::string> out = split_items(*formatted);
    // rustfmt keeps comments where they are; anything else is not its answer.
    if (out.size() == last - first) return out;
  }
  return split_items(joined);
}

}  // namespace vireo::expand
