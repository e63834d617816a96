// Only here to turn on the runtime's multi-thread feature.
