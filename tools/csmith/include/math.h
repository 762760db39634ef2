/* Nothing from here is used by integer-only random programs. */
