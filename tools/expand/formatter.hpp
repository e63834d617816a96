// The printed code made readable: rustfmt's layout when rustfmt runs, else
// the built-in printer's, with one note saying why.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vireo::expand {

// rustfmt's output for `code` in `edition`, or nothing when rustfmt is not
// on PATH or fails (`why` says which).
std::optional<std::string> rustfmt(const std::string& code, const std::string& edition,
                                   std::string& why);

class Readable {
 public:
  explicit Readable(std::string edition) : edition_(std::move(edition)) {}

  // `code` through rustfmt; as it is when rustfmt cannot be had or fails,
  // with a note on `err` (once per run when rustfmt is not found).
  std::string format(std::string code, std::string& err);

  // Each of `items` (items' code, each whole) through rustfmt, a batch of
  // them a run; a batch as it is when rustfmt cannot be had or fails on it.
  // Item i is laid out `depths[i]` levels deep (four columns each), and
  // comes back without that indentation, as the others.
  std::vector<std::string> format_items(std::vector<std::string> items,
                                        const std::vector<size_t>& depths, std::string& err);

 private:
  // rustfmt's output, or nothing (with the note) when it cannot be had.
  std::optional<std::string> try_format(const std::string& code, std::string& err);
  // items[first, last) through one run, taken out of `items`.
  std::vector<std::string> format_batch(std::vector<std::string>& items,
                                        const std::vector<size_t>& depths, size_t first,
                                        size_t last, std::string& notes);

  std::string edition_;
  bool rustfmt_missing_ = false;
};

}  // namespace vireo::expand
