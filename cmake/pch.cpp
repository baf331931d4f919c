// The object that carries the precompiled common headers.
