// What a token tree owns: the text of an ident or literal the core made, or
// a group's contents. Each is one block that starts with a reference count
// and the function that frees the block; copying a tree bumps the count,
// and the last drop calls that function out of line.
//
// The count is not atomic, and need not be: a tree lives and dies within
// the one call that made it. Each call gets its own trees from its host,
// the core holds no writable globals (tools/check_core_symbols.sh), so no
// tree, and no count, is ever seen by two threads.
#pragma once

#include <cstddef>

#include "host/base/move.hpp"
#include "host/base/out_of_line.hpp"

namespace vireo {

struct StorageBlock {
  size_t refs = 1;
  void (*free)(StorageBlock* block) noexcept;  // when `refs` reaches 0
};

// A counted reference to a block, or to nothing.
class Storage {
 public:
  Storage() = default;
  // Takes over the block's first reference.
  explicit Storage(StorageBlock* block) noexcept : block_(block) {}
  Storage(const Storage& other) noexcept : block_(other.block_) {
    if (block_ != nullptr) ++block_->refs;
  }
  Storage(Storage&& other) noexcept : block_(vireo::exchange(other.block_, nullptr)) {}
  Storage& operator=(Storage other) noexcept {
    vireo::swap(block_, other.block_);
    return *this;
  }
  ~Storage() {
    if (block_ != nullptr) release();
  }

  StorageBlock* get() const { return block_; }
  explicit operator bool() const { return block_ != nullptr; }
  // The only reference to its block.
  bool unique() const { return block_ != nullptr && block_->refs == 1; }

 private:
  // Every tree's destructor comes here; apart, so that the count and the
  // call are not copied into every place a tree may be dropped.
  VIREO_OUT_OF_LINE void release() noexcept {
    if (--block_->refs == 0) block_->free(block_);
  }

  StorageBlock* block_ = nullptr;
};

}  // namespace vireo
