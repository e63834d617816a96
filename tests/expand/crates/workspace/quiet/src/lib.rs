// Nothing here expands.
