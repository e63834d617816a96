// Loaded through `#[path]`: it owns its folder, so `child` is beside it.
mod child;
