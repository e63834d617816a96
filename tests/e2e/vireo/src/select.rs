//! Support code for `select!`.
