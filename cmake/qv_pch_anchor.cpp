// Compiled only to build the precompiled header its group of targets shares.
